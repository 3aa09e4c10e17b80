// The one way this tree starts a program: a child process with the
// descriptors, process group and environment it is given, and the waits for
// its end. The capture's jobs, its ffmpeg runs and its X servers use it, and
// so do the tests' child processes.
// It does not read or write the child's pipes, time it out or choose how it
// is stopped: the callers own their descriptors and their signals.
// Trap: the child runs between fork and exec in a process that may have
// threads (llvmpipe's): it only makes async-signal-safe calls there, and
// everything it needs (argv, environment, the program's path) is built first.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

// The child's descriptors are put in place between fork and exec, where
// nothing may allocate: their moves live in a fixed array of this many. The
// capture gives a child four at most (0 to 3), so this leaves room.
const size_t MaxChildDescriptors = 16;
// The sources are first moved to this descriptor or above, past the ones
// children are given (0 to 2, and 3 for ffmpeg's music, a job's progress or
// Xvfb's display number), so that copying one into place never overwrites
// another still to be copied.
const int FirstMovedDescriptor = 64;

struct SpawnRequest {
  // A path, or a name looked up in PATH. argv[0] is what the child sees.
  std::string program;
  std::vector<std::string> argv;
  // Changes to this process's environment: "NAME=value" sets NAME,
  // "NAME=" with nothing after it removes it.
  std::vector<std::string> env;
  std::string cwd;  // empty: this process's
  // {child descriptor, this process's descriptor copied there}; -1 copies
  // /dev/null (read and write). Every other descriptor is left as it is:
  // open ones the child must not keep are opened close-on-exec. At most
  // MaxChildDescriptors of them.
  std::vector<std::pair<int, int>> fds;
  // OwnGroup: a Ctrl-C at the terminal does not reach the child. OwnSession:
  // nor does a signal sent to this process's group or session.
  enum Group { SameGroup, OwnGroup, OwnSession } group = SameGroup;
  // SIGTERM to the child when this process ends, however it ends.
  bool endWithParent = false;
  // Signals back at their default in the child even where this process
  // ignores them (the capture ignores SIGXFSZ to report its own writes; an
  // ffmpeg that inherited that would write on past a file-size limit).
  std::vector<int> defaultSignals;
};

// Starts the child. False with the reason in `error` (strerror text) when it
// cannot be: no such program, not executable, a missing cwd, no fork.
bool spawnProcess(const SpawnRequest& request, pid_t& pid, std::string& error);

// Waits for the child's end through interrupted waits; its wait status
// (W* macros), or -1 when there is no such child. Once `stop` (unless null)
// is set, by a signal handler that does not restart calls, the child is
// killed (SIGKILL) and reaped: a stop must not wait for work thrown away.
int waitForExit(pid_t pid, const volatile sig_atomic_t* stop = nullptr);

// Without blocking: true with its wait status once the child has ended (or
// cannot be waited for: then the status is -1).
bool hasExited(pid_t pid, int& status);

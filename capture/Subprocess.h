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
  // open ones the child must not keep are opened close-on-exec.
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

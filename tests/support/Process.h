// Runs a program in a child process and collects what it printed and how it
// ended, for tests of exit codes and messages: at once to its end
// (runProcess), or in the background while the test waits for its output,
// signals it or lets it run (Child).
// It does not use a shell: arguments are passed as they are.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct ProcessResult {
  int exitCode = -1;      // valid when exited is true
  int signal = 0;         // the terminating signal, when it did not exit
  bool exited = false;
  bool timedOut = false;  // killed after the time limit
  std::string out;
  std::string err;
};

// argv[0] is the program path. env entries "NAME=value" are set in the child,
// "NAME=" with nothing after it removes NAME. cwd empty keeps the current one.
ProcessResult runProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
                         const std::string& cwd = "", double timeoutSeconds = 120.0);

// A program started in the background, watched through its output, and
// stopped or awaited. argv, env and cwd as for runProcess.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& cwd);
  ~Child();  // kills a child still running
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Reads output until `text` has appeared on stderr; false if the child
  // ended first or the time ran out.
  bool waitForStderr(const std::string& text, double timeoutSeconds);
  // Reads output for this long (the child keeps running).
  void keepReading(double seconds);
  void sendSignal(int sig);
  // To the child's whole process group (a child started under setsid leads
  // one), as a terminal sends Ctrl-C.
  void signalGroup(int sig);
  // Reads to the end and reaps the child; kills it with SIGKILL after the timeout.
  ProcessResult finish(double timeoutSeconds);
  const std::string& err() const { return result_.err; }

 private:
  bool pump(double untilSeconds, const std::string* stderrText);
  // Waits up to timeoutMs for output and takes one read from each pipe that has some.
  void readPipes(int timeoutMs);
  // Takes the reaped child's status into the result; the pid is no longer ours.
  void record(int status);
  pid_t pid_ = -1;
  int out_ = -1;
  int errFd_ = -1;
  ProcessResult result_;
};

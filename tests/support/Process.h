// Runs a program in a child process and collects what it printed and how it
// ended, for tests of exit codes and messages.
// It does not use a shell: arguments are passed as they are.
#pragma once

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

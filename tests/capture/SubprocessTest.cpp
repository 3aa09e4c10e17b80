#include "capture/Subprocess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/support/TempDir.h"

namespace {

// Runs `script` under /bin/sh with fd 3 on a pipe and returns what it wrote
// there; the wait status in `status`.
std::string runShell(const std::string& script, SpawnRequest request, int& status) {
  int out[2];
  EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
  request.program = "/bin/sh";
  request.argv = {"sh", "-c", script};
  request.fds.push_back({3, out[1]});
  pid_t pid = -1;
  std::string error;
  const bool started = spawnProcess(request, pid, error);
  close(out[1]);
  std::string text;
  char buffer[256];
  ssize_t n;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  EXPECT_TRUE(started) << error;
  status = started ? waitForExit(pid) : -1;
  return text;
}

TEST(Subprocess, TheChildGetsTheEnvironmentChangesTheDescriptorsAndTheFolderAsked) {
  setenv("SUBPROCESS_KEPT", "kept", 1);
  setenv("SUBPROCESS_GONE", "here", 1);
  setenv("SUBPROCESS_CHANGED", "old", 1);
  TempDir dir("subprocess");
  SpawnRequest r;
  // The last change of a name is the one that holds.
  r.env = {"SUBPROCESS_GONE=", "SUBPROCESS_CHANGED=first", "SUBPROCESS_ADDED=added", "SUBPROCESS_CHANGED=new",
           "SUBPROCESS_KEPT=", "SUBPROCESS_KEPT=kept"};
  r.cwd = dir.path();
  // Standard input and output on /dev/null: reading gets end of file at once.
  r.fds = {{0, -1}, {1, -1}};
  int status = 0;
  const std::string text = runShell(
      "echo \"$SUBPROCESS_KEPT ${SUBPROCESS_GONE-unset} $SUBPROCESS_CHANGED $SUBPROCESS_ADDED\" >&3; pwd >&3; "
      "echo to-null; read line; echo \"read $?\" >&3; exit 7",
      r, status);
  EXPECT_EQ(text, "kept unset new added\n" + dir.path() + "\nread 1\n");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
  // This process's own environment is left as it was.
  EXPECT_STREQ(getenv("SUBPROCESS_GONE"), "here");
  EXPECT_STREQ(getenv("SUBPROCESS_CHANGED"), "old");
  unsetenv("SUBPROCESS_KEPT");
  unsetenv("SUBPROCESS_GONE");
  unsetenv("SUBPROCESS_CHANGED");
}

std::string linkOf(const std::string& path) {
  char target[256];
  const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
  return n < 0 ? "" : std::string(target, static_cast<size_t>(n));
}

TEST(Subprocess, ADescriptorThatIsAlsoATargetIsCopiedBeforeItIsOverwritten) {
  // /dev/null goes to 200 and what sits at 200 (a pipe) to 201: copied in
  // order, 201 would get /dev/null too.
  int out[2];
  ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
  ASSERT_EQ(fcntl(200, F_GETFD), -1) << "descriptor 200 is taken in the test process";
  ASSERT_EQ(dup3(out[1], 200, O_CLOEXEC), 200);
  SpawnRequest r;
  r.program = "/bin/sleep";
  r.argv = {"sleep", "5"};
  r.fds = {{200, -1}, {201, 200}};
  pid_t pid = -1;
  std::string error;
  ASSERT_TRUE(spawnProcess(r, pid, error)) << error;
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd/";
  EXPECT_EQ(linkOf(fds + "200"), "/dev/null");
  EXPECT_EQ(linkOf(fds + "201"), linkOf("/proc/self/fd/" + std::to_string(out[1])));
  // Not "absent": once exec has closed it, the dynamic loader may reuse the
  // number for a library it is opening, so only the pipe itself is wrong there.
  EXPECT_NE(linkOf(fds + std::to_string(out[0])), linkOf("/proc/self/fd/" + std::to_string(out[0])))
      << "close-on-exec descriptors stay behind";
  kill(pid, SIGKILL);
  waitForExit(pid);
  close(200);
  close(out[0]);
  close(out[1]);
}

TEST(Subprocess, GroupsAndSessions) {
  const struct {
    SpawnRequest::Group group;
    bool ownGroup, ownSession;
  } cases[] = {
      {SpawnRequest::SameGroup, false, false},
      {SpawnRequest::OwnGroup, true, false},
      {SpawnRequest::OwnSession, true, true},
  };
  for (const auto& c : cases) {
    SpawnRequest r;
    r.program = "sleep";  // found in PATH
    r.argv = {"sleep", "5"};
    r.group = c.group;
    pid_t pid = -1;
    std::string error;
    ASSERT_TRUE(spawnProcess(r, pid, error)) << error;
    EXPECT_EQ(getpgid(pid) == pid, c.ownGroup) << c.group;
    EXPECT_EQ(getsid(pid) == pid, c.ownSession) << c.group;
    EXPECT_EQ(getpgid(pid) == getpgid(0), !c.ownGroup) << c.group;
    kill(pid, SIGKILL);
    const int status = waitForExit(pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << c.group;
  }
}

TEST(Subprocess, WhatCannotBeStartedIsSaidAtOnceAndLeavesNoChild) {
  const struct {
    const char* program;
    const char* cwd;
    const char* reason;
  } cases[] = {
      {"/nonexistent/program", "", "No such file or directory"},
      {"no-such-program-in-path", "", "No such file or directory"},
      {"/dev/null", "", "Permission denied"},
      {"/bin/true", "/nonexistent-folder", "No such file or directory"},
  };
  for (const auto& c : cases) {
    SpawnRequest r;
    r.program = c.program;
    r.argv = {c.program};
    r.cwd = c.cwd;
    pid_t pid = 1234;
    std::string error;
    EXPECT_FALSE(spawnProcess(r, pid, error)) << c.program;
    EXPECT_EQ(error, c.reason) << c.program;
    EXPECT_EQ(pid, -1) << c.program;
  }
  // Beyond the child's fixed descriptor moves: refused before any fork.
  // Sixteen /dev/null copies at 0 to 15 are within it.
  const struct {
    int count, first;
    const char* reason;  // "" starts
  } limits[] = {
      {16, 0, ""},
      {17, 0, "more than 16 descriptors for one child"},
  };
  for (const auto& c : limits) {
    SpawnRequest r;
    r.program = "/bin/true";
    r.argv = {"true"};
    for (int d = 0; d < c.count; ++d) r.fds.push_back({c.first + d, -1});
    pid_t pid = -1;
    std::string error;
    EXPECT_EQ(spawnProcess(r, pid, error), *c.reason == '\0') << c.count << " from " << c.first << ": " << error;
    EXPECT_EQ(error, c.reason);
    if (pid > 0) {
      EXPECT_EQ(waitForExit(pid), 0);
    }
  }
  // Reaped already: nothing is left to wait for.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

volatile sig_atomic_t gAlarms = 0;
void onAlarm(int) { gAlarms = gAlarms + 1; }

TEST(Subprocess, WaitsGoOnThroughInterruptingSignals) {
  // A handler without SA_RESTART: every alarm interrupts waitpid with EINTR.
  struct sigaction action = {}, old = {};
  action.sa_handler = onAlarm;
  sigemptyset(&action.sa_mask);
  ASSERT_EQ(sigaction(SIGALRM, &action, &old), 0);
  itimerval every = {{0, 20000}, {0, 20000}}, off = {};
  SpawnRequest r;
  r.program = "/bin/sh";
  r.argv = {"sh", "-c", "sleep 0.3; exit 3"};
  pid_t pid = -1;
  std::string error;
  ASSERT_TRUE(spawnProcess(r, pid, error)) << error;
  int status = 0;
  EXPECT_FALSE(hasExited(pid, status));
  gAlarms = 0;
  setitimer(ITIMER_REAL, &every, nullptr);
  status = waitForExit(pid);
  setitimer(ITIMER_REAL, &off, nullptr);
  sigaction(SIGALRM, &old, nullptr);
  EXPECT_GT(gAlarms, 2);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
}

}  // namespace

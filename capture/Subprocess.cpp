#include "capture/Subprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace {

std::string nameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// The environment the child gets: this process's, minus every name the
// request changes, then the request's values in its order. A name changed
// twice takes its last value (getenv would find the first one left in).
std::vector<std::string> childEnvironment(const std::vector<std::string>& changes) {
  auto changed = [&changes](const std::string& name, size_t after) {
    for (size_t i = after; i < changes.size(); ++i)
      if (nameOf(changes[i]) == name) return true;
    return false;
  };
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (!changed(nameOf(*e), 0)) env.push_back(*e);
  for (size_t i = 0; i < changes.size(); ++i)
    if (changes[i].find('=') != std::string::npos && changes[i].back() != '=' && !changed(nameOf(changes[i]), i + 1))
      env.push_back(changes[i]);
  return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (std::string& s : strings) p.push_back(&s[0]);
  p.push_back(nullptr);
  return p;
}

// The child's errno to the parent, and the child's end.
[[noreturn]] void failChild(int report) {
  int e = errno;
  while (write(report, &e, sizeof e) < 0 && errno == EINTR) {
  }
  _exit(127);
}

// Between fork and exec: async-signal-safe calls only. Reports errno on
// `report` and ends when anything fails.
[[noreturn]] void becomeChild(const SpawnRequest& r, const char* path, char* const* argv, char* const* envp,
                              const sigset_t& mask, int report) {
  if (r.group == SpawnRequest::OwnGroup && setpgid(0, 0) != 0) failChild(report);
  if (r.group == SpawnRequest::OwnSession && setsid() < 0) failChild(report);
  if (r.endWithParent) prctl(PR_SET_PDEATHSIG, SIGTERM);
  // Sources first moved above every target, so that copying one into place
  // never overwrites another still to be copied.
  int moved[MaxChildDescriptors];
  const size_t count = r.fds.size() < MaxChildDescriptors ? r.fds.size() : MaxChildDescriptors;
  for (size_t i = 0; i < count; ++i) {
    const int source = r.fds[i].second >= 0 ? r.fds[i].second : open("/dev/null", O_RDWR | O_CLOEXEC);
    if (source < 0) failChild(report);
    moved[i] = fcntl(source, F_DUPFD_CLOEXEC, FirstMovedDescriptor);
    if (moved[i] < 0) failChild(report);
  }
  // dup2 leaves the copy without close-on-exec: it stays open in the program.
  for (size_t i = 0; i < count; ++i)
    if (dup2(moved[i], r.fds[i].first) < 0) failChild(report);
  if (!r.cwd.empty() && chdir(r.cwd.c_str()) != 0) failChild(report);
  // The parent's handlers must not run in the program: back to the defaults
  // (ignored signals stay ignored, as across any exec), then the old mask.
  for (int s = 1; s < NSIG; ++s) {
    struct sigaction a;
    if (sigaction(s, nullptr, &a) == 0 && a.sa_handler != SIG_DFL && a.sa_handler != SIG_IGN) {
      a.sa_handler = SIG_DFL;
      a.sa_flags = 0;
      sigaction(s, &a, nullptr);
    }
  }
  for (int sig : r.defaultSignals) {
    struct sigaction a;
    memset(&a, 0, sizeof a);
    a.sa_handler = SIG_DFL;
    sigaction(sig, &a, nullptr);
  }
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  if (strchr(path, '/'))
    execve(path, argv, envp);
  else
    execvpe(path, argv, envp);
  failChild(report);
}

}  // namespace

bool spawnProcess(const SpawnRequest& request, pid_t& pid, std::string& error) {
  std::vector<std::string> args = request.argv;
  std::vector<std::string> env = childEnvironment(request.env);
  std::vector<char*> argv = pointers(args);
  std::vector<char*> envp = pointers(env);
  if (request.fds.size() > MaxChildDescriptors) {
    error = "more than " + std::to_string(MaxChildDescriptors) + " descriptors for one child";
    return false;
  }
  // The child's errno if it never reaches the program; end of file if it did.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    error = strerror(errno);
    return false;
  }
  // No signal handler runs in the child before it has put its own house in
  // order (its group, its handlers back to the defaults).
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  pid = fork();
  if (pid == 0) becomeChild(request, request.program.c_str(), argv.data(), envp.data(), old, report[1]);
  const int forkError = errno;
  // The parent sets the group too: whichever runs first, the child is in its
  // group before either goes on.
  if (pid > 0 && request.group == SpawnRequest::OwnGroup) setpgid(pid, pid);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  close(report[1]);
  if (pid < 0) {
    close(report[0]);
    error = strerror(forkError);
    return false;
  }
  int childError = 0;
  ssize_t got;
  while ((got = read(report[0], &childError, sizeof childError)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof childError)) {
    waitForExit(pid);
    pid = -1;
    error = strerror(childError);
    return false;
  }
  return true;
}

int waitForExit(pid_t pid, const volatile sig_atomic_t* stop) {
  int status = 0;
  pid_t r;
  if (!stop) {
    while ((r = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    return r == pid ? status : -1;
  }
  // Polled, not blocking: a stop that lands between the look at the flag
  // and a blocking wait would otherwise wait for the child's own end.
  bool killed = false;
  for (;;) {
    if (*stop && !killed) killed = kill(pid, SIGKILL) == 0;
    r = waitpid(pid, &status, killed ? 0 : WNOHANG);
    if (r == pid) return status;
    if (r < 0 && errno != EINTR) return -1;
    if (r == 0) poll(nullptr, 0, 20);
  }
}

bool hasExited(pid_t pid, int& status) {
  const pid_t r = waitpid(pid, &status, WNOHANG);
  if (r == 0 || (r < 0 && errno == EINTR)) return false;
  if (r < 0) status = -1;
  return true;
}

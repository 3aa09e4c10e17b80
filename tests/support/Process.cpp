#include "tests/support/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

static double nowSeconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

Child::Child(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& cwd) {
  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    close(outPipe[0]);
    close(errPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    int devnull = open("/dev/null", O_RDONLY);
    if (devnull >= 0) dup2(devnull, 0);
    for (const std::string& e : env) {
      size_t eq = e.find('=');
      std::string value = eq == std::string::npos ? "" : e.substr(eq + 1);
      if (value.empty())
        unsetenv(e.substr(0, eq).c_str());
      else
        setenv(e.substr(0, eq).c_str(), value.c_str(), 1);
    }
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(outPipe[1]);
  close(errPipe[1]);
  out_ = outPipe[0];
  errFd_ = errPipe[0];
}

Child::~Child() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) close(out_);
  if (errFd_ >= 0) close(errFd_);
}

void Child::record(int status) {
  if (WIFEXITED(status)) {
    result_.exited = true;
    result_.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result_.signal = WTERMSIG(status);
  }
  pid_ = -1;
}

void Child::readPipes(int timeoutMs) {
  char buf[4096];
  pollfd fds[2] = {{out_, POLLIN, 0}, {errFd_, POLLIN, 0}};
  if (poll(fds, 2, timeoutMs) <= 0) return;
  for (int i = 0; i < 2; ++i) {
    if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    ssize_t got = read(fds[i].fd, buf, sizeof buf);
    int& fd = i == 0 ? out_ : errFd_;
    if (got <= 0) {
      close(fd);
      fd = -1;
    } else {
      (i == 0 ? result_.out : result_.err).append(buf, static_cast<size_t>(got));
    }
  }
}

// Reads both pipes until the deadline, both ends close, the child ends or the
// stderr text shows up. True when the text was found. A child that has ended
// says nothing more even when something it started still holds its pipes
// open (an audio or display helper of the library): what it wrote is taken
// from the pipes and the wait ends there, instead of at the deadline.
bool Child::pump(double until, const std::string* text) {
  auto found = [&] { return text && result_.err.find(*text) != std::string::npos; };
  while (out_ >= 0 || errFd_ >= 0) {
    if (found()) return true;
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
      record(status);
      size_t before = std::string::npos;
      while ((out_ >= 0 || errFd_ >= 0) && before != result_.out.size() + result_.err.size()) {
        before = result_.out.size() + result_.err.size();
        readPipes(0);
      }
      for (int* fd : {&out_, &errFd_}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
      }
      break;
    }
    double left = until - nowSeconds();
    if (left <= 0) return false;
    // In short steps, so that an ended child is noticed while a pipe stays open.
    readPipes(static_cast<int>(std::min(left * 1000 + 1, 100.0)));
  }
  return found();
}

bool Child::waitForStderr(const std::string& text, double timeoutSeconds) {
  return pump(nowSeconds() + timeoutSeconds, &text);
}

void Child::keepReading(double seconds) { pump(nowSeconds() + seconds, nullptr); }

void Child::sendSignal(int sig) {
  if (pid_ > 0) kill(pid_, sig);
}

ProcessResult Child::finish(double timeoutSeconds) {
  pump(nowSeconds() + timeoutSeconds, nullptr);
  // Still running with its pipes open: the time ran out.
  if (pid_ > 0 && (out_ >= 0 || errFd_ >= 0)) {
    kill(pid_, SIGKILL);
    result_.timedOut = true;
  }
  int status = 0;
  if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_) record(status);
  pid_ = -1;
  return result_;
}

ProcessResult runProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         const std::string& cwd, double timeoutSeconds) {
  Child child(argv, env, cwd);
  return child.finish(timeoutSeconds);
}

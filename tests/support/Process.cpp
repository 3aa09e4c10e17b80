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

#include "capture/Subprocess.h"

static double nowSeconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

Child::Child(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& cwd) {
  // Close-on-exec: a child started later must not hold these pipes open, or
  // this child's end of file would never come.
  int outPipe[2], errPipe[2];
  if (pipe2(outPipe, O_CLOEXEC) != 0) return;
  if (pipe2(errPipe, O_CLOEXEC) != 0) {
    close(outPipe[0]);
    close(outPipe[1]);
    return;
  }
  SpawnRequest request;
  request.program = argv.at(0);
  request.argv = argv;
  request.env = env;
  request.cwd = cwd;
  request.fds = {{0, -1}, {1, outPipe[1]}, {2, errPipe[1]}};
  std::string error;
  if (!spawnProcess(request, pid_, error)) {
    // As a shell reports a program it cannot run.
    pid_ = -1;
    result_.exited = true;
    result_.exitCode = 127;
    result_.err = "cannot start " + argv[0] + ": " + error + "\n";
  }
  close(outPipe[1]);
  close(errPipe[1]);
  out_ = outPipe[0];
  errFd_ = errPipe[0];
}

Child::~Child() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitForExit(pid_);
  }
  if (out_ >= 0) close(out_);
  if (errFd_ >= 0) close(errFd_);
}

void Child::record(int status) {
  if (status == -1) {
    // Not ours to wait for (reaped elsewhere): nothing known of its end.
  } else if (WIFEXITED(status)) {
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
    if (pid_ > 0 && hasExited(pid_, status)) {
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

void Child::signalGroup(int sig) {
  if (pid_ > 0) kill(-pid_, sig);
}

ProcessResult Child::finish(double timeoutSeconds) {
  pump(nowSeconds() + timeoutSeconds, nullptr);
  // Still running with its pipes open: the time ran out.
  if (pid_ > 0 && (out_ >= 0 || errFd_ >= 0)) {
    kill(pid_, SIGKILL);
    result_.timedOut = true;
  }
  if (pid_ > 0) record(waitForExit(pid_));
  pid_ = -1;
  return result_;
}

ProcessResult runProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         const std::string& cwd, double timeoutSeconds) {
  Child child(argv, env, cwd);
  return child.finish(timeoutSeconds);
}

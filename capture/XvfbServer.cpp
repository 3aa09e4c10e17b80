#include "capture/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "capture/Subprocess.h"
#include "runtime/Window.h"

bool XvfbServer::start(std::string& error) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error = std::string("cannot start an X server: no pipe for it: ") + strerror(errno);
    return false;
  }
  // Its messages go to a file nobody else sees, read back only when it
  // fails: a pipe would have to be drained for as long as it runs.
  char logName[] = "/tmp/afterglow-capture-xvfb-XXXXXX";
  const int log = mkostemp(logName, O_CLOEXEC);
  if (log >= 0) unlink(logName);
  SpawnRequest server;
  server.program = "Xvfb";
  // The window's size: SDL 1.2 sets a full-screen mode only where the screen
  // has one that large.
  const std::string screen = std::to_string(WindowWidth) + "x" + std::to_string(WindowHeight) + "x24";
  server.argv = {"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
  server.fds = {{0, -1}, {1, -1}, {2, log}, {3, fds[1]}};
  // A session of its own: a Ctrl-C meant for the program that started it
  // must not end the server under a child that is finishing its file. It
  // ends with its parent instead, so a crash leaves no server behind.
  server.group = SpawnRequest::OwnSession;
  server.endWithParent = true;
  std::string why;
  if (!spawnProcess(server, pid_, why)) pid_ = -1;
  close(fds[1]);
  // The server writes its display number once it accepts clients; EOF
  // without one means it did not start.
  std::string number;
  char c;
  pollfd p = {fds[0], POLLIN, 0};
  int ready = 0;
  while (pid_ > 0 && (ready = poll(&p, 1, 30000)) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  const int pollError = errno;
  close(fds[0]);
  if (pid_ > 0 && !number.empty()) {
    if (log >= 0) close(log);
    name_ = ":" + number;
    return true;
  }
  if (pid_ < 0) {
    error = "cannot start an X server: " + why + (why == strerror(ENOENT) ? " (install the xvfb package)" : "");
  } else if (ready < 0 && pollError == EINTR) {
    error = "the start of an X server was interrupted";
  } else if (ready == 0) {
    error = "cannot start an X server: Xvfb gave no display within 30 s";
  } else {
    kill(pid_, SIGTERM);
    waitForExit(pid_);
    pid_ = -1;
    // Xvfb's last line says why, "Fatal server error" and the like.
    std::string text, last;
    char buffer[4096];
    ssize_t n;
    if (log >= 0 && lseek(log, 0, SEEK_SET) == 0)
      while ((n = read(log, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    for (size_t from = 0; from < text.size();) {
      size_t end = text.find('\n', from);
      if (end == std::string::npos) end = text.size();
      // "(EE) " marks its error lines, some of them with nothing after it.
      std::string line = text.substr(from, end - from);
      for (size_t at; (at = line.find("(EE)")) != std::string::npos;) line.erase(at, 4);
      const size_t first = line.find_first_not_of(" \t"), lastChar = line.find_last_not_of(" \t");
      if (first != std::string::npos) last = line.substr(first, lastChar - first + 1);
      from = end + 1;
    }
    error = "cannot start an X server: Xvfb " + (last.empty() ? std::string("ended without a word") : "said \"" + last + "\"");
  }
  if (log >= 0) close(log);
  stop();
  return false;
}

void XvfbServer::stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitForExit(pid_);
  }
  pid_ = -1;
  name_.clear();
}

XvfbServer::~XvfbServer() { stop(); }

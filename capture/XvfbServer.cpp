#include "capture/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "capture/Subprocess.h"
#include "runtime/Window.h"

bool XvfbServer::start(std::string& error) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error = std::string("cannot create a pipe for an X server: ") + strerror(errno);
    return false;
  }
  SpawnRequest server;
  server.program = "Xvfb";
  // The window's size: SDL 1.2 sets a full-screen mode only where the screen
  // has one that large.
  const std::string screen = std::to_string(WindowWidth) + "x" + std::to_string(WindowHeight) + "x24";
  server.argv = {"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
  server.fds = {{0, -1}, {1, -1}, {2, -1}, {3, fds[1]}};
  // A session of its own: a Ctrl-C meant for the program that started it
  // must not end the server under a child that is finishing its file. It
  // ends with its parent instead, so a crash leaves no server behind.
  server.group = SpawnRequest::OwnSession;
  server.endWithParent = true;
  std::string why;
  if (!spawnProcess(server, pid_, why)) pid_ = -1;
  close(fds[1]);
  // The server writes its display number once it accepts clients; EOF
  // without one means it did not start (or Xvfb is not installed).
  std::string number;
  char c;
  pollfd p = {fds[0], POLLIN, 0};
  while (pid_ > 0 && poll(&p, 1, 30000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (pid_ < 0 || number.empty()) {
    stop();
    error = "cannot start an X server (install Xvfb)";
    return false;
  }
  name_ = ":" + number;
  return true;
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

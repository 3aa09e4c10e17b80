// A private Xvfb server (the window's size, 24-bit) on a display number it
// picks itself (-displayfd), so that servers started side by side never race
// for one. The capture's jobs each run on one, and so does every end-to-end test.
// It does not talk X: it only starts the server, names it and stops it.
#pragma once

#include <sys/types.h>

#include <string>

class XvfbServer {
 public:
  XvfbServer() = default;
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // Starts the server and waits (up to 30 s) until it accepts clients. On
  // failure `error` says what failed and how to fix it, in one line.
  bool start(std::string& error);
  // Ends the server now (SIGTERM, then waits for it); also done on destruction.
  void stop();
  // ":N" once started, empty before and after a failed start.
  const std::string& name() const { return name_; }
  // The server's process while it runs, -1 otherwise.
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

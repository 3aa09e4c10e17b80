// Helpers for the end-to-end tests: the real programs (demo, demo-asan,
// demo-capture) as child processes on the test display, copies of the build's
// data folder to break, and pictures read back from the capture's PNG files.
// Each test runs its children on an X server of its own (PrivateDisplay), so
// their windows, keys and swaps never meet the other tests on the suite's
// shared display.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/Process.h"

// An Xvfb server (1024x768, 24-bit) for one test, on a display number it
// picks itself (-displayfd, so parallel tests never race for one); stopped
// when the object goes away.
class PrivateDisplay {
 public:
  PrivateDisplay();
  ~PrivateDisplay();
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;
  // "DISPLAY=:N" for a child's environment; "DISPLAY=" if the server failed.
  std::string env() const { return "DISPLAY=" + name_; }
  bool ok() const { return !name_.empty(); }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// A program started in the background, watched through its output, and
// stopped or awaited. Nothing goes through a shell.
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
  // Reads to the end and reaps the child; kills it with SIGKILL after the timeout.
  ProcessResult finish(double timeoutSeconds);
  const std::string& err() const { return result_.err; }

 private:
  bool pump(double untilSeconds, const std::string* stderrText);
  pid_t pid_ = -1;
  int out_ = -1;
  int errFd_ = -1;
  ProcessResult result_;
};

size_t countOf(const std::string& text, const std::string& what);
std::string readFile(const std::string& path);

// A copy of BUILD_DIR/data under dir/data; the run-time folder of a child is dir.
void copyDataFolder(const std::string& dir);

// An 8-bit RGB picture, top row first, as demo-capture writes it.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* at(int x, int yFromTop) const { return &rgb[(static_cast<size_t>(yFromTop) * width + x) * 3]; }
  // Mean of (r + g + b) / 3 over a rectangle, 0..255.
  double meanLevel(int x0, int y0, int x1, int y1) const;
  // The largest channel value in a rectangle.
  int maxLevel(int x0, int y0, int x1, int y1) const;
  // Pixels in a rectangle whose three channels are all at least `level`.
  int countAtLeast(int x0, int y0, int x1, int y1, int level) const;
};
Picture readPicture(const std::string& path);  // width 0 when unreadable

// Helpers for the end-to-end tests: a private display for the real programs
// (afterglow, afterglow-asan, afterglow-capture) run as child processes, a capture run on
// one, copies of the build's data folder to break, and pictures read back
// from the capture's PNG files.
// Each test runs its children on an X server of its own (PrivateDisplay), so
// their windows, keys and swaps never meet the other tests on the suite's
// shared display.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "capture/XvfbServer.h"
#include "tests/support/Files.h"
#include "tests/support/Process.h"

// The capture's private Xvfb server, started for one test (it prints why
// when it cannot start, and ok() is false); stopped when the object goes away.
class PrivateDisplay {
 public:
  PrivateDisplay();
  // ":N", the server's name; empty if it failed or once stopped.
  const std::string& name() const { return server_.name(); }
  // "DISPLAY=:N" for a child's environment; "DISPLAY=" if the server failed.
  std::string env() const { return "DISPLAY=" + name(); }
  bool ok() const { return !name().empty(); }
  pid_t pid() const { return server_.pid(); }
  // Ends the server now, as a display that goes away under a running program.
  void stop() { server_.stop(); }

 private:
  XvfbServer server_;
};

// afterglow-capture with --quiet and `options`, on a private display of its own,
// run from the build folder (where its data/ is). Quiet, a success says
// nothing: its files are what tells. A display that cannot
// start fails the test; the capture is run all the same.
ProcessResult capture(const std::vector<std::string>& options, double timeoutSeconds = 600);

size_t countOf(const std::string& text, const std::string& what);

// A copy of BUILD_DIR/data under dir/data; the run-time folder of a child is dir.
void copyDataFolder(const std::string& dir);

// The program `exe` as dir/<its name> (a hard link, or a copy across file
// systems), so that dir/data is the data beside it: its own, taken whole
// even when files are missing, where a partial ./data would be passed over.
std::string placeProgram(const std::string& exe, const std::string& dir);

// An 8-bit RGB picture, top row first, as afterglow-capture writes it.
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

// The environment entry that loads sdl12-compat in place of the build SDL
// into a child (the same binaries): "LD_LIBRARY_PATH=<its folder>", empty
// folder where the build SDL is sdl12-compat already.
std::string sdl12CompatEnv();

// The two SDL 1.2 libraries every window test runs under, with what loads
// each into a child.
struct SdlUnderTest {
  const char* name;
  std::vector<std::string> env;
};
std::vector<SdlUnderTest> bothSdls();

// env with more entries after it.
std::vector<std::string> withEnv(std::vector<std::string> env, const std::vector<std::string>& more);

// What the display shows now, the pointer left out; width 0 when the grab
// fails. Written to `png` on the way, to look at when a test fails.
Picture grabScreen(const PrivateDisplay& display, const std::string& png);

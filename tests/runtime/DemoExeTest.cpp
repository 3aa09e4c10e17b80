// The demo program itself on the build's data folder with no scenes yet: it
// runs its whole start-up order (seven render targets, the Demo, prepare) and
// the main loop, and Escape ends it with status 0.
#include <unistd.h>

#include <future>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/Process.h"

namespace {

int countOf(const std::string& text, const std::string& line) {
  int n = 0;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size())) ++n;
  return n;
}

TEST(DemoProgram, StartsUpRunsAndEndsWithZeroOnEscape) {
  // A window class of its own, so the key reaches this demo and no other
  // window on the shared test display.
  const std::string windowClass = "demo-exe-test-" + std::to_string(getpid());
  std::future<ProcessResult> demo = std::async(std::launch::async, [&] {
    return runProcess({DEMO_EXE}, {"SDL_VIDEO_X11_WMCLASS=" + windowClass, "SDL_AUDIODRIVER=no-such-driver"},
                      BUILD_DIR, 120);
  });
  ProcessResult key = runProcess(
      {"/usr/bin/xdotool", "search", "--sync", "--onlyvisible", "--class", windowClass, "key", "--window", "%1",
       "Escape"},
      {}, "", 60);
  EXPECT_EQ(key.exitCode, 0) << key.err;
  ProcessResult r = demo.get();
  ASSERT_TRUE(r.exited) << "timed out: " << r.timedOut << ", signal " << r.signal << "\n" << r.err;
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(countOf(r.out, "Framebuffer created successfully\n"), 7) << r.out;
  EXPECT_NE(r.err.find("Music off"), std::string::npos) << r.err;
}

}  // namespace

// The demo program itself, in real time on the test display, from start to
// finish: it plays the whole show on the wall clock and ends by itself with
// status 0 a little after 180 s, with no GL error on the way (the build runs
// with GL checks, which report every GL error as a "GL error:" line and end
// the program on an error left pending by a scene node).
#include <time.h>

#include <gtest/gtest.h>

#include "tests/e2e/E2E.h"

namespace {

double wallSeconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

TEST(RealTimeRun, TheShowPlaysFromStartToFinishAndEndsByItself) {
  PrivateDisplay display;
  ASSERT_TRUE(display.ok());
  const double start = wallSeconds();
  // The dummy audio driver opens like a real device: the music is decoded
  // and played, only nobody hears it. One rendering thread: the run lasts
  // 180 s whatever it renders, and with no frame limiter it would otherwise
  // take every core from the tests running beside it.
  ProcessResult r = runProcess({DEMO_EXE}, {"SDL_AUDIODRIVER=dummy", "LP_NUM_THREADS=1", display.env()}, BUILD_DIR, 600);
  const double seconds = wallSeconds() - start;
  ASSERT_FALSE(r.timedOut);
  ASSERT_TRUE(r.exited) << "signal " << r.signal << "\n" << r.err.substr(0, 4000);
  EXPECT_EQ(r.exitCode, 0) << r.err.substr(0, 4000);
  EXPECT_GE(seconds, 180.0);
  EXPECT_LT(seconds, 180.0 + 120.0);  // start-up and the last frame, on a slow machine
  EXPECT_EQ(countOf(r.out, "Framebuffer created successfully\n"), 7u) << r.out;
  EXPECT_EQ(countOf(r.err, "GL error"), 0u) << r.err.substr(0, 4000);
  EXPECT_EQ(r.err.find("Music off"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Error"), std::string::npos) << r.err;
}

}  // namespace

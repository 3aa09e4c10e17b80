// The demo program itself with the build's data folder and no sound device:
// it runs its whole start-up order (seven render targets, the Demo, prepare),
// says in one line that the music is off, plays, and Escape ends it with
// status 0.
// It runs on an X server of its own: on the suite's shared display a search
// for its window could meet another test's window as it closes.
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
  // Escape is sent until the program ends; presses during start-up queue up
  // and are handled by the first turn of the main loop.
  const std::string script =
      "\"$0\" & p=$!; "
      "for i in $(seq 600); do kill -0 $p 2>/dev/null || break; xdotool key Escape >/dev/null 2>&1; sleep 0.2; done; "
      "wait $p";
  ProcessResult r = runProcess({SOURCE_DIR "/scripts/with-xvfb", "sh", "-c", script, DEMO_EXE},
                               {"SDL_AUDIODRIVER=no-such-driver"}, BUILD_DIR, 180);
  ASSERT_TRUE(r.exited) << "timed out: " << r.timedOut << ", signal " << r.signal << "\n" << r.err;
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(countOf(r.out, "Framebuffer created successfully\n"), 7) << r.out;
  EXPECT_EQ(countOf(r.err, "Music off"), 1) << r.err;
}

}  // namespace

namespace {

// Nothing of the show starts for these: no display is needed.
TEST(DemoProgram, HelpExitsZeroAndABadOptionTwoWithOneLineAndTheUsage) {
  ProcessResult help = runProcess({DEMO_EXE, "--help"}, {"DISPLAY="}, BUILD_DIR);
  EXPECT_EQ(help.exitCode, 0) << help.err;
  EXPECT_EQ(help.out.rfind("usage: afterglow", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("--studio"), std::string::npos) << help.out;
  EXPECT_EQ(help.err, "");

  ProcessResult bad = runProcess({DEMO_EXE, "--studio", "--form", "10"}, {"DISPLAY="}, BUILD_DIR);
  EXPECT_EQ(bad.exitCode, 2) << bad.err;
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, "afterglow: unknown option '--form'\n" + help.out);
}

}  // namespace

// The real program with the real data folder: the whole start-up runs (every
// program compiles, every image loads, the post stage makes its seven
// targets), the first frames play, and Escape ends it with exit code 0.
#include <string>

#include "tests/support/Process.h"
#include <gtest/gtest.h>

namespace {

size_t countOf(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(StartupProcessTest, WholeStartUpRunsAndEscapeEndsWithZero) {
  // A private X server, so the Escape key reaches only this demo. Escape is
  // sent until the program ends; presses during start-up queue up and are
  // handled by the first turn of the main loop, after the whole start-up.
  const std::string script =
      "\"$0\" & p=$!; "
      "for i in $(seq 600); do kill -0 $p 2>/dev/null || break; xdotool key Escape >/dev/null 2>&1; sleep 0.2; done; "
      "wait $p";
  // The dummy audio driver: the machine's own may have no card behind it
  // (then ALSA fills stderr and the music is off), and the start-up with the
  // music opened is the production's.
  ProcessResult r = runProcess(
      {SOURCE_DIR "/scripts/with-xvfb", "sh", "-c", script, DEMO_EXE}, {"SDL_AUDIODRIVER=dummy"}, BUILD_DIR, 180);
  ASSERT_FALSE(r.timedOut) << r.err;
  ASSERT_TRUE(r.exited) << "signal " << r.signal << "\n" << r.err;
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(countOf(r.out, "Framebuffer created successfully\n"), 7u) << r.out;
  EXPECT_EQ(r.out.find("Error"), std::string::npos) << r.out;
  EXPECT_EQ(r.err.find("Error"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Couldn't"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Music off"), std::string::npos) << r.err;
}

}  // namespace

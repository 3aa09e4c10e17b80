// The demo's shader warm-up draws a frame of every layer before the first
// frame; whatever it leaves behind in GL, the library or the light table
// would show in the frames after it. Captures with and without it must give
// the same bytes: the first frames, drawn in full (the first one fills the
// targets' letterbox bands with GL's initial scissor box), and stills well
// into the show, where the warm-up drew scenes whose state later frames meet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/E2E.h"
#include "tests/support/TempDir.h"

namespace {

TEST(WarmUp, CapturesWithAndWithoutItAreByteForByteTheSame) {
  TempDir dir("warmup");
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {{"--fps", "10", "--to", "0.3", "--no-seek"}, {"frame-000000.png", "frame-000001.png", "frame-000002.png"}},
      {{"--fps", "5", "--at", "23,91,150"}, {"still-023.000.png", "still-091.000.png", "still-150.000.png"}},
  };
  int k = 0;
  for (const Case& c : cases) {
    const std::string plain = dir / ("plain" + std::to_string(k)), warm = dir / ("warm" + std::to_string(k));
    ++k;
    std::vector<std::string> options = c.options;
    options.insert(options.end(), {"--jobs", "1", "--png", plain});
    ProcessResult r = capture(options);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    options.back() = warm;
    options.push_back("--warm-up");
    r = capture(options);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const std::string& name : c.files) {
      const std::string reference = readFile(plain + "/" + name);
      ASSERT_FALSE(reference.empty()) << name;
      EXPECT_TRUE(readFile(warm + "/" + name) == reference) << name << " changed by the warm-up";
    }
  }
}

}  // namespace

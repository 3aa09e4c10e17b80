// The container table: a name's ending picks its row, and the messages list
// the rows. The rows' arguments are held by the files they make
// (VideoPipeTest, the capture and join suites).
#include "capture/Container.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Container, TheNamesEndingPicksTheRow) {
  struct Case {
    const char* file;
    const char* suffix;  // nullptr: no container
  } cases[] = {
      {"show.mp4", ".mp4"},         {"dir.mkv/show.mp4", ".mp4"}, {"drop.mkv", ".mkv"},
      {"a.mp4.mkv", ".mkv"},        {".mkv", ".mkv"},             {"mp4", nullptr},
      {"show.MP4", nullptr},        {"show.mp4 ", nullptr},       {"show.avi", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const Container* found = containerFor(c.file);
    if (!c.suffix) {
      EXPECT_EQ(found, nullptr) << c.file;
      continue;
    }
    ASSERT_NE(found, nullptr) << c.file;
    EXPECT_STREQ(found->suffix, c.suffix) << c.file;
  }
}

TEST(Container, OnlyH264TakesAQualityAndOnlyMp4NamesTrackOne) {
  const Container* mp4 = containerFor("x.mp4");
  const Container* mkv = containerFor("x.mkv");
  ASSERT_TRUE(mp4 && mkv);
  EXPECT_TRUE(mp4->takesCrf);
  EXPECT_FALSE(mkv->takesCrf);
  EXPECT_TRUE(mp4->picturesAreTrackOne);
  EXPECT_FALSE(mkv->picturesAreTrackOne);
  // The quality reaches H.264's arguments; FFV1 has none to take.
  const std::vector<std::string> at0 = mp4->videoArguments(0), at51 = mp4->videoArguments(51);
  EXPECT_NE(at0, at51);
  EXPECT_EQ(mkv->videoArguments(0), mkv->videoArguments(51));
}

TEST(Container, TheMessagesListEveryRow) {
  EXPECT_EQ(containerChoices(), ".mp4 (H.264) or .mkv (lossless FFV1)");
}

}  // namespace

// The image and font generators as programs: the same bytes on every run
// (and the same as the build put into data/), and one-line failures.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "content/Manifest.h"
#include "tests/data/BmpImage.h"
#include "tests/support/Process.h"

namespace {

const std::string kMakeImages = std::string(BUILD_DIR) + "/tools/images/make_images";
const std::string kMakeFont = std::string(BUILD_DIR) + "/tools/font/make_font";

// An existing folder is kept along with its files, because mkdir's result is ignored. A test that
// depends on a file being absent has to delete it first.
std::string freshDir(const std::string& name) {
  std::string dir = std::string(BUILD_DIR) + "/generator_test_" + name;
  mkdir(dir.c_str(), 0755);
  return dir;
}

TEST(Generators, ImagesComeOutByteForByteTheSameOnEveryRun) {
  std::string a = freshDir("a"), b = freshDir("b");
  // Separate folders keep the second run from overwriting the first, so both outputs are there to
  // compare.
  for (const std::string& dir : {a, b}) {
    ProcessResult r = runProcess({kMakeImages, dir});
    ASSERT_TRUE(r.exited && r.exitCode == 0) << r.err;
  }
  // Every image of the manifest but the glyph image, which the font tool makes.
  for (const ImageFile& image : StartupImages) {
    if (image.slot == FontTextureSlot) continue;
    const char* name = imageFileName(image);
    std::string first = readFileBytes(a + "/" + name);
    // A missing file reads as an empty string, and two empty strings would compare equal. Asking
    // for more than the 54 header bytes rules that out.
    ASSERT_GT(first.size(), 54u) << name;
    EXPECT_EQ(first, readFileBytes(b + "/" + name)) << name << " differs between two runs";
    EXPECT_EQ(first, readFileBytes(std::string("data/") + name)) << name << " differs from the build's copy";
  }
}

TEST(Generators, FontComesOutByteForByteTheSameOnEveryRun) {
  std::string dir = freshDir("font");
  for (const char* out : {"/one.bmp", "/two.bmp"}) {
    ProcessResult r = runProcess({kMakeFont, dir + out});
    ASSERT_TRUE(r.exited && r.exitCode == 0) << r.err;
  }
  std::string one = readFileBytes(dir + "/one.bmp");
  // 512 pixels of 3 bytes make rows of 1536 bytes, a multiple of 4, so there is no row padding: 54
  // + 786432 = 786486 bytes.
  EXPECT_EQ(one.size(), 54u + 512 * 512 * 3);
  EXPECT_EQ(one, readFileBytes(dir + "/two.bmp"));
  EXPECT_EQ(one, readFileBytes("data/font.bmp"));
}

TEST(Generators, SelectedImagesOnly) {
  std::string dir = freshDir("one");
  // Leftovers of an earlier run must go first: an old sprite1.BMP could hide that nothing was
  // written, and an old cloud.BMP would fail the check for absence.
  std::remove((dir + "/cloud.BMP").c_str());
  std::remove((dir + "/sprite1.BMP").c_str());
  ProcessResult r = runProcess({kMakeImages, dir, "sprite1.BMP"});
  ASSERT_TRUE(r.exited && r.exitCode == 0) << r.err;
  EXPECT_EQ(readFileBytes(dir + "/sprite1.BMP"), readFileBytes("data/sprite1.BMP"));
  EXPECT_TRUE(readFileBytes(dir + "/cloud.BMP").empty()) << "only the named image is written";
}

struct FailureCase {
  // Label for the failure output only.
  const char* name;
  // The program comes first, then its arguments.
  std::vector<std::string> argv;
  // Text that stderr must begin with; it may stop early where the rest varies, such as the name of
  // the image that could not be written.
  const char* message;
};

TEST(Generators, FailuresSayWhatAndExitOne) {
  // Cloud.bmp differs from the cloud.BMP used above only in case, so that row also requires names
  // to match exactly.
  const FailureCase cases[] = {
      {"images, no folder", {kMakeImages, "/nonexistent-folder"}, "make_images: cannot write /nonexistent-folder/"},
      {"images, unknown name", {kMakeImages, BUILD_DIR, "Cloud.bmp"}, "make_images: unknown image Cloud.bmp"},
      {"images, no arguments", {kMakeImages}, "make_images: usage:"},
      {"font, missing font", {kMakeFont, std::string(BUILD_DIR) + "/x.bmp", "/nonexistent.ttf"},
       "make_font: cannot open font /nonexistent.ttf"},
      {"font, not a font", {kMakeFont, std::string(BUILD_DIR) + "/x.bmp", std::string(SOURCE_DIR) + "/CMakeLists.txt"},
       "make_font: cannot open font"},
      {"font, no folder", {kMakeFont, "/nonexistent-folder/font.bmp"}, "make_font: cannot write /nonexistent-folder/"},
  };
  for (const FailureCase& c : cases) {
    ProcessResult r = runProcess(c.argv);
    // Checked first, as an exit code means something only for a program that ended by itself.
    ASSERT_TRUE(r.exited) << c.name;
    EXPECT_EQ(r.exitCode, 1) << c.name;
    // rfind with position 0 can match only at the very start, so this is a prefix test that
    // doesn't search the rest of the output.
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << c.name << ": stderr was: " << r.err;
    // Counting newlines requires the message to be ended by one and nothing to follow on further
    // lines.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": one line, was: " << r.err;
  }
}

}  // namespace

/*
 * Writes small pictures through writePngFile and reads them back through readPngFile, in a fresh
 * TempDir for each test. The round trip fixes row order and byte-for-byte repeatability. The
 * failure tests look at what a refused write leaves in the folder and what a refused read leaves
 * in the caller's variables. One write runs in a forked child under a file-size limit, and the
 * parent then inspects the folder both processes share.
 */
#include "capture/PngFile.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>

#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace {

TEST(PngFile, RowsComeBackTopDownAndEqualPicturesGiveEqualFiles) {
  TempDir dir("png");
  const int w = 5, h = 3;
  std::vector<uint8_t> rgb(w * h * 3);
  // 45 bytes in steps of 7, wrapping past 255 (byte 37 is 259, stored as 3), so swapped rows,
  // columns or channels would show in the comparison.
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 7);
  rgb[0] = 255;  // top-left red channel marks the first row
  ASSERT_TRUE(writePngFile(dir / "a.png", w, h, rgb));
  ASSERT_TRUE(writePngFile(dir / "b.png", w, h, rgb));

  int rw = 0, rh = 0;
  std::vector<uint8_t> back;
  EXPECT_TRUE(readPngFile(dir / "a.png", rw, rh, back));
  EXPECT_EQ(back, rgb);
  EXPECT_EQ(rw, w);
  EXPECT_EQ(rh, h);
  EXPECT_EQ(readFile(dir / "a.png"), readFile(dir / "b.png"));
}

TEST(PngFile, FailuresAreReportedNotWritten) {
  TempDir dir("png");
  std::vector<uint8_t> rgb(4 * 4 * 3, 9);
  EXPECT_FALSE(writePngFile(dir / "missing/folder/x.png", 4, 4, rgb));
  EXPECT_FALSE(writePngFile(dir / "short.png", 4, 5, rgb));  // fewer bytes than the size says
  EXPECT_FALSE(std::ifstream(dir / "short.png").good());
}

// A set, because directory iteration has no fixed order; comparing the whole folder also catches a
// stray temporary file.
std::set<std::string> filesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

TEST(PngFile, AWriteCutShortLeavesWhatWasThereAndALinkIsReplacedNotWrittenThrough) {
  TempDir dir("png");
  std::ofstream(dir / "keep.png") << "the file of an earlier run";
  std::ofstream(dir / "elsewhere.txt") << "not ours";
  std::filesystem::create_symlink("elsewhere.txt", dir / "link.png");
  // Noise, so the file is far larger than the limit below.
  std::vector<uint8_t> rgb(256 * 256 * 3);
  uint32_t x = 1;
  for (uint8_t& v : rgb) v = static_cast<uint8_t>((x = x * 1664525u + 1013904223u) >> 24);

  // A file-size limit as `ulimit -f` sets it, in a child: the limit is for
  // the whole process. Its exit code is the errno the write reported.
  pid_t pid = fork();
  if (pid == 0) {
    // The default action of SIGXFSZ kills the process; ignored, the write that crosses the limit
    // fails with EFBIG instead.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit = {16384, 16384};
    setrlimit(RLIMIT_FSIZE, &limit);
    errno = 0;
    // _exit skips the atexit handlers and stdio buffers inherited from the test process. EFBIG is
    // small enough to survive the eight bits of an exit status.
    _exit(writePngFile(dir / "keep.png", 256, 256, rgb) ? 0 : errno);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), EFBIG);
  EXPECT_EQ(readFile(dir / "keep.png"), "the file of an earlier run");
  EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{"keep.png", "elsewhere.txt", "link.png"}));

  ASSERT_TRUE(writePngFile(dir / "link.png", 256, 256, rgb));
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "link.png"));
  EXPECT_EQ(readFile(dir / "elsewhere.txt"), "not ours");
  int w = 0, h = 0;
  std::vector<uint8_t> back;
  ASSERT_TRUE(readPngFile(dir / "link.png", w, h, back));
  EXPECT_EQ(back, rgb);
  EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{"keep.png", "elsewhere.txt", "link.png"}));
}

TEST(PngFile, AFileThatIsNoWholePngIsNotReadAndLeavesTheOutputsAlone) {
  TempDir dir("png");
  std::ofstream(dir / "text.png") << "not a picture";
  // A real header and the start of the pixels: the read fails part way.
  ASSERT_TRUE(writePngFile(dir / "whole.png", 16, 16, std::vector<uint8_t>(16 * 16 * 3, 200)));
  const std::string whole = readFile(dir / "whole.png");
  // A PNG ends in a 12-byte IEND chunk, so dropping 20 bytes also cuts into the chunk before it.
  std::ofstream(dir / "cut.png", std::ios::binary) << whole.substr(0, whole.size() - 20);
  for (const char* name : {"missing.png", "text.png", "cut.png"}) {
    // Values no successful read here would give, so any assignment made before the failure shows.
    int w = 7, h = 9;
    std::vector<uint8_t> rgb(3, 1);
    EXPECT_FALSE(readPngFile(dir / name, w, h, rgb)) << name;
    EXPECT_EQ(w, 7) << name;
    EXPECT_EQ(h, 9) << name;
    EXPECT_EQ(rgb, std::vector<uint8_t>(3, 1)) << name;
  }
}

}  // namespace

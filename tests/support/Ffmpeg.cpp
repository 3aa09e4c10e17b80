/*
 * Builds the argument lists for ffprobe and ffmpeg, runs them through runProcess and returns the
 * captured output; the exit code is checked with EXPECT, which lets the function carry on.
 */
#include "tests/support/Ffmpeg.h"

#include <gtest/gtest.h>

#include "tests/support/Process.h"

std::string ffprobe(const std::string& file, const std::string& stream, const std::string& entries) {
  ProcessResult r = runProcess({"/usr/bin/ffprobe", "-v", "error", "-select_streams", stream, "-count_frames",
                                "-show_entries", entries, "-of", "default=noprint_wrappers=1:nokey=1", file});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  while (!r.out.empty() && (r.out.back() == '\n' || r.out.back() == '\r')) r.out.pop_back();
  return r.out;
}

std::string ffmpegDecode(const std::string& file, const std::vector<std::string>& what) {
  std::vector<std::string> argv = {"/usr/bin/ffmpeg", "-v", "error", "-i", file};
  argv.insert(argv.end(), what.begin(), what.end());
  // Goes last because ffmpeg applies output options to the file named after them.
  argv.push_back("pipe:1");
  ProcessResult r = runProcess(argv);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return r.out;
}

// The capture program's files: the same command twice gives the same bytes,
// the video holds exactly the frames written as PNG files, and Ctrl-C stops
// after the current frame with a file that plays.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "tests/e2e/E2E.h"
#include "tests/support/TempDir.h"

namespace {

const size_t FrameBytes = 1024 * 768 * 3;

ProcessResult capture(const std::vector<std::string>& options) {
  PrivateDisplay display;
  EXPECT_TRUE(display.ok());
  std::vector<std::string> argv = {DEMO_CAPTURE_EXE, "--quiet"};
  argv.insert(argv.end(), options.begin(), options.end());
  return runProcess(argv, {display.env()}, BUILD_DIR, 300);
}

std::set<std::string> filesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

std::string ffprobe(const std::string& file, const std::string& stream, const std::string& entries) {
  ProcessResult r = runProcess({"/usr/bin/ffprobe", "-v", "error", "-select_streams", stream, "-count_frames",
                                "-show_entries", entries, "-of", "default=noprint_wrappers=1:nokey=1", file});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  while (!r.out.empty() && r.out.back() == '\n') r.out.pop_back();
  return r.out;
}

TEST(CaptureFiles, TheSameCommandTwiceGivesIdenticalFramesAndVideo) {
  // 2 s from 1 s in at 5 fps: particles, shakers and the final pass's grain
  // all move, so equal files mean equal runs, not a still picture.
  TempDir dir("determinism");
  for (const char* run : {"a", "b"}) {
    std::string frames = dir / run;
    ProcessResult r = capture({"--fps", "5", "--from", "1", "--to", "3", "--png", frames, "--video",
                               dir / (std::string(run) + ".mkv")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }
  std::set<std::string> names = filesIn(dir / "a");
  ASSERT_EQ(names.size(), 10u);
  EXPECT_EQ(*names.begin(), "frame-000005.png");  // frames 0 to 4 are rendered, not written
  EXPECT_EQ(*names.rbegin(), "frame-000014.png");
  EXPECT_EQ(filesIn(dir / "b"), names);
  for (const std::string& name : names)
    EXPECT_EQ(readFile(dir / ("a/" + name)), readFile(dir / ("b/" + name))) << name;
  EXPECT_NE(readFile(dir / "a/frame-000005.png"), readFile(dir / "a/frame-000014.png"));
  std::string video = readFile(dir / "a.mkv");
  EXPECT_FALSE(video.empty());
  EXPECT_TRUE(video == readFile(dir / "b.mkv")) << "the two videos differ";

  // The lossless video decodes to exactly the pictures of the PNG files, top row first.
  ProcessResult decoded = runProcess(
      {"/usr/bin/ffmpeg", "-v", "error", "-i", dir / "a.mkv", "-f", "rawvideo", "-pix_fmt", "rgb24", "pipe:1"});
  ASSERT_EQ(decoded.out.size(), 10 * FrameBytes) << decoded.err;
  int k = 0;
  for (const std::string& name : names) {
    Picture p = readPicture(dir / ("a/" + name));
    ASSERT_EQ(p.rgb.size(), FrameBytes) << name;
    EXPECT_TRUE(decoded.out.compare(k++ * FrameBytes, FrameBytes, reinterpret_cast<const char*>(p.rgb.data()),
                                    FrameBytes) == 0)
        << name;
  }
  // The music rides along, cut to exactly the two seconds of the frames.
  EXPECT_EQ(ffprobe(dir / "a.mkv", "a:0", "stream=codec_name"), "flac");
  // Both decoded the same way, stereo 16-bit: any mixing would round apart.
  ProcessResult samples =
      runProcess({"/usr/bin/ffmpeg", "-v", "error", "-i", dir / "a.mkv", "-map", "0:a", "-f", "s16le", "pipe:1"});
  EXPECT_EQ(samples.out.size(), 2u * 2 * 2 * 44100) << samples.err;
  // Sample 0 of the file is demo time 1 s of the music, sample for sample
  // (the two decodes may round a sample one step apart, a shift of even one
  // sample shows far more).
  ProcessResult music = runProcess({"/usr/bin/ffmpeg", "-v", "error", "-i", BUILD_DIR "/data/music.mp3", "-af",
                                    "atrim=start=1:end=3", "-f", "s16le", "pipe:1"});
  ASSERT_EQ(music.out.size(), samples.out.size()) << music.err;
  const int16_t* got = reinterpret_cast<const int16_t*>(samples.out.data());
  const int16_t* want = reinterpret_cast<const int16_t*>(music.out.data());
  const size_t n = samples.out.size() / 2;
  int aligned = 0, shifted = 0;  // largest differences, as muxed and one stereo frame off
  for (size_t i = 2; i < n; ++i) {
    aligned = std::max(aligned, std::abs(got[i] - want[i]));
    shifted = std::max(shifted, std::abs(got[i] - want[i - 2]));
  }
  EXPECT_LE(aligned, 2);
  EXPECT_GT(shifted, 50);
}

TEST(CaptureFiles, CtrlCStopsAfterTheCurrentFrameAndLeavesAPlayableFile) {
  TempDir dir("interrupt");
  std::string video = dir / "show.mp4";
  // Without --quiet: the first progress line says the first frame is done.
  PrivateDisplay display;
  ASSERT_TRUE(display.ok());
  Child child({DEMO_CAPTURE_EXE, "--fps", "10", "--video", video}, {display.env()}, BUILD_DIR);
  ASSERT_TRUE(child.waitForStderr("frames", 120)) << child.err();
  child.keepReading(2.0);
  child.sendSignal(SIGINT);
  ProcessResult r = child.finish(120);
  ASSERT_TRUE(r.exited) << "signal " << r.signal << "\n" << r.err;
  EXPECT_EQ(r.exitCode, 130) << r.err;
  long written = 0;
  size_t at = r.err.find("wrote ");
  ASSERT_NE(at, std::string::npos) << r.err;
  written = std::stol(r.err.substr(at + 6));
  EXPECT_GT(written, 0);
  EXPECT_LT(written, 1799);
  EXPECT_NE(r.err.find("stopped at"), std::string::npos) << r.err;

  // Every written frame is in the file, which ends with its last frame.
  EXPECT_EQ(ffprobe(video, "v:0", "stream=nb_read_frames"), std::to_string(written));
  double videoSeconds = std::stod(ffprobe(video, "v:0", "stream=duration"));
  EXPECT_NEAR(videoSeconds, written / 10.0, 0.01);
  EXPECT_EQ(ffprobe(video, "a:0", "stream=codec_name"), "aac");
  EXPECT_NEAR(std::stod(ffprobe(video, "a:0", "stream=duration")), videoSeconds, 0.1);
}

TEST(CaptureFiles, BadCommandLinesAndUnwritableFilesFailWithTheirReason) {
  struct Case {
    std::vector<std::string> options;
    int exitCode;
    const char* message;
  };
  const Case cases[] = {
      {{"--fps", "0", "--png", "/tmp"}, 2, "demo-capture: --fps must be above 0"},
      {{"--at", "5"}, 2, "demo-capture: nothing to write"},
      {{"--png", "/proc/no-such-folder"}, 1, "demo-capture: cannot create the folder /proc/no-such-folder"},
      {{"--to", "0.5", "--video", "/no/such/folder/x.mp4"}, 1, "demo-capture: ffmpeg"},
  };
  for (const Case& c : cases) {
    ProcessResult r = capture(c.options);
    EXPECT_TRUE(r.exited) << c.message;
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

}  // namespace

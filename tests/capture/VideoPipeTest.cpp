#include "capture/VideoPipe.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "tests/support/Ffmpeg.h"
#include "tests/support/Files.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace {

const int W = 64, H = 48;

// Frame k: a flat colour from k, with white top rows so that a flip shows
// (four of them, so chroma subsampling cannot blur them away).
std::vector<uint8_t> frame(int k) {
  std::vector<uint8_t> rgb(W * H * 3);
  for (int i = 0; i < W * H; ++i) {
    bool top = i < 4 * W;
    rgb[i * 3 + 0] = top ? 255 : static_cast<uint8_t>(k * 8);
    rgb[i * 3 + 1] = top ? 255 : static_cast<uint8_t>(255 - k * 8);
    rgb[i * 3 + 2] = top ? 255 : 40;
  }
  return rgb;
}

// A track silent for its first second, then a loud 441 Hz tone: where the
// tone starts in the muxed file shows where the trim cut the track.
std::string makeTrack(const TempDir& dir, double seconds) {
  std::string path = dir / "track.flac";
  char expr[128];
  snprintf(expr, sizeof expr, "aevalsrc=if(lt(t\\,1)\\,0\\,0.5*sin(2*PI*441*t)):s=44100:d=%g", seconds);
  ProcessResult r = runProcess({"/usr/bin/ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", expr, path});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return path;
}

long firstLoudSample(const std::string& s16) {
  const int16_t* s = reinterpret_cast<const int16_t*>(s16.data());
  for (size_t i = 0; i < s16.size() / 2; ++i)
    if (s[i] > 1000 || s[i] < -1000) return static_cast<long>(i);
  return -1;
}

TEST(VideoPipe, LosslessFileHoldsEveryFrameAsWrittenAndTheTrackFromItsStart) {
  TempDir dir("video");
  std::string track = makeTrack(dir, 4.0);
  std::string file = dir / "out.mkv";
  VideoPipe pipe;
  std::string error;
  // Audio sample 0 of the file is demo time 0.5 s: the tone starts 0.5 s in.
  ASSERT_TRUE(pipe.open(file, W, H, 10.0, track, 0.5, 2.5, error)) << error;
  for (int k = 0; k < 20; ++k) ASSERT_TRUE(pipe.write(frame(k)));
  ASSERT_TRUE(pipe.close());

  EXPECT_EQ(ffprobe(file, "v:0", "stream=nb_read_frames"), "20");
  std::string pixels = ffmpegDecode(file, {"-f", "rawvideo", "-pix_fmt", "rgb24"});
  ASSERT_EQ(pixels.size(), 20u * W * H * 3);
  for (int k = 0; k < 20; ++k) {
    std::vector<uint8_t> expected = frame(k);
    ASSERT_EQ(pixels.substr(k * W * H * 3, W * H * 3), std::string(expected.begin(), expected.end())) << k;
  }

  std::string samples = ffmpegDecode(file, {"-f", "s16le", "-ac", "1", "-ar", "44100"});
  EXPECT_NEAR(firstLoudSample(samples), 22050, 30);
  // Cut with the picture: 2 s of frames, not the 3.5 s left of the track.
  EXPECT_EQ(samples.size() / 2, 2u * 44100);
}

TEST(VideoPipe, H264FileHasTheFrameRateAndAShortTrackDoesNotCutThePicture) {
  TempDir dir("video");
  std::string track = makeTrack(dir, 1.5);  // 0.5 s of tone after the trim point at 1 s
  std::string file = dir / "out.mp4";
  VideoPipe pipe;
  std::string error;
  ASSERT_TRUE(pipe.open(file, W, H, 30.0, track, 1.0, 2.0, error)) << error;
  for (int k = 0; k < 30; ++k) ASSERT_TRUE(pipe.write(frame(k)));
  ASSERT_TRUE(pipe.close());

  EXPECT_EQ(ffprobe(file, "v:0", "stream=codec_name,pix_fmt,avg_frame_rate,nb_read_frames"), "h264\nyuv420p\n30/1\n30");
  EXPECT_EQ(ffprobe(file, "a:0", "stream=codec_name"), "aac");
  std::string samples = ffmpegDecode(file, {"-f", "s16le", "-ac", "1", "-ar", "44100"});
  EXPECT_LT(firstLoudSample(samples), 2048);  // the tone starts at once (AAC priming aside)
  // Half a second of tone, then silence to the end of the picture.
  EXPECT_NEAR(samples.size() / 2 / 44100.0, 1.0, 0.03);
  const int16_t* s = reinterpret_cast<const int16_t*>(samples.data());
  EXPECT_EQ(s[samples.size() / 2 - 100], 0);
  // Lossy, but the flat colours and the white top row survive: not flipped.
  std::string pixels = ffmpegDecode(file, {"-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24"});
  ASSERT_EQ(pixels.size(), static_cast<size_t>(W * H * 3));
  EXPECT_GT(static_cast<uint8_t>(pixels[W / 2 * 3]), 240);
  EXPECT_LT(static_cast<uint8_t>(pixels[(W * H / 2) * 3]), 16);
}

TEST(VideoPipe, SameFramesGiveTheSameBytes) {
  TempDir dir("video");
  std::string track = makeTrack(dir, 2.0);
  std::string bytes[2];
  for (int run = 0; run < 2; ++run) {
    std::string file = dir / ("same" + std::to_string(run) + ".mkv");
    VideoPipe pipe;
    std::string error;
    ASSERT_TRUE(pipe.open(file, W, H, 10.0, track, 0.0, 0.5, error)) << error;
    for (int k = 0; k < 5; ++k) ASSERT_TRUE(pipe.write(frame(k)));
    ASSERT_TRUE(pipe.close());
    bytes[run] = readFile(file);
  }
  EXPECT_FALSE(bytes[0].empty());
  EXPECT_EQ(bytes[0], bytes[1]);
}

TEST(VideoPipe, AnUnwritableFileIsAFailureNotASilentSuccess) {
  TempDir dir("video");
  VideoPipe pipe;
  std::string error;
  ASSERT_TRUE(pipe.open(dir / "no/such/folder/out.mkv", W, H, 10.0, "", 0.0, 5.0, error)) << error;
  // ffmpeg gives up on the output: the writes may or may not fail first
  // (the pipe buffers), but the close reports the failed exit.
  for (int k = 0; k < 50 && pipe.write(frame(k)); ++k) {
  }
  EXPECT_FALSE(pipe.close());
  EXPECT_FALSE(pipe.isOpen());
}

}  // namespace

#include "capture/VideoPipe.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "audio/Sound.h"
#include "capture/CaptureOptions.h"
#include "capture/MusicTrack.h"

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

// A decoded track silent for its first second, then a loud 441 Hz tone on
// the left and its inverse on the right: where the tone starts in the muxed
// file shows where the slice began.
Sound toneTrack(double seconds) {
  Sound sound;
  const int frames = static_cast<int>(seconds * MusicRate);
  for (int i = 0; i < frames; ++i) {
    const int16_t v = i < MusicRate ? 0 : static_cast<int16_t>(16000 * std::sin(2 * M_PI * 441 * i / MusicRate));
    sound.samples.push_back(v);
    sound.samples.push_back(static_cast<int16_t>(-v));
  }
  return sound;
}

std::string bytesOf(const std::vector<int16_t>& samples) {
  return std::string(reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(int16_t));
}

long firstLoudSample(const std::string& s16) {
  const int16_t* s = reinterpret_cast<const int16_t*>(s16.data());
  for (size_t i = 0; i < s16.size() / 2; ++i)
    if (s[i] > 1000 || s[i] < -1000) return static_cast<long>(i);
  return -1;
}

// Writes frames 0 to count - 1 at `fps` into `file`, with the track's music
// from sample `first` on for exactly as long as the picture lasts.
void writeClip(const std::string& file, const Sound& track, int64_t first, int count, double fps) {
  VideoPipe pipe;
  std::string error;
  const int music = musicSlice(track, first, musicSamplesFor(count, fps), error);
  ASSERT_GE(music, 0) << error;
  ASSERT_TRUE(pipe.open(file, W, H, fps, music, DefaultCrf, "", error)) << error;
  close(music);
  for (int k = 0; k < count; ++k) ASSERT_TRUE(pipe.write(frame(k)));
  ASSERT_TRUE(pipe.close());
}

TEST(MusicTrack, ASliceIsTheDecodedSamplesWithSilenceWhereTheShowHasNoMusic) {
  Sound sound;
  for (int i = 0; i < 1000; ++i) sound.samples.push_back(static_cast<int16_t>(i * 31 - 15000));
  const std::vector<int16_t>& all = sound.samples;  // 500 stereo frames
  struct Case {
    const char* name;
    int64_t first, count;
    std::vector<int16_t> want;
  };
  const Case cases[] = {
      {"inside", 100, 50, std::vector<int16_t>(all.begin() + 200, all.begin() + 300)},
      {"past the end", 480, 40, [&] {
         std::vector<int16_t> v(all.begin() + 960, all.end());
         v.resize(80, 0);
         return v;
       }()},
      {"wholly past the end", 600, 10, std::vector<int16_t>(20, 0)},
      {"before sample 0", -5, 10, [&] {
         std::vector<int16_t> v(10, 0);
         v.insert(v.end(), all.begin(), all.begin() + 10);
         return v;
       }()},
  };
  for (const Case& c : cases) {
    std::string error;
    const int fd = musicSlice(sound, c.first, c.count, error);
    ASSERT_GE(fd, 0) << c.name << ": " << error;
    std::string got;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<size_t>(n));
    close(fd);
    EXPECT_TRUE(got == bytesOf(c.want)) << c.name << ": " << got.size() << " bytes";
  }
  EXPECT_EQ(musicSampleAt(1.0f), 44100);
  EXPECT_EQ(musicSamplesFor(28, 7.0), 4 * 44100);
}

TEST(VideoPipe, LosslessFileHoldsEveryFrameAsWrittenAndTheSliceSampleForSample) {
  TempDir dir("video");
  Sound track = toneTrack(4.0);
  std::string file = dir / "out.mkv";
  // Audio sample 0 of the file is demo time 0.5 s: the tone starts 0.5 s in.
  ASSERT_NO_FATAL_FAILURE(writeClip(file, track, musicSampleAt(0.5), 20, 10.0));

  EXPECT_EQ(ffprobe(file, "v:0", "stream=nb_read_frames"), "20");
  std::string pixels = ffmpegDecode(file, {"-f", "rawvideo", "-pix_fmt", "rgb24"});
  ASSERT_EQ(pixels.size(), 20u * W * H * 3);
  for (int k = 0; k < 20; ++k) {
    std::vector<uint8_t> expected = frame(k);
    ASSERT_EQ(pixels.substr(k * W * H * 3, W * H * 3), std::string(expected.begin(), expected.end())) << k;
  }
  // FLAC: exactly the samples given, 2 s of them, not the 3.5 s left.
  std::string samples = ffmpegDecode(file, {"-map", "0:a", "-f", "s16le"});
  std::vector<int16_t> want(track.samples.begin() + 2 * 22050, track.samples.begin() + 2 * (22050 + 88200));
  EXPECT_TRUE(samples == bytesOf(want)) << samples.size() << " bytes";
}

TEST(VideoPipe, H264FileHasTheFrameRateAndTheTrackEndsWithThePicture) {
  TempDir dir("video");
  Sound track = toneTrack(1.5);  // 0.5 s of tone after the slice's start at 1 s
  std::string file = dir / "out.mp4";
  ASSERT_NO_FATAL_FAILURE(writeClip(file, track, musicSampleAt(1.0), 30, 30.0));

  EXPECT_EQ(ffprobe(file, "v:0", "stream=codec_name,pix_fmt,avg_frame_rate,nb_read_frames"), "h264\nyuv420p\n30/1\n30");
  EXPECT_EQ(ffprobe(file, "a:0", "stream=codec_name"), "aac");
  std::string samples = ffmpegDecode(file, {"-f", "s16le", "-ac", "1", "-ar", "44100"});
  EXPECT_LT(firstLoudSample(samples), 2048);  // the tone starts at once (AAC priming aside)
  // Half a second of tone, then silence to the end of the picture.
  EXPECT_NEAR(samples.size() / 2 / 44100.0, 1.0, 0.03);
  const int16_t* s = reinterpret_cast<const int16_t*>(samples.data());
  EXPECT_EQ(s[samples.size() / 2 - 100], 0);
  // Lossy, but the white top rows survive: not flipped.
  std::string pixels = ffmpegDecode(file, {"-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24"});
  ASSERT_EQ(pixels.size(), static_cast<size_t>(W * H * 3));
  EXPECT_GT(static_cast<uint8_t>(pixels[W / 2 * 3]), 240);
}

TEST(VideoPipe, H264IsBt709LimitedRangeAndFlatColoursComeBackWithinTwoLevels) {
  // Black, white, the sky's purple behind the spheres, a saturated red: one
  // flat frame each. Encoded by another matrix than the one tagged, the
  // purple and the red come back several levels off.
  const uint8_t colours[][3] = {{0, 0, 0}, {255, 255, 255}, {49, 25, 47}, {230, 20, 25}};
  TempDir dir("colour");
  std::string file = dir / "flat.mp4";
  VideoPipe pipe;
  std::string error;
  ASSERT_TRUE(pipe.open(file, W, H, 10.0, -1, DefaultCrf, "", error)) << error;
  for (const auto& c : colours) {
    std::vector<uint8_t> rgb(W * H * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = c[i % 3];
    ASSERT_TRUE(pipe.write(rgb));
  }
  ASSERT_TRUE(pipe.close());
  EXPECT_EQ(ffprobe(file, "v:0", "stream=pix_fmt,color_range,color_space,color_transfer,color_primaries"),
            "yuv420p\ntv\nbt709\nbt709\nbt709");
  // The planes as stored, turned back to RGB as a player reads the tags:
  // BT.709, Y in 16..235 and chroma in 16..240 (ffmpeg's own conversion
  // back rounds by up to 3 levels itself, so it cannot be the judge).
  std::string planes = ffmpegDecode(file, {"-f", "rawvideo", "-pix_fmt", "yuv420p"});
  const size_t frameBytes = W * H * 3 / 2;
  ASSERT_EQ(planes.size(), 4 * frameBytes);
  for (size_t k = 0; k < 4; ++k) {
    int worst = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const uint8_t* f = reinterpret_cast<const uint8_t*>(planes.data() + k * frameBytes);
        const double luma = (f[y * W + x] - 16) / 219.0;
        const double cb = (f[W * H + (y / 2) * (W / 2) + x / 2] - 128) / 224.0;
        const double cr = (f[W * H * 5 / 4 + (y / 2) * (W / 2) + x / 2] - 128) / 224.0;
        const double r = luma + 1.5748 * cr, b = luma + 1.8556 * cb;
        const double g = (luma - 0.2126 * r - 0.0722 * b) / 0.7152;
        const double rgb[3] = {r, g, b};
        for (int c = 0; c < 3; ++c)
          worst = std::max(worst, std::abs(static_cast<int>(std::lround(std::clamp(rgb[c], 0.0, 1.0) * 255)) -
                                           colours[k][c]));
      }
    EXPECT_LE(worst, 2) << "colour " << int(colours[k][0]) << "," << int(colours[k][1]) << "," << int(colours[k][2]);
  }
}

TEST(VideoPipe, SameFramesGiveTheSameBytes) {
  TempDir dir("video");
  Sound track = toneTrack(2.0);
  std::string bytes[2];
  for (int run = 0; run < 2; ++run) {
    std::string file = dir / ("same" + std::to_string(run) + ".mkv");
    ASSERT_NO_FATAL_FAILURE(writeClip(file, track, 0, 5, 10.0));
    bytes[run] = readFile(file);
  }
  EXPECT_FALSE(bytes[0].empty());
  EXPECT_EQ(bytes[0], bytes[1]);
}

TEST(VideoPipe, AnUnwritableFileIsAFailureNotASilentSuccess) {
  TempDir dir("video");
  VideoPipe pipe;
  std::string error;
  ASSERT_TRUE(pipe.open(dir / "no/such/folder/out.mkv", W, H, 10.0, -1, DefaultCrf, "", error)) << error;
  // ffmpeg gives up on the output: the writes may or may not fail first
  // (the pipe buffers), but the close reports the failed exit.
  for (int k = 0; k < 50 && pipe.write(frame(k)); ++k) {
  }
  EXPECT_FALSE(pipe.close());
  EXPECT_FALSE(pipe.isOpen());
}

TEST(VideoPipe, AFileSizeLimitIsAFailureEvenWhereTheCaptureIgnoresItsSignal) {
  // The capture ignores SIGXFSZ to report its own writes; an ffmpeg that
  // inherited that wrote on with every write refused, said so and exited
  // with 0, leaving a file without its index. In a child: the limit is the
  // whole process's. Its exit code: 0 for a close that failed, 1 for one
  // that passed, 2 for no pipe.
  TempDir dir("video");
  pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit = {20000, 20000};
    setrlimit(RLIMIT_FSIZE, &limit);
    VideoPipe pipe;
    std::string error;
    if (!pipe.open(dir / "big.mp4", W, H, 10.0, -1, DefaultCrf, "", error)) _exit(2);
    // Noise does not compress: far past the limit.
    std::vector<uint8_t> rgb(W * H * 3);
    uint32_t x = 1;
    for (int k = 0; k < 50; ++k) {
      for (uint8_t& v : rgb) v = static_cast<uint8_t>((x = x * 1664525u + 1013904223u) >> 24);
      if (!pipe.write(rgb)) break;
    }
    std::string why;
    const bool closed = pipe.close(&why);
    fprintf(stderr, "close: %s\n", why.c_str());
    _exit(closed ? 1 : why.empty() ? 3 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the close passed; 2: no pipe; 3: no reason given";
}

}  // namespace

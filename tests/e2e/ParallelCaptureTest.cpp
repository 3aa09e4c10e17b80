// Seek and parallel jobs judged by their files: frames reached by seeking are
// byte for byte those of a capture that draws every frame (--no-seek), jobs
// side by side write what one process writes, a parallel video has exactly
// its frames at continuous times with the music on the beat, and the contact
// sheet holds the show. Low rates and short spans keep them cheap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>

#include "audio/Sound.h"

#include "capture/FrameScaler.h"
#include "tests/e2e/E2E.h"
#include "tests/support/Ffmpeg.h"
#include "tests/support/TempDir.h"

namespace {

const size_t FrameBytes = 1024 * 768 * 3;

std::set<std::string> filesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

TEST(Seek, StillsReachedBySeekingAreTheFramesOfAFullRender) {
  // At 2 fps: the first frame, the frame after the post sync event of 0 s,
  // the first frame after every cut (title, corridor, spheres, terrain,
  // camera E's second tracker, checker planes, terrain, spheres, space, sky
  // and space, smoke), the fade to black and the last frame the show
  // presents. One process seeks from still to still (state-only frames in
  // between, each still drawn), six jobs each seek from 0; the reference
  // draws all 360 frames.
  const std::string times = "0,0.5,15,22.5,31.5,51.5,81.5,90.5,111,140,144.5,148,152,155.5,170,179.5";
  const size_t count = 16;
  TempDir dir("seek");
  ProcessResult full = capture({"--fps", "2", "--at", times, "--png", dir / "full", "--no-seek", "--jobs", "1"});
  ASSERT_EQ(full.exitCode, 0) << full.err;
  ProcessResult one = capture({"--fps", "2", "--at", times, "--png", dir / "one", "--jobs", "1"});
  ASSERT_EQ(one.exitCode, 0) << one.err;
  ProcessResult six = capture({"--fps", "2", "--at", times, "--png", dir / "six", "--jobs", "6"});
  ASSERT_EQ(six.exitCode, 0) << six.err;

  std::set<std::string> names = filesIn(dir / "full");
  ASSERT_EQ(names.size(), count);
  EXPECT_EQ(filesIn(dir / "one"), names);
  EXPECT_EQ(filesIn(dir / "six"), names);
  std::string previous;
  for (const std::string& name : names) {
    std::string reference = readFile(dir / ("full/" + name));
    EXPECT_TRUE(readFile(dir / ("one/" + name)) == reference) << name << " differs after a seek in one process";
    EXPECT_TRUE(readFile(dir / ("six/" + name)) == reference) << name << " differs after a job's seek";
    EXPECT_NE(reference, previous) << name;
    previous = reference;
  }
  // Not black or empty: the comparison means something.
  Picture spheres = readPicture(dir / "full/still-051.500.png");
  ASSERT_EQ(spheres.width, 1024);
  EXPECT_GT(spheres.meanLevel(0, 110, 1024, 660), 10.0);
}

TEST(ParallelCapture, JobsWriteTheSerialFramesVideoAndMusic) {
  // 2 s from 1 s in at 5 fps in one process and in three: particles,
  // shakers and the final pass's grain all move, so equal files mean equal
  // frames, not a still picture.
  TempDir dir("parallel");
  for (const char* jobs : {"1", "3"}) {
    std::string run = std::string("j") + jobs;
    ProcessResult r = capture({"--fps", "5", "--from", "1", "--to", "3", "--png", dir / run, "--video",
                               dir / (run + ".mkv"), "--jobs", jobs});
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }
  std::set<std::string> names = filesIn(dir / "j1");
  ASSERT_EQ(names.size(), 10u);
  EXPECT_EQ(*names.begin(), "frame-000005.png");  // frames 0 to 4 are advanced, not written
  EXPECT_EQ(*names.rbegin(), "frame-000014.png");
  EXPECT_EQ(filesIn(dir / "j3"), names);
  for (const std::string& name : names)
    EXPECT_TRUE(readFile(dir / ("j1/" + name)) == readFile(dir / ("j3/" + name))) << name;
  EXPECT_NE(readFile(dir / "j1/frame-000005.png"), readFile(dir / "j1/frame-000014.png"));
  // Nothing of the jobs' parts is left beside the video.
  for (const std::string& name : filesIn(dir.path())) EXPECT_EQ(name.find(".afterglow-capture"), std::string::npos) << name;

  // The lossless videos decode to exactly the pictures of the PNG files.
  std::string serial = ffmpegDecode(dir / "j1.mkv", {"-map", "0:v", "-f", "rawvideo", "-pix_fmt", "rgb24"});
  ASSERT_EQ(serial.size(), 10 * FrameBytes);
  EXPECT_TRUE(ffmpegDecode(dir / "j3.mkv", {"-map", "0:v", "-f", "rawvideo", "-pix_fmt", "rgb24"}) == serial);
  int k = 0;
  for (const std::string& name : names) {
    Picture p = readPicture(dir / ("j1/" + name));
    ASSERT_EQ(p.rgb.size(), FrameBytes) << name;
    EXPECT_TRUE(serial.compare(k++ * FrameBytes, FrameBytes, reinterpret_cast<const char*>(p.rgb.data()),
                               FrameBytes) == 0)
        << name;
  }
  // The music muxed once over the whole span, sample for sample the serial
  // capture's.
  std::string music = ffmpegDecode(dir / "j1.mkv", {"-map", "0:a", "-f", "s16le"});
  EXPECT_EQ(music.size(), 2u * 2 * 2 * 44100);
  EXPECT_TRUE(ffmpegDecode(dir / "j3.mkv", {"-map", "0:a", "-f", "s16le"}) == music);
  // Sample 0 of the file is demo time 1 s of the music as the demo decodes it.
  std::string why;
  std::unique_ptr<Sound> sound(Sound::decode(BUILD_DIR "/data/music.mp3", &why));
  ASSERT_TRUE(sound) << why;
  EXPECT_TRUE(music == std::string(reinterpret_cast<const char*>(sound->samples.data() + 2 * 44100), music.size()));
}

TEST(ParallelCapture, AParallelMp4HasExactlyItsFramesAtContinuousTimes) {
  TempDir dir("mp4");
  std::string video = dir / "show.mp4";
  // Six parts at 7 fps: where the parts meet, the container's rounded
  // lengths would put the next part a few ticks late.
  ProcessResult r = capture({"--fps", "7", "--from", "10", "--to", "14", "--video", video, "--jobs", "6"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ffprobe(video, "v:0", "stream=nb_read_frames"), "28");
  EXPECT_NEAR(std::stod(ffprobe(video, "v:0", "stream=duration")), 4.0, 1e-6);
  EXPECT_EQ(ffprobe(video, "a:0", "stream=codec_name"), "aac");
  EXPECT_NEAR(std::stod(ffprobe(video, "a:0", "stream=duration")), 4.0, 0.05);
  // Presentation times of all 28 frames, in order: k / 7 s, no gap, no repeat
  // where the parts meet.
  std::istringstream times(ffprobe(video, "v:0", "frame=pts_time"));
  std::vector<double> pts;
  for (std::string line; std::getline(times, line);)
    if (!line.empty()) pts.push_back(std::stod(line));
  std::sort(pts.begin(), pts.end());
  ASSERT_EQ(pts.size(), 28u);
  for (size_t i = 0; i < pts.size(); ++i) EXPECT_NEAR(pts[i], i / 7.0, 1e-6) << i;
}

TEST(ParallelCapture, TheSpheresFlashOnTheMusicsBarsInTheJoinedFile) {
  // The way a viewer judges it: one parallel capture of the pulsing spheres,
  // the flashes found from the picture's brightness, the accents from the
  // music's loudness, both from the one file; every flash must start within
  // one frame of a jump in the sound.
  TempDir dir("sync");
  const double fps = 10;
  std::string video = dir / "spheres.mkv";
  ProcessResult r = capture({"--fps", "10", "--from", "51.5", "--to", "59.5", "--video", video, "--jobs", "3"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::string frames = ffmpegDecode(video, {"-map", "0:v", "-f", "rawvideo", "-pix_fmt", "gray"});
  const size_t pixels = 1024 * 768;
  ASSERT_EQ(frames.size(), 80 * pixels);
  std::vector<double> level(80);
  for (size_t f = 0; f < 80; ++f) {
    double sum = 0;
    for (size_t i = f * pixels + 110 * 1024; i < f * pixels + 480 * 1024; ++i)
      sum += static_cast<uint8_t>(frames[i]);
    level[f] = sum / (370 * 1024);
  }
  std::string pcm = ffmpegDecode(video, {"-map", "0:a", "-ac", "1", "-f", "s16le"});
  const size_t perFrame = static_cast<size_t>(44100 / fps);
  ASSERT_EQ(pcm.size(), 80 * perFrame * 2);
  const int16_t* s = reinterpret_cast<const int16_t*>(pcm.data());
  std::vector<double> loud(80);
  for (size_t f = 0; f < 80; ++f) {
    double sum = 0;
    for (size_t i = f * perFrame; i < (f + 1) * perFrame; ++i) sum += static_cast<double>(s[i]) * s[i];
    loud[f] = std::sqrt(sum / perFrame);
  }
  std::vector<size_t> flashes;
  for (size_t f = 1; f < 80; ++f)
    if (level[f] > level[f - 1] + 40) flashes.push_back(f);
  // 53.06, 54.9, 56.75 and 58.6 s: one flash a bar (from 51.5 s on, clear
  // of the fade to white that ends at 51.07 s and the first flash).
  ASSERT_EQ(flashes.size(), 4u) << "flash frames not found";
  for (size_t k = 1; k < flashes.size(); ++k) EXPECT_NEAR((flashes[k] - flashes[k - 1]) / fps, 1.846, 0.11);
  for (size_t f : flashes) {
    // The strongest rise of loudness within a beat around the flash.
    size_t best = f;
    double rise = -1e9;
    for (size_t g = f > 3 ? f - 3 : 1; g <= std::min<size_t>(f + 3, 79); ++g)
      if (loud[g] - loud[g - 1] > rise) rise = loud[g] - loud[g - 1], best = g;
    EXPECT_LE(best > f ? best - f : f - best, 1u) << "flash at frame " << f << ", sound rises most at " << best;
    EXPECT_GT(rise, 0.0);
  }
}

TEST(ParallelCapture, SizedFramesAreTheDrawnPictureScaledBetweenBarsInPngAndVideoAlike) {
  // Two frames of the spheres at the show's size, at 16:9 (bars above and
  // below) by two jobs into PNG and FFV1, and at 21:9 (bars at the sides).
  TempDir dir("size");
  const std::vector<std::string> span = {"--fps", "5", "--from", "52", "--to", "52.4"};
  auto run = [&](std::vector<std::string> more) {
    std::vector<std::string> options = span;
    options.insert(options.end(), more.begin(), more.end());
    ProcessResult r = capture(options);
    EXPECT_EQ(r.exitCode, 0) << r.err;
  };
  run({"--png", dir / "show", "--jobs", "1"});
  run({"--size", "1920x1080", "--png", dir / "hd", "--video", dir / "hd.mkv", "--jobs", "2"});
  run({"--size", "2560x1080", "--png", dir / "wide", "--jobs", "1"});
  struct Sized {
    std::string folder;
    int width, height;
  };
  for (const Sized& s : {Sized{"hd", 1920, 1080}, Sized{"wide", 2560, 1080}}) {
    ASSERT_EQ(filesIn(dir / s.folder), filesIn(dir / "show")) << s.folder;
    FrameScaler scaler(s.width, s.height);
    for (const std::string& name : filesIn(dir / "show")) {
      Picture drawn = readPicture(dir / ("show/" + name));
      Picture sized = readPicture(dir / (s.folder + "/" + name));
      ASSERT_EQ(sized.width, s.width) << s.folder << "/" << name;
      ASSERT_EQ(sized.height, s.height) << s.folder << "/" << name;
      EXPECT_TRUE(sized.rgb == scaler.scale(drawn.rgb)) << s.folder << "/" << name << " is not the drawn frame scaled";
      // The bars are black and the picture reaches them: the sky is no
      // darker at the picture's edge than a little inside.
      const PictureBox b = scaler.box();
      EXPECT_EQ(b.x > 0 ? sized.maxLevel(0, 0, b.x, s.height) : sized.maxLevel(0, 0, s.width, b.y), 0) << s.folder;
      EXPECT_GT(sized.meanLevel(b.x, b.y, b.x + b.width, b.y + 2), 0.6 * sized.meanLevel(b.x, b.y + 20, b.x + b.width, b.y + 22))
          << s.folder;
    }
  }
  // The video holds the sized PNG frames exactly.
  std::string video = ffmpegDecode(dir / "hd.mkv", {"-map", "0:v", "-f", "rawvideo", "-pix_fmt", "rgb24"});
  std::string frames;
  for (const std::string& name : filesIn(dir / "hd")) {
    Picture p = readPicture(dir / ("hd/" + name));
    frames.append(p.rgb.begin(), p.rgb.end());
  }
  EXPECT_EQ(frames.size(), 2u * 1920 * 1080 * 3);
  EXPECT_TRUE(video == frames);
}

TEST(ParallelCapture, TheContactSheetHoldsTheShowInLabelledStills) {
  TempDir dir("sheet");
  std::string sheet = dir / "show.png";
  ProcessResult r = capture({"--fps", "2", "--sheet", sheet, "--every", "30", "--jobs", "3"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  Picture p = readPicture(sheet);
  // 0, 30, ..., 150 s: six stills in five columns, two rows.
  ASSERT_EQ(p.width, 8 + 5 * 264);
  ASSERT_EQ(p.height, 8 + 2 * (142 + 22 + 8));
  // The still at 30 s (the corridor) is no empty tile.
  EXPECT_GT(p.meanLevel(8 + 264, 8, 8 + 264 + 256, 8 + 142), 5.0);
  // Labels: white glyph pixels under the tiles.
  EXPECT_GT(p.countAtLeast(8, 8 + 142, 8 + 256, 8 + 142 + 22, 250), 50);
  for (const std::string& name : filesIn(dir.path())) EXPECT_EQ(name, "show.png");
}

}  // namespace

// The sound of a captured video is the demo's own decode of the music, the
// samples the live show plays: the FLAC track of a lossless capture is that
// PCM sample for sample from the first written frame's moment, whether one
// process writes it or the join of several; the music is read once, at
// start, so moving or rebuilding it while the frames render changes
// nothing; and a file damaged part-way is silent from the damage on, as in
// the show, where ffmpeg's own decoder would resync and play on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "audio/Sound.h"
#include "tests/e2e/E2E.h"
#include "tests/support/Ffmpeg.h"
#include "tests/support/TempDir.h"

namespace {

// The decoded music from demo time `from` for `seconds`, silence past its
// end, as s16le bytes.
std::string demoPcm(const Sound& sound, double from, double seconds) {
  const size_t first = static_cast<size_t>(std::lround(from * MusicRate)) * MusicChannels;
  const size_t count = static_cast<size_t>(std::lround(seconds * MusicRate)) * MusicChannels;
  std::vector<int16_t> pcm(count, 0);
  for (size_t i = 0; i < count && first + i < sound.samples.size(); ++i) pcm[i] = sound.samples[first + i];
  return std::string(reinterpret_cast<const char*>(pcm.data()), pcm.size() * sizeof(int16_t));
}

// The demo time of frame n of the 5 fps grid as the clock sums it, in single
// precision, 200 ms a step: after a few hundred steps it is no longer the
// whole second it is near, and the track starts where the clock says.
double momentOfFrameAt5Fps(int n) {
  float time = 0.0f;
  for (int i = 0; i < n; ++i) time = time + 200.0f * 0.001f;
  return time;
}

std::unique_ptr<Sound> decode(const std::string& path) {
  std::string why;
  std::unique_ptr<Sound> sound(Sound::decode(path, &why));
  EXPECT_TRUE(sound) << why;
  return sound;
}

TEST(CaptureMusic, TheTrackIsTheDecodersPcmReadOnceAtStartAlthoughTheFileIsRebuiltMeanwhile) {
  for (const char* jobs : {"1", "2"}) {
    TempDir dir("music");
    copyDataFolder(dir.path());
    const std::string mp3 = dir / "data/music.mp3";
    std::unique_ptr<Sound> original = decode(mp3);
    ASSERT_TRUE(original);
    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    // 1 s to 4 s at 5 fps: frame 5, at exactly 1 s, is the first written.
    Child child({DEMO_CAPTURE_EXE, "--fps", "5", "--from", "1", "--to", "4", "--video", dir / "show.mkv", "--jobs", jobs},
                {display.env()}, dir.path());
    // Frames are being written: the start-up is over. The music is moved
    // away and a different file built in its place.
    ASSERT_TRUE(child.waitForStderr("frames", 120)) << child.err();
    std::filesystem::rename(mp3, dir / "moved.mp3");
    {
      std::ofstream rebuilt(mp3, std::ios::binary);
      rebuilt << readFile(BUILD_DIR "/data/sprite1.BMP");
    }
    EXPECT_EQ(child.err().find("wrote"), std::string::npos) << jobs << " jobs: finished before the music was moved";
    ProcessResult r = child.finish(300);
    ASSERT_EQ(r.exitCode, 0) << jobs << " jobs\n" << r.err;
    EXPECT_NE(r.err.find("wrote 15 frames to"), std::string::npos) << r.err;
    EXPECT_EQ(ffprobe(dir / "show.mkv", "a:0", "stream=codec_name,sample_rate,channels"), "flac\n44100\n2");
    const std::string track = ffmpegDecode(dir / "show.mkv", {"-map", "0:a", "-f", "s16le"});
    EXPECT_EQ(track.size(), 3u * 44100 * 4) << jobs << " jobs";
    EXPECT_TRUE(track == demoPcm(*original, 1.0, 3.0)) << jobs << " jobs: not the decoder's samples from 1 s";
    // Not silence that happens to match: the music plays there.
    EXPECT_GT(std::count(track.begin(), track.end(), '\0'), 0);
    EXPECT_LT(std::count(track.begin(), track.end(), '\0'), static_cast<long>(track.size() / 10));
  }
}

TEST(CaptureMusic, MusicDamagedPartWayIsSilentInTheVideoFromTheDamageOnAsInTheShow) {
  TempDir dir("damaged");
  copyDataFolder(dir.path());
  const std::string mp3 = dir / "data/music.mp3";
  {
    // Random bytes over a stretch a third of the way in.
    std::fstream f(mp3, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(std::filesystem::file_size(mp3) / 3));
    uint32_t x = 7;
    for (int i = 0; i < 20000; ++i) {
      x = x * 1664525u + 1013904223u;
      f.put(static_cast<char>(x >> 24));
    }
  }
  std::unique_ptr<Sound> damaged = decode(mp3);
  ASSERT_TRUE(damaged);
  ASSERT_FALSE(damaged->cutShort.empty());
  const double cut = static_cast<double>(damaged->frames()) / MusicRate;
  // Two seconds either side of the damage, on whole seconds of the 5 fps grid.
  const double from = std::floor(cut) - 2;
  char span[2][16];
  snprintf(span[0], sizeof span[0], "%g", from);
  snprintf(span[1], sizeof span[1], "%g", from + 4);
  PrivateDisplay display;
  ASSERT_TRUE(display.ok());
  ProcessResult r = runProcess({DEMO_CAPTURE_EXE, "--quiet", "--fps", "5", "--from", span[0], "--to", span[1],
                                "--video", dir / "show.mkv", "--jobs", "1"},
                               {display.env()}, dir.path(), 300);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("afterglow-capture: \"data/music.mp3\" fails to decode at "), std::string::npos) << r.err;
  const std::string track = ffmpegDecode(dir / "show.mkv", {"-map", "0:a", "-f", "s16le"});
  ASSERT_EQ(track.size(), 4u * 44100 * 4);
  const double moment = momentOfFrameAt5Fps(static_cast<int>(from * 5));
  EXPECT_TRUE(track == demoPcm(*damaged, moment, 4.0)) << "not what the demo plays from " << moment << " s";
  // From the damage on, nothing; ffmpeg's own decode plays on past it.
  const size_t silentFrom = static_cast<size_t>(std::lround((cut - moment) * MusicRate)) * 4;
  EXPECT_EQ(track.find_first_not_of('\0', silentFrom), std::string::npos);
  const std::string theirs = ffmpegDecode(mp3, {"-ss", span[0], "-t", "4", "-f", "s16le"});
  ASSERT_GT(theirs.size(), silentFrom + 44100 * 4);
  EXPECT_NE(theirs.find_first_not_of('\0', silentFrom + 44100 * 4), std::string::npos);
}

}  // namespace

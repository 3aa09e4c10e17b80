// The sound back-end end to end on SDL's disk audio driver: what reaches the
// "device" file is the decoded PCM from sample 0, bad input leaves the show
// silent with one line saying why, and the channel's rate and end behave.
#include "audio/SoundSystem.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "audio/Channel.h"
#include "audio/Sound.h"
#include "tests/audio/TestMp3.h"

namespace {

const size_t BufferBytes = AudioBufferFrames * 4;

int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

class DiskAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = makeTempDir();
    deviceFile = dir + "/device.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", deviceFile.c_str(), 1);
    // One buffer's length in whole ms: about real time. The default 150 ms
    // would play at 0.15x, and 0 spins, writing silence as fast as it can.
    setenv("SDL_DISKAUDIODELAY", "23", 1);
  }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    removeTempDir(dir);
  }

  // Plays until the channel has run past the end (or 10 s pass).
  static void waitForEnd(SoundSystem& system, Channel* channel) {
    for (int i = 0; i < 1000 && !channel->finished(); ++i) SDL_Delay(10);
    ASSERT_TRUE(channel->finished());
    SDL_Delay(60);  // the last buffer reaches the file
    system.update();
  }

  std::string dir;
  std::string deviceFile;
};

TEST_F(DiskAudio, DeviceReceivesTheDecodedPcmFromSampleZero) {
  writeMp3(dir + "/music.mp3", chirpPcm(30000));
  std::string pcmBytes;
  {
    SoundSystem system;
    ASSERT_TRUE(system.init());
    std::unique_ptr<Sound> sound(system.createSound(dir + "/music.mp3"));
    ASSERT_TRUE(sound);
    pcmBytes.assign(reinterpret_cast<const char*>(sound->samples.data()), sound->samples.size() * 2);
    Channel* channel = system.playSound(sound.get());
    ASSERT_TRUE(channel);
    waitForEnd(system, channel);
  }  // closes the device: the file is complete
  const std::string written = readFile(deviceFile);

  // Silence while paused, then the music from its first byte, then silence:
  // playback starts on a buffer boundary with nothing skipped or repeated.
  const size_t firstSound = written.find_first_not_of('\0');
  const size_t firstPcm = pcmBytes.find_first_not_of('\0');
  ASSERT_NE(firstSound, std::string::npos) << "nothing but silence reached the device";
  ASSERT_GE(firstSound, firstPcm);
  const size_t start = firstSound - firstPcm;
  EXPECT_EQ(start % BufferBytes, 0u) << "music did not start on a buffer boundary";
  ASSERT_GE(written.size(), start + pcmBytes.size());
  EXPECT_TRUE(written.compare(start, pcmBytes.size(), pcmBytes) == 0) << "device bytes differ from the decoded PCM";
  EXPECT_EQ(written.find_first_not_of('\0', start + pcmBytes.size()), std::string::npos);
}

TEST_F(DiskAudio, BadMusicFilesLeaveTheShowSilentWithOneLine) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "definitely not an mp3 ";
  writeFile(dir + "/empty.mp3", "");
  writeFile(dir + "/corrupt.mp3", text);
  const char* files[] = {"missing.mp3", "empty.mp3", "corrupt.mp3"};
  for (const char* file : files) {
    SoundSystem system;
    ASSERT_TRUE(system.init());
    ::testing::internal::CaptureStderr();
    Sound* sound = system.createSound(dir + "/" + file);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(sound) << file;
    EXPECT_EQ(lineCount(err), 1) << file << ": " << err;
    EXPECT_EQ(err.rfind("Music off", 0), 0u) << file << ": " << err;
    EXPECT_NE(err.find(file), std::string::npos) << err;
    // The rest of the calls go on quietly.
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(system.playSound(sound));
    system.update();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  }
}

TEST(NoAudioDevice, InitSaysTheMusicIsOffAndEverythingElseIsQuiet) {
  // SDL 1.2 has no fallback driver: an unusable one means no device at all.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SoundSystem system;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(system.init());
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(lineCount(err), 1) << err;
  // The engine's own words, naming the driver: SDL 1.2 and sdl12-compat word
  // their part differently.
  EXPECT_EQ(err.rfind("Music off, the show runs silently: with SDL_AUDIODRIVER=no-such-driver, ", 0), 0u) << err;

  ::testing::internal::CaptureStderr();
  Sound* sound = system.createSound("data/music.mp3");
  EXPECT_FALSE(sound);
  EXPECT_FALSE(system.playSound(sound));
  system.update();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(system.deviceOpen());
  unsetenv("SDL_AUDIODRIVER");
}

// Channel::mix on its own, as the callback calls it.
class ChannelMix : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 1000; ++i) {
      sound.samples.push_back(static_cast<int16_t>(i));
      sound.samples.push_back(static_cast<int16_t>(-i));
    }
  }
  std::vector<int16_t> pull(Channel& channel, int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 777);
    channel.mix(out.data(), frames);
    return out;
  }
  Sound sound;
};

TEST_F(ChannelMix, NaturalRateCopiesExactlyAcrossBuffersThenSilence) {
  Channel channel(&sound);
  std::vector<int16_t> got;
  for (int i = 0; i < 4; ++i) {
    std::vector<int16_t> part = pull(channel, 300);
    got.insert(got.end(), part.begin(), part.end());
  }
  ASSERT_EQ(got.size(), 2400u);
  EXPECT_TRUE(std::equal(sound.samples.begin(), sound.samples.end(), got.begin()));
  EXPECT_TRUE(std::all_of(got.begin() + 2000, got.end(), [](int16_t s) { return s == 0; }));
  EXPECT_TRUE(channel.finished());
}

TEST_F(ChannelMix, FrequencyChangesTheRate) {
  struct Case {
    float hz;
    int frame;       // output frame looked at
    int16_t expect;  // left sample there (the ramp's own index)
  };
  const Case cases[] = {
      {88200.0f, 100, 200},  // double speed
      {22050.0f, 101, 50},   // half speed: between frames 50 and 51
      {44100.0f, 123, 123},
  };
  for (const Case& c : cases) {
    Channel channel(&sound);
    channel.setFrequency(c.hz);
    std::vector<int16_t> out = pull(channel, 200);
    EXPECT_EQ(out[2 * c.frame], c.expect) << c.hz;
    EXPECT_EQ(out[2 * c.frame + 1], -c.expect) << c.hz;
  }
  Channel held(&sound);
  held.setFrequency(0.0f);
  std::vector<int16_t> out = pull(held, 50);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t s) { return s == 0; }));
  EXPECT_FALSE(held.finished());
}

TEST_F(ChannelMix, SeekPlaysFromThatFrameAndANegativeOneSilenceFirst) {
  struct Case {
    int64_t seek;
    float hz;
    int frame;       // output frame looked at
    int16_t expect;  // left sample there
  };
  const Case cases[] = {
      {600, 44100.0f, 0, 600},
      {600, 44100.0f, 399, 999},
      {-150, 44100.0f, 149, 0},  // still the silence before sample 0
      {-150, 44100.0f, 150, 0},  // sample 0 itself (whose value is 0) ...
      {-150, 44100.0f, 151, 1},  // ... and the one after, at its exact frame
      {-150, 88200.0f, 75, 0},   // the silence goes at the playback rate too
      {-150, 88200.0f, 76, 2},
  };
  for (const Case& c : cases) {
    Channel channel(&sound);
    channel.setFrequency(c.hz);
    channel.seek(c.seek);
    std::vector<int16_t> out = pull(channel, 400);
    EXPECT_EQ(out[2 * c.frame], c.expect) << c.seek << " at " << c.hz << " Hz, frame " << c.frame;
    EXPECT_EQ(out[2 * c.frame + 1], -c.expect) << c.seek << " at " << c.hz << " Hz, frame " << c.frame;
  }
  // Across buffers the exact copy holds, and a seek past the end is silence.
  Channel channel(&sound);
  channel.seek(-7);
  std::vector<int16_t> a = pull(channel, 5), b = pull(channel, 5);
  EXPECT_EQ(a[8], 0);
  EXPECT_EQ(b[2 * 4], 2);
  channel.seek(1000);
  EXPECT_TRUE(channel.finished());
  channel.seek(10);
  EXPECT_FALSE(channel.finished());
  EXPECT_EQ(pull(channel, 1)[0], 10);
}

}  // namespace

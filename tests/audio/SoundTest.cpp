// Decoding: gapless, sample-exact against what the encoder was given, and
// every kind of bad file refused with a reason.
#include "audio/Sound.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <memory>

#include "tests/audio/TestMp3.h"

namespace {

// The lag (decoded sample i matches original sample i - lag) with the best
// correlation, searched over +-maxLag frames on the left channel.
int bestLag(const std::vector<int16_t>& original, const std::vector<int16_t>& decoded, int maxLag) {
  const int frames = static_cast<int>(std::min(original.size(), decoded.size()) / 2);
  int best = 0;
  double bestScore = -1e300;
  for (int lag = -maxLag; lag <= maxLag; ++lag) {
    double score = 0;
    for (int i = maxLag; i < frames - maxLag; ++i) score += double(original[2 * i]) * decoded[2 * (i + lag)];
    if (score > bestScore) {
      bestScore = score;
      best = lag;
    }
  }
  return best;
}

double snrDb(const std::vector<int16_t>& original, const std::vector<int16_t>& decoded) {
  double signal = 0, noise = 0;
  for (size_t i = 0; i < original.size(); ++i) {
    signal += double(original[i]) * original[i];
    noise += (double(original[i]) - decoded[i]) * (double(original[i]) - decoded[i]);
  }
  return 10 * std::log10(signal / noise);
}

class SoundDecode : public ::testing::Test {
 protected:
  void TearDown() override { removeTempDir(dir); }
  std::string dir = makeTempDir();
};

TEST_F(SoundDecode, TaggedFileDecodesSampleExactFromSampleZero) {
  const std::vector<int16_t> pcm = chirpPcm(22050);
  writeMp3(dir + "/tagged.mp3", pcm);
  std::string why;
  std::unique_ptr<Sound> sound(Sound::decode(dir + "/tagged.mp3", &why));
  ASSERT_TRUE(sound) << why;
  // Delay and padding both trimmed: exactly the frames given, at lag 0.
  EXPECT_EQ(sound->frames(), 22050u);
  EXPECT_EQ(bestLag(pcm, sound->samples, 3000), 0);
  EXPECT_GT(snrDb(pcm, sound->samples), 20.0);
  EXPECT_FALSE(sound->truncated);
  EXPECT_EQ(sound->cutShort, "");
}

TEST_F(SoundDecode, UntaggedFileShowsWhyTheTagMatters) {
  // The fixture's own check: without the tag the decoder cannot know the
  // encoder delay, so the same chirp comes out late. If this ever reads 0 the
  // test above proves nothing.
  const std::vector<int16_t> pcm = chirpPcm(22050);
  writeMp3(dir + "/untagged.mp3", pcm, false);
  std::string why;
  std::unique_ptr<Sound> sound(Sound::decode(dir + "/untagged.mp3", &why));
  ASSERT_TRUE(sound) << why;
  EXPECT_GT(bestLag(pcm, sound->samples, 3000), 1000);
}

TEST_F(SoundDecode, BadFilesAreRefusedWithTheirReason) {
  std::string garbage;
  for (int i = 0; i < 20000; ++i) garbage += "this is not MPEG audio at all. ";
  std::string noise;
  uint32_t x = 12345;
  for (int i = 0; i < 200000; ++i) {
    x = x * 1664525u + 1013904223u;
    noise += static_cast<char>(x >> 24);
  }
  writeFile(dir + "/empty.mp3", "");
  writeFile(dir + "/text.mp3", garbage);
  writeFile(dir + "/zeros.mp3", std::string(100000, '\0'));
  writeFile(dir + "/noise.mp3", noise);

  struct Case {
    const char* file;
    const char* reason;
  };
  const Case cases[] = {
      {"missing.mp3", "cannot open"},
      {"empty.mp3", "not MPEG audio"},
      {"text.mp3", "not MPEG audio"},
      {"zeros.mp3", "not MPEG audio"},
      {"noise.mp3", ""},
  };
  for (const Case& c : cases) {
    std::string why;
    std::unique_ptr<Sound> sound(Sound::decode(dir + "/" + c.file, &why));
    EXPECT_FALSE(sound) << c.file << " decoded to " << (sound ? sound->frames() : 0) << " frames";
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.file << ": " << why;
    EXPECT_NE(why.find(c.file), std::string::npos) << c.file << ": the reason names the file: " << why;
  }
}

TEST_F(SoundDecode, DamageAndACutEndTheMusicAtTheSamePlace) {
  // Three seconds, hurt a third of the way in: cut off there, or 4 KB of
  // junk written over it (more than the decoder resyncs across). Both keep
  // the good part sample-exact at its own time and stop there, saying why.
  const std::vector<int16_t> pcm = chirpPcm(3 * 44100);
  writeMp3(dir + "/whole.mp3", pcm);
  const std::string whole = readFile(dir + "/whole.mp3");
  const size_t third = whole.size() / 3;
  std::string damaged = whole;
  uint32_t x = 99;
  for (size_t i = third; i < third + 4096; ++i) {
    x = x * 1664525u + 1013904223u;
    damaged[i] = static_cast<char>(x >> 24);
  }
  writeFile(dir + "/cut.mp3", whole.substr(0, third));
  writeFile(dir + "/damaged.mp3", damaged);

  struct Case {
    const char* file;
    const char* says;
  };
  const Case cases[] = {{"cut.mp3", "ends at 1.0 s of its 3.0 s (the file is cut short)"},
                        {"damaged.mp3", "fails to decode at 1.0 s ("}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string why;
    std::unique_ptr<Sound> sound(Sound::decode(dir + "/" + c.file, &why));
    ASSERT_TRUE(sound) << why;
    EXPECT_EQ(sound->cutShort.rfind(c.says, 0), 0u) << sound->cutShort;
    // Stops within two MP3 frames of the damage, never after it.
    EXPECT_NEAR(double(sound->frames()), 44100.0, 2 * 1152.0);
    ASSERT_GT(sound->samples.size(), 2 * 35280u);
    std::vector<int16_t> head(pcm.begin(), pcm.begin() + sound->samples.size());
    EXPECT_EQ(bestLag(head, sound->samples, 1000), 0);
    // The last frames before the damage may carry some of it.
    const size_t good = 2 * 35280;  // 0.8 s
    EXPECT_GT(snrDb(std::vector<int16_t>(pcm.begin(), pcm.begin() + good),
                    std::vector<int16_t>(sound->samples.begin(), sound->samples.begin() + good)),
              20.0);
  }
}

TEST_F(SoundDecode, OnlyARegularFileIsOpened) {
  // A FIFO would block the decoder's open() for ever: no writer comes.
  ASSERT_EQ(mkfifo((dir + "/fifo.mp3").c_str(), 0644), 0);
  ASSERT_EQ(mkdir((dir + "/folder.mp3").c_str(), 0755), 0);
  const std::pair<const char*, const char*> cases[] = {{"fifo.mp3", "is a FIFO, not a regular file"},
                                                       {"folder.mp3", "is a directory, not a file"},
                                                       {"missing.mp3", "No such file or directory"}};
  for (const auto& c : cases) {
    std::string why;
    std::unique_ptr<Sound> sound(Sound::decode(dir + "/" + c.first, &why));
    EXPECT_FALSE(sound);
    EXPECT_EQ(why, "cannot open \"" + dir + "/" + c.first + "\": " + c.second + " (put the MP3 file there)");
  }
}

TEST_F(SoundDecode, OtherRatesComeOutAtFortyFourKilohertzAndMonoIsWidened) {
  // The output rate is fixed; a 48 kHz file is resampled by the decoder, so
  // it keeps its length in seconds instead of playing 9% slow.
  const std::vector<int16_t> stereo = chirpPcm(12000);
  writeMp3(dir + "/48k.mp3", stereo, true, 48000, 2);
  std::string why;
  std::unique_ptr<Sound> resampled(Sound::decode(dir + "/48k.mp3", &why));
  ASSERT_TRUE(resampled) << why;
  EXPECT_NEAR(double(resampled->frames()), 12000.0 * 44100 / 48000, 4.0);
  EXPECT_EQ(resampled->cutShort, "");

  std::vector<int16_t> mono(12000);
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = stereo[2 * i];
  writeMp3(dir + "/mono.mp3", mono, true, 44100, 1);
  std::unique_ptr<Sound> wide(Sound::decode(dir + "/mono.mp3", &why));
  ASSERT_TRUE(wide) << why;
  EXPECT_EQ(wide->frames(), 12000u);
  EXPECT_EQ(wide->cutShort, "");
  bool same = true;
  for (size_t i = 0; i < wide->frames(); ++i) same = same && wide->samples[2 * i] == wide->samples[2 * i + 1];
  EXPECT_TRUE(same);
}

}  // namespace

// Checks the generated soundtrack as a player gets it: data/music.mp3
// decoded gaplessly with mpg123, then measured against the beat grid, the
// loudness and peak limits, the fade-out and the cue sheet's accents. It does
// not listen for taste; it catches a file that drifts, clips or is cut.
#include <gtest/gtest.h>
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tools/music/SongTiming.h"

namespace {

const char* const kMusic = "data/music.mp3";

struct Pcm {
  long rate = 0;
  int channels = 0;
  std::vector<float> left, right;
  size_t frames() const { return left.size(); }
};

Pcm decodeGapless(const std::string& path) {
  Pcm pcm;
  int err = MPG123_OK;
  mpg123_handle* mh = mpg123_new(nullptr, &err);
  if (!mh) return pcm;
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
  mpg123_format_none(mh);
  mpg123_format(mh, song::SampleRate, MPG123_STEREO, MPG123_ENC_FLOAT_32);
  if (mpg123_open(mh, path.c_str()) == MPG123_OK) {
    int encoding = 0;
    mpg123_getformat(mh, &pcm.rate, &pcm.channels, &encoding);
    std::vector<float> buffer(16384);
    size_t bytes = 0;
    int status;
    do {
      status = mpg123_read(mh, reinterpret_cast<unsigned char*>(buffer.data()), buffer.size() * sizeof(float), &bytes);
      for (size_t i = 0; i + 1 < bytes / sizeof(float); i += 2) {
        pcm.left.push_back(buffer[i]);
        pcm.right.push_back(buffer[i + 1]);
      }
    } while (status == MPG123_OK || status == MPG123_NEW_FORMAT);
    mpg123_close(mh);
  }
  mpg123_delete(mh);
  return pcm;
}

std::vector<float> mono(const Pcm& pcm) {
  std::vector<float> out(pcm.frames());
  for (size_t n = 0; n < out.size(); ++n) out[n] = 0.5f * (pcm.left[n] + pcm.right[n]);
  return out;
}

// Second-order (RBJ, Q 0.707) low- or high-pass.
std::vector<float> filtered(const std::vector<float>& in, double hz, bool highPass) {
  double w = 2.0 * M_PI * hz / double(song::SampleRate), alpha = std::sin(w) / (2.0 * 0.7071), c = std::cos(w);
  double a0 = 1 + alpha, a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
  double b0 = (highPass ? (1 + c) / 2 : (1 - c) / 2) / a0, b1 = (highPass ? -(1 + c) : (1 - c)) / a0, b2 = b0;
  std::vector<float> out(in.size());
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (size_t n = 0; n < in.size(); ++n) {
    double x = in[n];
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    out[n] = float(y);
  }
  return out;
}

// Filtered forwards and then backwards: the phase shifts cancel, so an
// onset keeps its time instead of arriving a filter delay late.
std::vector<float> zeroPhase(const std::vector<float>& in, double hz, bool highPass) {
  std::vector<float> out = filtered(in, hz, highPass);
  std::reverse(out.begin(), out.end());
  out = filtered(out, hz, highPass);
  std::reverse(out.begin(), out.end());
  return out;
}

size_t frameAt(double seconds) { return size_t(std::llround(seconds * song::SampleRate)); }

double rms(const std::vector<float>& s, double from, double to) {
  size_t a = std::min(frameAt(from), s.size()), b = std::min(frameAt(to), s.size());
  double sum = 0;
  for (size_t n = a; n < b; ++n) sum += double(s[n]) * s[n];
  return b > a ? std::sqrt(sum / double(b - a)) : 0.0;
}

double dB(double linear) { return 20.0 * std::log10(std::max(linear, 1e-12)); }

class MusicTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pcm_ = new Pcm(decodeGapless(kMusic));
    std::vector<float> sum = mono(*pcm_);
    lowBand_ = new std::vector<float>(filtered(sum, 400.0, false));
    attackBand_ = new std::vector<float>(zeroPhase(zeroPhase(sum, 150.0, true), 300.0, false));
    highBand_ = new std::vector<float>(filtered(sum, 6000.0, true));
  }
  static void TearDownTestSuite() {
    delete pcm_;
    delete lowBand_;
    delete attackBand_;
    delete highBand_;
  }
  void SetUp() override { ASSERT_GT(pcm_->frames(), 0u) << kMusic << " did not decode; build the data target"; }

  // Seconds from the beat to where the attack band first reaches half its
  // peak near that beat: a kick starts at full level near 200 Hz and sweeps
  // down, and the bass is ducked under it. The search runs from 20 ms early to 60 ms late, so a file that
  // decodes late (no LAME tag: about 50 ms) shows as an offset, not a miss.
  static double onsetOffset(double beat) {
    const std::vector<float>& s = *attackBand_;
    const double t = song::beatToSeconds(beat);
    const size_t a = frameAt(t - 0.020), b = frameAt(t + 0.060);
    float peak = 0;
    for (size_t n = a; n < b; ++n) peak = std::max(peak, std::fabs(s[n]));
    for (size_t n = a; n < b; ++n)
      if (std::fabs(s[n]) >= 0.5f * peak) return double(n) / song::SampleRate - t;
    return 1.0;
  }

  static Pcm* pcm_;
  static std::vector<float>* lowBand_;     // below 400 Hz: kick and bass
  static std::vector<float>* attackBand_;  // 150-300 Hz: the kick's first cycles, above the bass fundamentals
  static std::vector<float>* highBand_;
};

Pcm* MusicTest::pcm_ = nullptr;
std::vector<float>* MusicTest::lowBand_ = nullptr;
std::vector<float>* MusicTest::attackBand_ = nullptr;
std::vector<float>* MusicTest::highBand_ = nullptr;

TEST_F(MusicTest, DecodesGaplesslyToTheRenderedLengthAt44100HzStereo) {
  EXPECT_EQ(pcm_->rate, song::SampleRate);
  EXPECT_EQ(pcm_->channels, 2);
  // Exactly the rendered samples: a missing LAME tag leaves the encoder
  // delay and padding in (well over a thousand extra frames).
  EXPECT_EQ(int64_t(pcm_->frames()), song::TotalSamples);
  EXPECT_GE(double(pcm_->frames()) / song::SampleRate, 180.0);
}

TEST_F(MusicTest, KickOnsetsSitWithinTwoMillisecondsOfTheBeatGrid) {
  struct Span {
    int from, to;
  };
  // Groove sections, from two beats after their impacts (whose sub boom
  // would mask the next kick's attack) to their last full beat.
  for (Span span : {Span{50, 105}, Span{113, 218}, Span{242, 302}, Span{338, 367}}) {
    double worst = 0;
    int worstBeat = -1;
    for (int beat = span.from; beat <= span.to; ++beat) {
      double offset = onsetOffset(beat);
      if (std::fabs(offset) > std::fabs(worst)) worst = offset, worstBeat = beat;
    }
    EXPECT_LE(std::fabs(worst), 0.002) << "beats " << span.from << "-" << span.to << ": kick on beat " << worstBeat
                                       << " is " << worst * 1000 << " ms off the grid";
  }
}

TEST_F(MusicTest, KickBandEnergyRisesOnTheBeatsExactlyWhereTheCueSheetHasDrums) {
  struct Section {
    const char* name;
    int from, to;
    bool drums;
  };
  const Section sections[] = {
      {"intro", 2, 42, false},        {"beat and bass in", 49, 66, true}, {"fuller groove", 69, 104, true},
      {"space section", 112, 174, true}, {"terrain", 177, 217, true},     {"breakdown", 221, 234, false},
      {"drop", 241, 301, true},        {"second breakdown", 305, 310, false}, {"last section", 337, 366, true},
      {"outro", 378, 386, false},
  };
  for (const Section& s : sections) {
    // Median over the section of the kick-band level just after each beat
    // against the level just before it.
    std::vector<double> rises;
    for (int beat = s.from; beat <= s.to; ++beat) {
      double t = song::beatToSeconds(beat);
      rises.push_back(dB(rms(*lowBand_, t, t + 0.05)) - dB(rms(*lowBand_, t - 0.05, t)));
    }
    std::nth_element(rises.begin(), rises.begin() + rises.size() / 2, rises.end());
    double median = rises[rises.size() / 2];
    if (s.drums)
      EXPECT_GT(median, 6.0) << s.name << ": no kick on the beats";
    else
      EXPECT_LT(median, 3.0) << s.name << ": the kick band pulses on the beat";
  }
}

TEST_F(MusicTest, EveryFlashFromBeat111HasACymbalAccent) {
  // The flashes fall on beats 111 + 4k; the next clap beat, two beats later,
  // has the same clap but no crash.
  for (int k = 0; k < 10; ++k) {
    double flash = song::beatToSeconds(111 + 4 * k), other = song::beatToSeconds(113 + 4 * k);
    double accent = dB(rms(*highBand_, flash, flash + 0.3)) - dB(rms(*highBand_, other, other + 0.3));
    EXPECT_GT(accent, 3.0) << "no accent on the flash at beat " << 111 + 4 * k;
  }
}

TEST_F(MusicTest, HasNoDcAndNoSamplePeakAboveMinusOneDbfs) {
  for (const std::vector<float>* channel : {&pcm_->left, &pcm_->right}) {
    double sum = 0;
    float peak = 0;
    for (float v : *channel) sum += v, peak = std::max(peak, std::fabs(v));
    EXPECT_LT(std::fabs(sum / double(channel->size())), 1e-3) << "DC offset";
    EXPECT_LE(dB(peak), -1.0);
    EXPECT_GT(dB(peak), -6.0) << "the master is far below full scale";
  }
}

TEST_F(MusicTest, FadesToSilenceBy180SecondsAfterALoudEnding) {
  const std::vector<float> sum = mono(*pcm_);
  EXPECT_GT(dB(rms(sum, 160.0, 168.0)), -20.0) << "the last section should still be playing";
  EXPECT_LT(dB(rms(sum, 179.5, 180.0)), -60.0);
  EXPECT_LT(dB(rms(sum, 180.0, 181.0)), -90.0);
}

TEST_F(MusicTest, TheDropIsLouderThanTheIntroAndTheBreakdowns) {
  const std::vector<float> sum = mono(*pcm_);
  auto level = [&](double fromBeat, double toBeat) {
    return dB(rms(sum, song::beatToSeconds(fromBeat), song::beatToSeconds(toBeat)));
  };
  double drop = level(240, 303);
  EXPECT_GT(drop, level(0, 44) + 3.0);
  EXPECT_GT(drop, level(219, 236) + 1.5);
  EXPECT_GT(drop, level(303, 336) + 1.5);
}

// ffmpeg's EBU R128 meter is the reference the limits are stated in.
TEST(MusicLoudness, IntegratedLoudnessIsMinus14LufsAndTruePeakAtMostMinus1Dbtp) {
  ProcessResult r = runProcess({"/usr/bin/ffmpeg", "-nostdin", "-hide_banner", "-nostats", "-i", kMusic, "-af",
                                "ebur128=peak=true", "-f", "null", "-"},
                               {}, "", 120.0);
  ASSERT_TRUE(r.exited && r.exitCode == 0) << r.err;
  size_t summary = r.err.find("Summary:");
  ASSERT_NE(summary, std::string::npos) << r.err;
  double integrated = 0, truePeak = 0;
  ASSERT_EQ(std::sscanf(r.err.c_str() + r.err.find("I:", summary), "I: %lf LUFS", &integrated), 1);
  ASSERT_EQ(std::sscanf(r.err.c_str() + r.err.find("Peak:", summary), "Peak: %lf dBFS", &truePeak), 1);
  EXPECT_NEAR(integrated, -14.0, 2.0);
  EXPECT_LE(truePeak, -1.0);
}

std::vector<char> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

TEST(MusicGenerator, WritesTheSameBytesOnEveryRun) {
  TempDir dir("music-determinism");
  std::string path = dir / "again.mp3";
  ProcessResult r = runProcess({std::string(BUILD_DIR) + "/tools/music/musicgen", path}, {}, "", 300.0);
  ASSERT_TRUE(r.exited && r.exitCode == 0) << r.err;
  std::vector<char> built = readBytes(kMusic), again = readBytes(path);
  ASSERT_GT(built.size(), 1000000u);
  EXPECT_TRUE(built == again) << "two runs of the generator differ (" << built.size() << " vs " << again.size()
                              << " bytes)";
}

TEST(MusicGenerator, FailsWithAOneLineReasonWhenItCannotWrite) {
  ProcessResult r = runProcess({std::string(BUILD_DIR) + "/tools/music/musicgen", "/nonexistent-dir/music.mp3"}, {},
                               "", 300.0);
  EXPECT_TRUE(r.exited);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find("/nonexistent-dir/music.mp3"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

}  // namespace

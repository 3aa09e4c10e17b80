// The music in the browser, through the browser build's own sound back-end
// (tests/web/probe/AudioProbe.cpp over audio/SoundSystemWeb.cpp and libmpg123
// built to WebAssembly) in Chromium.
// - What Web Audio is handed equals the desktop decode of the same file: the
//   same frame count, sample for sample within one step of 16 bits. The two
//   builds' synthesis differs (the desktop runs mpg123's x86-64 assembly, the
//   page its C code), which rounds a few samples the other way; a shifted,
//   truncated or non-gapless decode fails at once.
// - The tick source the picture's clock reads follows the audio clock less
//   the output latency: it stands still until the first sample is heard,
//   then runs with the music, on the wall clock while paused, and again from
//   the resumed sample once that is heard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "audio/Sound.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"
#include "tests/web/Browse.h"

namespace {

BrowseRun runCheck(const std::string& check, const std::string& uploadDir) {
  return browse(WEB_AUDIO_DIR, "audio.html?check=" + check,
                {"--click", "#start", "--wait",
                 "document.title == 'done' || document.title.startsWith('failed')", "--eval",
                 "JSON.stringify(window.result || null)", "--upload-dir", uploadDir, "--timeout", "120"});
}

TEST(WebSound, WhatWebAudioPlaysIsTheDesktopDecodeWithinOneStep) {
  std::string why;
  std::unique_ptr<Sound> desktop(Sound::decode("data/music.mp3", &why));
  ASSERT_TRUE(desktop) << why;

  TempDir uploads("web-sound");
  const BrowseRun run = runCheck("pcm", uploads.path());
  ASSERT_EQ(run.status, 0) << run.describe();
  ASSERT_EQ(run.title, "done") << run.describe();
  const nlohmann::json result = nlohmann::json::parse(run.evals[0].get<std::string>());
  EXPECT_EQ(result["frames"], desktop->frames());
  EXPECT_EQ(result["bufferFrames"], desktop->frames());
  EXPECT_EQ(result["sampleRate"], 44100);
  EXPECT_EQ(result["contextRate"], 44100);
  EXPECT_EQ(result["inexact"], 0) << "every 16-bit sample is a float exactly";

  const std::string bytes = readFile(uploads / "music.pcm");
  ASSERT_EQ(bytes.size(), desktop->samples.size() * sizeof(int16_t));
  std::vector<int16_t> web(desktop->samples.size());
  std::memcpy(web.data(), bytes.data(), bytes.size());
  size_t differing = 0;
  int largest = 0;
  size_t firstLarge = 0;
  for (size_t i = 0; i < web.size(); ++i) {
    const int d = std::abs(web[i] - desktop->samples[i]);
    if (d == 0) continue;
    ++differing;
    if (d > largest) {
      largest = d;
      firstLarge = i;
    }
  }
  EXPECT_LE(largest, 1) << "sample " << firstLarge << " (frame " << firstLarge / 2 << ")";
  // Measured: 18,195 of 15,964,200 samples (0.11 %) one step apart. A decoder
  // that truncates where the desktop rounds differs in about half of them.
  EXPECT_LT(differing, web.size() / 500) << differing << " of " << web.size() << " samples differ";
}

TEST(WebSound, TheTicksFollowTheMusicAsItIsHeard) {
  TempDir uploads("web-clock");
  const BrowseRun run = runCheck("clock", uploads.path());
  ASSERT_EQ(run.status, 0) << run.describe();
  ASSERT_EQ(run.title, "done") << run.describe();
  const nlohmann::json r = nlohmann::json::parse(run.evals[0].get<std::string>());
  const std::string all = r.dump();
  // [ticks advanced, wall ms passed]: the wall clock before the music.
  EXPECT_NEAR(r["wallBefore"][0].get<double>(), r["wallBefore"][1].get<double>(), 5.0) << all;
  // Still from the start until sample 0 is heard: the 50 ms lead of the
  // start plus the output latency, give or take a timer's slack.
  const double latencyMs = 1000.0 * (r["latency"][0].get<double>() + r["latency"][1].get<double>());
  EXPECT_GT(r["stillMs"].get<double>(), 50.0 + latencyMs - 15.0) << all;
  EXPECT_LT(r["stillMs"].get<double>(), 50.0 + latencyMs + 60.0) << all;
  // Then with the music, at its rate, and where the context's clock less its
  // latency says the music is (a device buffer of slack: the context's clock
  // moves in its steps).
  EXPECT_NEAR(r["following"][0].get<double>(), r["following"][1].get<double>(), 20.0) << all;
  EXPECT_NEAR(r["againstContext"][0].get<double>(), r["againstContext"][1].get<double>(), 0.015) << all;
  EXPECT_NEAR(r["paused"][0].get<double>(), r["paused"][1].get<double>(), 5.0) << all;
  // Resumed at 2 s: the count at the resume stands for 2 s of music.
  EXPECT_NEAR(r["resumed"][0].get<double>(), r["resumed"][1].get<double>(), 0.015) << all;
}

}  // namespace

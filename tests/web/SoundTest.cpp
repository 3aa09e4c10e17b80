// The music in the browser, through the browser build's sound back-end
// (audio/SoundSystemWeb.cpp, the engine's decoder over libmpg123 built to
// WebAssembly) in Chromium: on the show's page itself, and on a page of the
// back-end alone (tests/web/probe/AudioProbe.cpp) that drives it directly.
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

// Evaluated in a page whose back-end has loaded the music: the buffer Web
// Audio plays, back as interleaved 16 bits, uploaded as music.pcm; its
// result says the buffer's and the context's rates and how many samples
// were not a 16-bit value exactly.
const char* const UploadPlayedMusic = R"((async () => {
  const buffer = Module.afterglowMusic.buffer;
  const left = buffer.getChannelData(0), right = buffer.getChannelData(1);
  const pcm = new Int16Array(2 * buffer.length);
  let inexact = 0;
  for (let i = 0; i < buffer.length; ++i) {
    pcm[2 * i] = Math.round(left[i] * 32768);
    pcm[2 * i + 1] = Math.round(right[i] * 32768);
    if (pcm[2 * i] != left[i] * 32768 || pcm[2 * i + 1] != right[i] * 32768) ++inexact;
  }
  const response = await fetch("upload/music.pcm", {method: "PUT", body: pcm});
  return JSON.stringify({status: response.status, frames: buffer.length, rate: buffer.sampleRate,
                         contextRate: Module.afterglowMusic.context.sampleRate, inexact: inexact});
})())";

// The upload against the desktop decode of data/music.mp3.
void expectDesktopMusic(const BrowseRun& run, const std::string& uploadDir) {
  std::string why;
  std::unique_ptr<Sound> desktop(Sound::decode("data/music.mp3", &why));
  ASSERT_TRUE(desktop) << why;
  ASSERT_EQ(run.status, 0) << run.describe();
  const nlohmann::json result = nlohmann::json::parse(run.evals.back().get<std::string>());
  EXPECT_EQ(result["status"], 204);
  EXPECT_EQ(result["frames"], desktop->frames());
  EXPECT_EQ(result["rate"], 44100);
  EXPECT_EQ(result["contextRate"], 44100);
  EXPECT_EQ(result["inexact"], 0) << "every 16-bit sample is a float exactly";

  const std::string bytes = readFile(uploadDir + "/music.pcm");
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

BrowseRun runProbe(const std::string& check, const std::vector<std::string>& more, const std::string& uploadDir) {
  std::vector<std::string> options = {"--click", "#start", "--wait",
                                      "document.title == 'done' || document.title.startsWith('failed')", "--eval",
                                      "JSON.stringify(window.result || null)", "--upload-dir", uploadDir,
                                      "--timeout", "120"};
  options.insert(options.end(), more.begin(), more.end());
  return browse(WEB_AUDIO_DIR, "audio.html?check=" + check, options);
}

TEST(WebSound, TheShowsPageHandsWebAudioTheDesktopDecode) {
  TempDir uploads("web-sound");
  const BrowseRun run = browse(WEB_PAGE_DIR, "afterglow.html",
                               {"--click", "#notice button", "--wait",
                                "document.documentElement.dataset.state == 'playing'", "--eval", UploadPlayedMusic,
                                "--upload-dir", uploads.path(), "--timeout", "120"});
  expectDesktopMusic(run, uploads.path());
}

// Evaluated on the playing show: for each of the next frames the page
// publishes, [the demo time it was rendered at, the music heard at the
// moment it was published, ms since the frame before]; the output timestamp
// read as the back-end reads it.
const char* const FramesAgainstHeardMusic = R"(new Promise(done => {
  const root = document.documentElement, music = Module.afterglowMusic, out = [];
  let last = root.dataset.frame, lastAt = performance.now();
  const observer = new MutationObserver(() => {
    if (root.dataset.frame == last) return;
    last = root.dataset.frame;
    const now = performance.now(), stamp = music.context.getOutputTimestamp();
    const heard = stamp.contextTime + (now - stamp.performanceTime) / 1000 - music.origin;
    out.push([Number(root.dataset.time), heard, now - lastAt]);
    lastAt = now;
    if (out.length == 13) { observer.disconnect(); done(JSON.stringify(out.slice(1))); }
  });
  observer.observe(root, {attributes: true});
}))";

// The picture's clock is the music as heard: a frame rendered at demo time t
// is published once its rendering is done, when the music heard has moved
// on from t by at most that frame's time. A clock that ran on its own from
// the start would be behind by the music's start lead and the output
// latency (90 ms here), one on the context's clock with no latency ahead by
// the latency.
TEST(WebSound, TheShowsFramesFollowTheHeardMusic) {
  for (const char* at : {"", "?at=30"}) {
    TempDir uploads("web-sync");
    const BrowseRun run = browse(WEB_PAGE_DIR, std::string("afterglow.html") + at,
                                 {"--click", "#notice button", "--wait",
                                  "document.documentElement.dataset.state == 'playing'", "--eval",
                                  "new Promise(resolve => setTimeout(resolve, 1500))", "--eval",
                                  FramesAgainstHeardMusic, "--timeout", "120"});
    ASSERT_EQ(run.status, 0) << at << ": " << run.describe();
    const nlohmann::json frames = nlohmann::json::parse(run.evals[1].get<std::string>());
    for (const auto& f : frames) {
      const double time = f[0], heard = f[1], frameMs = f[2];
      EXPECT_GT(heard - time, -0.010) << at << " frame at " << time << ": " << frames.dump();
      EXPECT_LT(heard - time, frameMs / 1000.0 + 0.030) << at << " frame at " << time << ": " << frames.dump();
    }
  }
}

TEST(WebSound, TheBackEndAloneHandsWebAudioTheDesktopDecode) {
  TempDir uploads("web-sound");
  const BrowseRun run = runProbe("pcm", {"--eval", UploadPlayedMusic}, uploads.path());
  ASSERT_EQ(run.title, "done") << run.describe();
  expectDesktopMusic(run, uploads.path());
}

TEST(WebSound, TheTicksFollowTheMusicAsItIsHeard) {
  TempDir uploads("web-clock");
  const BrowseRun run = runProbe("clock", {}, uploads.path());
  ASSERT_EQ(run.status, 0) << run.describe();
  ASSERT_EQ(run.title, "done") << run.describe();
  const nlohmann::json r = nlohmann::json::parse(run.evals[0].get<std::string>());
  const std::string all = r.dump();
  // [ticks advanced, wall ms passed]: the wall clock before the music.
  EXPECT_NEAR(r["wallBefore"][0].get<double>(), r["wallBefore"][1].get<double>(), 5.0) << all;
  // Still from the start until sample 0 is heard: the 50 ms lead of the
  // start plus the output latency (92 ms here; 84 to 90 measured by a page
  // timer that polls every millisecond, which a loaded machine may delay).
  const double latencyMs = 1000.0 * (r["latency"][0].get<double>() + r["latency"][1].get<double>());
  EXPECT_GT(r["stillMs"].get<double>(), 50.0 + latencyMs - 15.0) << all;
  EXPECT_LT(r["stillMs"].get<double>(), 50.0 + latencyMs + 250.0) << all;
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

// The music as the browser decodes it: the engine's decoder over libmpg123
// built to WebAssembly, run in Chromium (tests/web/probe/DecodeProbe.cpp),
// against the desktop decode of the same file. Same frame count, sample for
// sample within one step of 16 bits. The two builds' synthesis differs (the
// desktop runs mpg123's x86-64 assembly, the page its C code), which rounds
// a few samples the other way; a shifted, truncated or non-gapless decode
// fails at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "audio/Sound.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"
#include "tests/web/Browse.h"

namespace {

TEST(WebSound, ThePagesDecodeIsTheDesktopsWithinOneStep) {
  std::string why;
  std::unique_ptr<Sound> desktop(Sound::decode("data/music.mp3", &why));
  ASSERT_TRUE(desktop) << why;

  TempDir uploads("web-sound");
  const BrowseRun run =
      browse(WEB_DECODE_DIR, "decode.html",
             {"--wait", "document.title.startsWith('decoded') || document.title.startsWith('failed')",
              "--upload-dir", uploads.path(), "--timeout", "120"});
  ASSERT_EQ(run.status, 0) << run.describe();
  ASSERT_EQ(run.title, "decoded " + std::to_string(desktop->frames())) << run.describe();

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
  RecordProperty("differing_samples", static_cast<int>(differing));
}

}  // namespace

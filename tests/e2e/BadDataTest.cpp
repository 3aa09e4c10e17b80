// The demo on data folders with one fault each, every one a copy of the real
// build data folder: each missing image in turn and a truncated one, a missing
// and a broken shader (each its message and status 1), the music missing or
// corrupt (the show runs silently, saying so in one line). Nothing crashes;
// the same table runs on the AddressSanitizer build, where a stray read or
// write fails the case instead of passing by luck.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/e2e/E2E.h"
#include "tests/support/TempDir.h"

namespace {

const char* const Images[] = {"rockwall_color.BMP", "cloud.BMP",  "sprite1.BMP", "font.bmp",  "sprite2.BMP",
                              "galax.BMP",          "galax2.BMP", "sprite3.BMP", "blaumoln.BMP", "terrainalpha.BMP"};

// ASan's leak report at exit would flag the objects the demo keeps on purpose
// until the process ends.
std::vector<std::string> childEnv(const PrivateDisplay& display) {
  return {"ASAN_OPTIONS=detect_leaks=0:abort_on_error=0", "SDL_AUDIODRIVER=dummy", display.env()};
}

struct Fatal {
  std::string name;
  std::function<void(const std::string& data)> breakIt;
  std::string message;  // the start of the one line on stderr
};

void truncateFile(const std::string& path, size_t keep) {
  std::string bytes = readFile(path);
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(keep));
}

std::vector<Fatal> fatalCases() {
  std::vector<Fatal> cases;
  for (const char* image : Images) {
    std::string file = image;
    cases.push_back({"missing " + file, [file](const std::string& data) { std::filesystem::remove(data + "/" + file); },
                     "Couldn't load image data/" + file + ": "});
  }
  cases.push_back({"truncated galax.BMP",
                   [](const std::string& data) {
                     truncateFile(data + "/galax.BMP", std::filesystem::file_size(data + "/galax.BMP") / 2);
                   },
                   "Couldn't load image data/galax.BMP: "});
  cases.push_back({"missing sprite.frag",
                   [](const std::string& data) { std::filesystem::remove(data + "/shaders/sprite.frag"); },
                   // An empty source: the compiler's own complaint names the file.
                   "Error compiling fragment shader sprite.frag (2):"});
  cases.push_back({"broken swirl.frag",
                   [](const std::string& data) {
                     std::ofstream(data + "/shaders/swirl.frag", std::ios::trunc)
                         << "void main() { gl_FragColor = undefinedThing; }\n";
                   },
                   "Error compiling fragment shader swirl.frag (4):"});
  return cases;
}

// The demo as far as it gets on the broken folder. With `stopAfterLine` it
// is asked to quit (SIGTERM, which SDL turns into a window close) once that
// line is out and the show has played for a moment.
ProcessResult runOn(const std::string& exe, const TempDir& dir, const std::string* stopAfterLine) {
  PrivateDisplay display;
  EXPECT_TRUE(display.ok());
  Child child({exe}, childEnv(display), dir.path());
  if (stopAfterLine) {
    if (child.waitForStderr(*stopAfterLine, 300)) {
      child.keepReading(1.5);
      child.sendSignal(SIGTERM);
    }
  }
  return child.finish(300);
}

void runFatalTable(const std::string& exe) {
  for (const Fatal& c : fatalCases()) {
    TempDir dir("baddata");
    copyDataFolder(dir.path());
    c.breakIt(dir / "data");
    ProcessResult r = runOn(exe, dir, nullptr);
    ASSERT_TRUE(r.exited) << c.name << ": signal " << r.signal << "\n" << r.err;
    EXPECT_EQ(r.exitCode, 1) << c.name << "\n" << r.err;
    // The message is the last thing said, and nothing of a sanitizer.
    size_t line = r.err.rfind(c.message);
    EXPECT_NE(line, std::string::npos) << c.name << ": stderr was\n" << r.err;
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << c.name << "\n" << r.err;
    EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << c.name << "\n" << r.err;
  }
}

void runMusicTable(const std::string& exe) {
  struct Music {
    const char* name;
    std::function<void(const std::string& data)> breakIt;
    const char* why;  // what the one line says after "Music off, the show runs silently: "
  };
  const Music cases[] = {
      {"missing", [](const std::string& data) { std::filesystem::remove(data + "/music.mp3"); },
       "cannot open \"data/music.mp3\""},
      {"corrupt",
       [](const std::string& data) {
         std::ofstream f(data + "/music.mp3", std::ios::binary | std::ios::trunc);
         for (int i = 0; i < 200000; ++i) f.put(static_cast<char>((i * 7919) % 251));
       },
       "\"data/music.mp3\""},
  };
  const std::string line = "Music off, the show runs silently: ";
  for (const Music& c : cases) {
    TempDir dir("badmusic");
    copyDataFolder(dir.path());
    c.breakIt(dir / "data");
    ProcessResult r = runOn(exe, dir, &line);
    ASSERT_TRUE(r.exited) << c.name << ": signal " << r.signal << "\n" << r.err;
    EXPECT_EQ(r.exitCode, 0) << c.name << "\n" << r.err;
    EXPECT_EQ(countOf(r.err, "Music off"), 1u) << c.name << "\n" << r.err;
    EXPECT_NE(r.err.find(line + c.why), std::string::npos) << c.name << "\n" << r.err;
    EXPECT_EQ(countOf(r.out, "Framebuffer created successfully\n"), 7u) << c.name << "\n" << r.out;
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << c.name << "\n" << r.err;
    EXPECT_EQ(r.err.find("GL error"), std::string::npos) << c.name << "\n" << r.err;
  }
}

TEST(BadData, MissingOrTruncatedImagesAndBadShadersEndWithTheirMessage) { runFatalTable(DEMO_EXE); }
TEST(BadData, BadMusicLeavesTheShowSilentWithOneLine) { runMusicTable(DEMO_EXE); }
TEST(BadDataAsan, MissingOrTruncatedImagesAndBadShadersEndWithTheirMessage) { runFatalTable(DEMO_ASAN_EXE); }
TEST(BadDataAsan, BadMusicLeavesTheShowSilentWithOneLine) { runMusicTable(DEMO_ASAN_EXE); }

}  // namespace

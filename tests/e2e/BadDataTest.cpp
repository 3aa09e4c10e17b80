// The demo on data folders with one fault each, every one a copy of the real
// build data folder, beside a link to the program (its own data/, taken even
// with files missing, which a ./data elsewhere would not be; @DATA@ in a line
// is that folder). One table, one line per case: what is done to the folder
// and how the demo must end. A fatal case ends the start-up with exit 1 and
// its message; a case the show survives (bad music, images it can decode)
// runs until its one line is out, is then asked to quit, and must exit 0.
// Nothing crashes or hangs; the same table runs on the AddressSanitizer build,
// where a stray read or write fails the case instead of passing by luck.
// A second table does the same for a hostile environment (no display).
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "content/Manifest.h"
#include "tests/e2e/E2E.h"
#include "tests/gpu/BmpFile.h"
#include "tests/support/TempDir.h"

namespace {

// ASan's leak report at exit would flag the objects the demo keeps on purpose
// until the process ends.
std::vector<std::string> childEnv(const PrivateDisplay& display) {
  return {"ASAN_OPTIONS=detect_leaks=0:abort_on_error=0", "SDL_AUDIODRIVER=dummy", display.env()};
}

// What a case does to the copied folder; its argument is the run-time folder
// (the one holding data/).
using Breaker = std::function<void(const std::string& root)>;

enum Outcome {
  Fatal,  // exit 1; `line` is said (the last thing said starts there)
  Runs,   // the show starts; `line` is said exactly once; exit 0 when asked to quit
};

struct Case {
  std::string name;
  Breaker breakIt;
  Outcome outcome;
  std::string line;
  std::vector<std::string> env = {};  // "NAME=value" (or "NAME=" to remove), after the defaults
};

Breaker removeFile(const std::string& file) {
  return [file](const std::string& root) { std::filesystem::remove_all(root + "/" + file); };
}
Breaker writeText(const std::string& file, const std::string& text) {
  return [file, text](const std::string& root) { std::ofstream(root + "/" + file, std::ios::trunc) << text; };
}
Breaker truncateTo(const std::string& file, double fraction) {
  return [file, fraction](const std::string& root) {
    const std::string path = root + "/" + file;
    std::filesystem::resize_file(path, static_cast<uintmax_t>(std::filesystem::file_size(path) * fraction));
  };
}
// Sparse: a huge size that costs no disk and no time.
Breaker growTo(const std::string& file, uintmax_t size) {
  return [file, size](const std::string& root) { std::filesystem::resize_file(root + "/" + file, size); };
}
Breaker directoryFor(const std::string& file) {
  return [file](const std::string& root) {
    std::filesystem::remove(root + "/" + file);
    std::filesystem::create_directory(root + "/" + file);
  };
}
// No writer ever opens it: a reader that opens it blocks for ever.
Breaker fifoFor(const std::string& file) {
  return [file](const std::string& root) {
    std::filesystem::remove(root + "/" + file);
    ASSERT_EQ(mkfifo((root + "/" + file).c_str(), 0644), 0);
  };
}
// A link to an endless device: read to its end, it never ends.
Breaker linkTo(const std::string& file, const std::string& target) {
  return [file, target](const std::string& root) {
    std::filesystem::remove(root + "/" + file);
    std::filesystem::create_symlink(target, root + "/" + file);
  };
}
Breaker noise(const std::string& file, int bytes) {
  return [file, bytes](const std::string& root) {
    std::ofstream f(root + "/" + file, std::ios::binary | std::ios::trunc);
    for (int i = 0; i < bytes; ++i) f.put(static_cast<char>((i * 7919) % 251));
  };
}
// Random bytes over a stretch a third of the way in.
Breaker damageAThird(const std::string& file, int bytes) {
  return [file, bytes](const std::string& root) {
    std::fstream f(root + "/" + file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(std::filesystem::file_size(root + "/" + file) / 3));
    uint32_t x = 7;
    for (int i = 0; i < bytes; ++i) {
      x = x * 1664525u + 1013904223u;
      f.put(static_cast<char>(x >> 24));
    }
  };
}
// The image rewritten as an 8-bit grey-palette BMP with an info header of
// infoSize bytes, as image editors save them.
Breaker paletted(const std::string& file, uint32_t infoSize) {
  return [file, infoSize](const std::string& root) {
    const std::string path = root + "/" + file;
    const std::string in = readFile(path);
    auto u32 = [&in](size_t at) {
      return uint32_t(uint8_t(in[at])) | uint32_t(uint8_t(in[at + 1])) << 8 | uint32_t(uint8_t(in[at + 2])) << 16 |
             uint32_t(uint8_t(in[at + 3])) << 24;
    };
    ASSERT_EQ(u32(14), 40u) << file << " is not a plain 24-bit BMP";
    BmpLayout out;
    out.width = static_cast<int>(u32(18));
    out.height = static_cast<int>(u32(22));
    out.bits = 8;
    out.infoSize = infoSize;
    for (uint32_t i = 0; i < 256; ++i) out.palette.push_back(i << 16 | i << 8 | i);
    const uint32_t offset = u32(10);
    const int rowBytes = (out.width * 3 + 3) / 4 * 4;
    const int rows = out.height;
    out.pixel = [&in, offset, rowBytes, rows](int x, int y) {
      const size_t at = offset + static_cast<size_t>(rows - 1 - y) * rowBytes + 3 * x;  // bottom-up
      return (uint32_t(uint8_t(in[at])) + uint8_t(in[at + 1]) + uint8_t(in[at + 2])) / 3;
    };
    writeFile(path, makeBmp(out));
  };
}
Breaker nothing() {
  return [](const std::string&) {};
}
Breaker both(Breaker a, Breaker b) {
  return [a, b](const std::string& root) {
    a(root);
    b(root);
  };
}

const std::string MusicOff = "Music off, the show runs silently: ";

std::vector<Case> cases() {
  std::vector<Case> table;
  for (const ImageFile& image : StartupImages)
    table.push_back({std::string("missing ") + imageFileName(image), removeFile(image.path), Fatal,
                     std::string("Couldn't load image ") + image.path +
                         ": No such file or directory in the data folder @DATA@\n"});
  const std::vector<Case> more = {
      {"truncated galax.BMP", truncateTo("data/galax.BMP", 0.5), Fatal,
       "Couldn't load image data/galax.BMP: truncated file (pixel data ends at byte 196662 of 98331)"},
      // A missing shader is an empty source: the compiler's own complaint
      // follows the line that says why.
      {"missing sprite.frag", removeFile("data/shaders/sprite.frag"), Fatal,
       "Couldn't read shader data/shaders/sprite.frag: No such file or directory in the data folder @DATA@\n"
       "Error compiling fragment shader sprite.frag (2):"},
      // A missing include names the chain that asked for it, and nothing
      // is compiled.
      {"missing vertexMark.glsl", removeFile("data/shaders/vertexMark.glsl"), Fatal,
       "Couldn't read shader data/shaders/vertexMark.glsl: No such file or directory in the data folder @DATA@ "
       "(sprite.vert includes spriteGeometry.glsl includes vertexMark.glsl)\n"},
      {"broken swirl.frag", writeText("data/shaders/swirl.frag", "void main() { gl_FragColor = undefinedThing; }\n"),
       Fatal, "Error compiling fragment shader swirl.frag (4):"},
      {"no data/shaders", removeFile("data/shaders"), Fatal,
       "Couldn't read shader data/shaders/sprite.vert: No such file or directory in the data folder @DATA@\n"
       "Couldn't read shader data/shaders/sprite.frag: No such file or directory in the data folder @DATA@\n"
       "Error compiling vertex shader sprite.vert (2):"},
      {"music missing", removeFile("data/music.mp3"), Runs,
       MusicOff + "cannot open \"data/music.mp3\": No such file or directory in the data folder @DATA@"},
      {"music corrupt", noise("data/music.mp3", 200000), Runs, MusicOff + "\"data/music.mp3\""},

      // Something else in a file's place, or a file no reader should take in.
      {"directory as sprite.vert", directoryFor("data/shaders/sprite.vert"), Fatal,
       "Couldn't read shader data/shaders/sprite.vert: is a directory, not a file\n"},
      {"100 GB sprite.vert", growTo("data/shaders/sprite.vert", uintmax_t(100) << 30), Fatal,
       "Couldn't read shader data/shaders/sprite.vert: 107374182400 bytes, more than the 16777216 a shader file may "
       "have\n"},
      {"FIFO as tv.frag", fifoFor("data/shaders/tv.frag"), Fatal,
       "Couldn't read shader data/shaders/tv.frag: is a FIFO, not a regular file\n"},
      {"FIFO as cloud.BMP", fifoFor("data/cloud.BMP"), Fatal,
       "Couldn't load image data/cloud.BMP: is a FIFO, not a regular file\n"},
      {"directory as galax2.BMP", directoryFor("data/galax2.BMP"), Fatal,
       "Couldn't load image data/galax2.BMP: is a directory, not a file\n"},
      // Bytes after the pixels are never read, however many.
      {"5 GiB sprite3.BMP, no music", both(growTo("data/sprite3.BMP", uintmax_t(5) << 30), removeFile("data/music.mp3")),
       Runs, MusicOff},
      {"FIFO as music.mp3", fifoFor("data/music.mp3"), Runs,
       MusicOff + "cannot open \"data/music.mp3\": is a FIFO, not a regular file"},
      {"directory as music.mp3", directoryFor("data/music.mp3"), Runs,
       MusicOff + "cannot open \"data/music.mp3\": is a directory, not a file"},
      {"sprite.frag a link to /dev/zero", linkTo("data/shaders/sprite.frag", "/dev/zero"), Fatal,
       "Couldn't read shader data/shaders/sprite.frag: is a device, not a regular file\n"},
      {"blaumoln.BMP a link to /dev/zero", linkTo("data/blaumoln.BMP", "/dev/zero"), Fatal,
       "Couldn't load image data/blaumoln.BMP: is a device, not a regular file\n"},
      {"music.mp3 a link to /dev/urandom", linkTo("data/music.mp3", "/dev/urandom"), Runs,
       MusicOff + "cannot open \"data/music.mp3\": is a device, not a regular file"},
      {"swirl.vert a link to itself", linkTo("data/shaders/swirl.vert", "swirl.vert"), Fatal,
       "Couldn't read shader data/shaders/swirl.vert: Too many levels of symbolic links\n"
       "Error compiling vertex shader swirl.vert (4):"},
      // Damage a third of the way in ends the music there, like a cut.
      {"music damaged a third in", damageAThird("data/music.mp3", 20000), Runs,
       "Music: \"data/music.mp3\" fails to decode at "},
      {"music cut a third in", truncateTo("data/music.mp3", 1.0 / 3), Runs,
       "Music: \"data/music.mp3\" ends at "},
      // Paletted images with the longer headers decode (their pixels are
      // checked in the image-loader tests). Without music, its line marks
      // the end of loading.
      {"8-bit font.bmp, 124-byte header, no music",
       both(paletted("data/font.bmp", 124), removeFile("data/music.mp3")), Runs, MusicOff},
      {"8-bit terrainalpha.BMP, 108-byte header, no music",
       both(paletted("data/terrainalpha.BMP", 108), removeFile("data/music.mp3")), Runs, MusicOff},

      // A hostile environment around an intact folder.
      {"no such audio driver", nothing(), Runs, MusicOff + "with SDL_AUDIODRIVER=nonesuch, ", {"SDL_AUDIODRIVER=nonesuch"}},
      // No sound card, as on a server: ALSA's own eight lines about card 97
      // must not come before ours.
      {"ALSA without a card", nothing(), Runs, MusicOff + "with SDL_AUDIODRIVER=alsa, ",
       {"SDL_AUDIODRIVER=alsa", "ALSA_CARD=97"}},
      {"no HOME, PATH, LANG or XDG_RUNTIME_DIR, no music", removeFile("data/music.mp3"), Runs, MusicOff + "cannot open \"data/music.mp3\"",
       {"HOME=", "PATH=", "LANG=", "XDG_RUNTIME_DIR="}},
  };
  table.insert(table.end(), more.begin(), more.end());
  return table;
}

void runTable(const std::string& exe) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    TempDir dir("baddata");
    copyDataFolder(dir.path());
    c.breakIt(dir.path());
    const std::string program = placeProgram(exe, dir.path());
    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    std::vector<std::string> env = childEnv(display);
    env.insert(env.end(), c.env.begin(), c.env.end());
    Child child({program}, env, dir.path());
    std::string line = c.line;
    for (size_t at = line.find("@DATA@"); at != std::string::npos; at = line.find("@DATA@"))
      line.replace(at, 6, dir.path() + "/data");
    if (c.outcome == Runs && child.waitForStderr(line, 300)) {
      // The show has started: let it play a moment, then close it as a
      // window manager would (SDL turns SIGTERM into a quit).
      child.keepReading(1.5);
      child.sendSignal(SIGTERM);
    }
    ProcessResult r = child.finish(c.outcome == Fatal ? 60 : 300);
    ASSERT_TRUE(r.exited) << "signal " << r.signal << (r.timedOut ? " (hung)" : "") << "\n" << r.err;
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err;
    if (c.outcome == Fatal) {
      EXPECT_EQ(r.exitCode, 1) << r.err;
      // Each line of the message in order; the GL-checking build's debug
      // output may come between them.
      size_t at = 0;
      for (size_t from = 0; from < line.size();) {
        size_t end = line.find('\n', from);
        end = end == std::string::npos ? line.size() : end + 1;
        at = r.err.find(line.substr(from, end - from), at);
        ASSERT_NE(at, std::string::npos) << "missing \"" << line.substr(from, end - from) << "\" in\n" << r.err;
        at += end - from;
        from = end;
      }
      // The start-up stops there: no later step says anything.
      EXPECT_EQ(r.err.find("Couldn't", at), std::string::npos) << r.err;
    } else {
      EXPECT_EQ(r.exitCode, 0) << r.err;
      EXPECT_EQ(countOf(r.err, line), 1u) << "stderr was\n" << r.err;
      EXPECT_LE(countOf(r.err, "Music"), 1u) << r.err;
      EXPECT_EQ(r.err.find("ALSA lib"), std::string::npos) << r.err;
      EXPECT_EQ(countOf(r.out, "Framebuffer created successfully\n"), 7u) << r.out;
      EXPECT_EQ(r.err.find("GL error"), std::string::npos) << r.err;
    }
  }
}

TEST(BadData, EveryBrokenDataFolderEndsCleanly) { runTable(DEMO_EXE); }
TEST(BadDataAsan, EveryBrokenDataFolderEndsCleanly) { runTable(DEMO_ASAN_EXE); }

// A hostile environment: no X display to open. The one line must be the last
// word and nothing may reach the terminal: SDL 1.2's fallback to a text-mode
// driver used to write its escapes to stdout, switch to the alternate screen
// and wipe the line at exit. Under both SDLs (sdl12-compat says "x11 not
// available" on its own) and on the AddressSanitizer build.
void runNoDisplayTable(const std::string& exe) {
  struct Case {
    const char* name;
    std::vector<std::string> env;  // entries for the child; "NAME=" removes NAME
    const char* message;
  };
  const Case cases[] = {
      {"DISPLAY unset", {"DISPLAY="},
       "Couldn't set video mode: no usable display: DISPLAY is not set (the demo needs an X server with OpenGL; "
       "without one, run it under scripts/with-xvfb)\n"},
      {"no server on DISPLAY", {"DISPLAY=:987"},
       "Couldn't set video mode: no usable display: cannot open the X display \":987\" (DISPLAY must name a running "
       "X server with OpenGL; without one, run it under scripts/with-xvfb)\n"},
  };
  const std::vector<std::string> sdls[] = {{}, {sdl12CompatEnv()}};
  for (const Case& c : cases) {
    for (const std::vector<std::string>& sdl : sdls) {
      // A terminal type caca and ncurses would draw on.
      std::vector<std::string> env = {"ASAN_OPTIONS=detect_leaks=0", "TERM=xterm", "SDL_VIDEODRIVER="};
      env.insert(env.end(), c.env.begin(), c.env.end());
      env.insert(env.end(), sdl.begin(), sdl.end());
      const std::string name = std::string(c.name) + (sdl.empty() ? ", classic SDL" : ", sdl12-compat");
      ProcessResult r = runProcess({exe}, env, BUILD_DIR, 60);
      ASSERT_TRUE(r.exited) << name << ": signal " << r.signal << "\n" << r.err;
      EXPECT_EQ(r.exitCode, 1) << name << "\n" << r.err;
      EXPECT_EQ(r.err, c.message) << name;
      EXPECT_EQ(r.out, "") << name << ": something reached the terminal";
    }
  }
}

TEST(BadData, NoDisplaySaysSoInOneLineAndWritesNothingElse) { runNoDisplayTable(DEMO_EXE); }
TEST(BadDataAsan, NoDisplaySaysSoInOneLineAndWritesNothingElse) { runNoDisplayTable(DEMO_ASAN_EXE); }

}  // namespace

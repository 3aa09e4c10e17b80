// The same binaries under the classic SDL 1.2 and under sdl12-compat (the
// SDL 1.2 API over SDL 2, whose window is a framebuffer object of its own):
// the capture writes byte-identical stills with no GL error, the demo's frames
// reach the screen with no cursor over them and Escape ends it with status 0,
// and a display that goes
// away under the running demo ends it with one line and status 1.
#include <signal.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/E2E.h"
#include "tests/e2e/XCursor.h"
#include "tests/support/TempDir.h"

namespace {

TEST(SdlCompat, TheLibraryPathLoadsSdl12CompatIntoThePrograms) {
  // Guards every run below and the *_sdl12compat suites: if the loader still
  // picked the classic library, they would all pass without testing anything.
  ProcessResult r = runProcess({"/usr/bin/ldd", DEMO_CAPTURE_EXE}, {sdl12CompatEnv()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  size_t at = r.out.find("libSDL-1.2.so.0 => ");
  ASSERT_NE(at, std::string::npos) << r.out;
  std::string path = r.out.substr(at + 19, r.out.find(' ', at + 19) - (at + 19));
  // sdl12-compat numbers its library file 1.2.50 and up; the classic one is 0.11.x.
  std::string file = std::filesystem::canonical(path).filename();
  EXPECT_EQ(file.rfind("libSDL-1.2.so.1.2.", 0), 0u) << path << " -> " << file;
}

TEST(SdlCompat, TheCaptureWritesTheSameStillsUnderBothSdls) {
  // The space scene, the title over it and a sphere flash: text, blending and
  // the whole post chain, at 2 fps to stay quick.
  const char* const names[] = {"still-010.000.png", "still-023.500.png", "still-051.400.png"};
  TempDir dir("sdlstills");
  std::vector<std::string> bytes[2];
  int k = 0;
  for (const SdlUnderTest& sdl : bothSdls()) {
    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    std::string out = dir / (k == 0 ? "classic" : "compat");
    ProcessResult r = runProcess({DEMO_CAPTURE_EXE, "--fps", "2", "--at", "10,23.5,51.4", "--png", out, "--quiet"},
                                 withEnv({display.env()}, sdl.env), BUILD_DIR, 300);
    ASSERT_TRUE(r.exited) << sdl.name << ": signal " << r.signal;
    ASSERT_EQ(r.exitCode, 0) << sdl.name << "\n" << r.err;
    EXPECT_EQ(r.err.find("GL error"), std::string::npos) << sdl.name << "\n" << r.err;
    for (const char* name : names) {
      bytes[k].push_back(readFile(out + "/" + name));
      Picture p = readPicture(out + "/" + name);
      ASSERT_EQ(p.width, 1024) << sdl.name << " " << name;
      EXPECT_GT(p.meanLevel(0, 110, 1024, 660), 10.0) << sdl.name << " " << name << " is black";
    }
    ++k;
  }
  for (size_t i = 0; i < bytes[0].size(); ++i) EXPECT_TRUE(bytes[0][i] == bytes[1][i]) << names[i] << " differs";
}

// Bright pixels in the upper part of the picture, above where the loading bar
// sits: none while loading, thousands once the show plays.
int brightPixelsOnScreen(const PrivateDisplay& display, const std::string& png) {
  Picture p = grabScreen(display, png);
  if (p.width != 1024) return -1;
  int n = 0;
  for (int y = 110; y < 330; ++y)
    for (int x = 0; x < 1024; ++x) n += p.maxLevel(x, y, x + 1, y + 1) > 20;
  return n;
}

TEST(SdlCompat, TheDemosFramesReachTheScreenAndEscapeEndsIt) {
  for (const SdlUnderTest& sdl : bothSdls()) {
    TempDir dir("sdlscreen");
    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    Child demo({DEMO_EXE}, withEnv({display.env(), "SDL_AUDIODRIVER=dummy", "LP_NUM_THREADS=2"}, sdl.env), BUILD_DIR);
    int bright = 0;
    for (int i = 0; i < 120 && bright < 5000; ++i) {
      demo.keepReading(0.5);
      bright = brightPixelsOnScreen(display, dir / "screen.png");
    }
    EXPECT_GE(bright, 5000) << sdl.name << ": the show never reached the screen; see " << dir / "screen.png";
    // Over the full-screen window, where the demo hid it.
    EXPECT_EQ(visibleCursorPixels(display.name(), 512, 384), 0) << sdl.name << ": the cursor shows";
    ProcessResult key = runProcess({"/usr/bin/xdotool", "key", "Escape"}, {display.env()});
    EXPECT_EQ(key.exitCode, 0) << key.err;
    ProcessResult r = demo.finish(30);
    ASSERT_TRUE(r.exited) << sdl.name << ": signal " << r.signal << " (Escape did not end it)";
    EXPECT_EQ(r.exitCode, 0) << sdl.name << "\n" << r.err;
    EXPECT_EQ(r.err, "") << sdl.name;
  }
}

// The X display taken from under the running show, three ways: the server
// ends, it closes the show's connection (xkill), another client destroys the
// window (xdotool windowclose), the last also under the paused studio, whose
// loop draws only the held frame. Each ends the show with status 1 and one
// line that says which, under either SDL; neither Xlib's protocol dumps nor
// a show that runs on into a window that is gone.
TEST(SdlCompat, ADisplayOrWindowTakenAwayEndsTheDemoWithOneLineAndStatusOne) {
  struct Loss {
    const char* name;
    const char* tool;  // run with the window's id; null: the server is stopped
    std::string line;  // the whole of what it says from then on; ":N" stands for the display
    bool whole;        // the line is all of it, not its start
    bool studioPaused = false;  // afterglow --studio --paused instead of --window
  };
  const Loss losses[] = {
      {"the server ended", nullptr, "Error: lost the X display :N (its server ended); the show stops\n", true},
      {"xkill", "/usr/bin/xkill -id",
       "Error: the X server of :N closed this program's connection (another program, such as xkill, ended it); the "
       "show stops\n",
       true},
      {"xdotool windowclose", "/usr/bin/xdotool windowclose", "Error: the window is gone: another program destroyed it",
       false},
      {"xdotool windowclose, the studio paused", "/usr/bin/xdotool windowclose",
       "Error: the window is gone: another program destroyed it", false, true},
  };
  for (const Loss& loss : losses)
    for (const SdlUnderTest& sdl : bothSdls()) {
      SCOPED_TRACE(std::string(loss.name) + ", " + sdl.name);
      PrivateDisplay display;
      ASSERT_TRUE(display.ok());
      // A copy: the server forgets its name when it stops.
      const std::string name = display.name();
      // The music line says prepare is done; the main loop is running after it.
      const std::vector<std::string> args = loss.studioPaused ? std::vector<std::string>{DEMO_EXE, "--studio", "--paused"}
                                                              : std::vector<std::string>{DEMO_EXE, "--window"};
      Child demo(args, withEnv({display.env(), "SDL_AUDIODRIVER=no-such-driver", "LP_NUM_THREADS=2"}, sdl.env),
                 BUILD_DIR);
      ASSERT_TRUE(demo.waitForStderr("Music off", 120)) << demo.err();
      demo.keepReading(1.0);
      const size_t before = demo.err().size();
      if (loss.tool) {
        ProcessResult id = runProcess({"/usr/bin/xdotool", "search", "--name", "^Afterglow$"}, {display.env()});
        const std::string window = id.out.substr(0, id.out.find('\n'));
        ASSERT_FALSE(window.empty()) << "no window named Afterglow\n" << id.err;
        ProcessResult act = runProcess({"/bin/sh", "-c", std::string(loss.tool) + " " + window}, {display.env()});
        ASSERT_EQ(act.exitCode, 0) << act.err;
      } else {
        display.stop();
      }
      ProcessResult r = demo.finish(30);
      ASSERT_TRUE(r.exited) << "signal " << r.signal << (r.timedOut ? " (hung)" : "") << "\n" << r.err;
      EXPECT_EQ(r.exitCode, 1) << r.err;
      std::string line = loss.line;
      const size_t at = line.find(":N");
      if (at != std::string::npos) line.replace(at, 2, name);
      const std::string said = r.err.substr(before);
      if (loss.whole) {
        EXPECT_EQ(said, line);
      } else {
        EXPECT_EQ(said.rfind(line, 0), 0u) << said;
        EXPECT_EQ(countOf(said, "\n"), 1u) << said;
      }
    }
}

}  // namespace

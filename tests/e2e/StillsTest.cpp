// Stills captured at chosen demo times, each checked against what the
// timeline puts on screen then. Two captures, each rendered from 0 s at a low
// frame rate to keep the suite quick: the first 53 s at 5 fps (title, fades
// to white, the spheres' flashes) and the whole show at 1 fps (the fade to
// black and the empty end). Frame times on these grids are exact, so every
// fader's progress below follows from the frame rate.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/E2E.h"
#include "tests/support/TempDir.h"

namespace {

const int W = 1024, H = 768;
const int Band = 100;  // letterbox rows at the top and at the bottom

using Stills = std::map<double, Picture>;

std::unique_ptr<Stills> captureStills(double fps, const std::vector<double>& times, std::string& log) {
  TempDir dir("stills");
  PrivateDisplay display;
  EXPECT_TRUE(display.ok());
  std::ostringstream list;
  for (size_t i = 0; i < times.size(); ++i) list << (i ? "," : "") << times[i];
  char rate[32];
  snprintf(rate, sizeof rate, "%g", fps);
  ProcessResult r =
      runProcess({DEMO_CAPTURE_EXE, "--fps", rate, "--at", list.str(), "--png", dir.path(), "--quiet"}, {display.env()},
                 BUILD_DIR,
                 600);
  log = r.err;
  auto stills = std::make_unique<Stills>();
  if (!r.exited || r.exitCode != 0) return stills;
  for (double t : times) {
    char name[64];
    snprintf(name, sizeof name, "still-%07.3f.png", t);
    (*stills)[t] = readPicture(dir / name);
  }
  return stills;
}

// The picture between the bands, without the lower part where the greetings
// and most text lines sit.
double sceneLevel(const Picture& p) { return p.meanLevel(0, Band + 10, W, 480); }

void expectBlackBands(const Picture& p, double t) {
  EXPECT_EQ(p.maxLevel(0, 0, W, Band), 0) << "top band at " << t << " s";
  EXPECT_EQ(p.maxLevel(0, H - Band, W, H), 0) << "bottom band at " << t << " s";
}

// One capture per suite, made before its first test: Suite gives the frame
// rate and the times. at(t) fails the test (and says what the capture said)
// when there is no still at t.
template <class Suite>
class StillsSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { stills_ = captureStills(Suite::Fps, Suite::times(), log_); }
  static void TearDownTestSuite() { stills_.reset(); }
  const Picture& at(double t) {
    const Picture& p = (*stills_)[t];
    EXPECT_EQ(p.width, W) << "no still at " << t << " s; capture said:\n" << log_;
    return p;
  }
  static inline std::unique_ptr<Stills> stills_;
  static inline std::string log_;
};

class EarlyStills : public StillsSuite<EarlyStills> {
 public:
  static constexpr double Fps = 5.0;
  static std::vector<double> times() {
    return {10.0, 21.8, 23.5, 25.0, 49.4, 50.0, 50.8, 51.4, 51.6, 52.0, 52.6, 53.2, 53.4};
  }
};

TEST_F(EarlyStills, LetterboxBandsStayBlack) {
  for (double t : {10.0, 21.8, 23.5, 50.8, 51.4, 53.2}) {
    const Picture& p = at(t);
    if (p.width == W) {
      expectBlackBands(p, t);
    }
  }
}

TEST_F(EarlyStills, FadesToWhiteRiseToNearWhite) {
  // The white quad of the fade from 49.07 to 51.07 s over the dark corridor:
  // at 5 fps it is 0.2, 0.5 and 0.9 opaque at 49.4, 50.0 and 50.8 s. The
  // fade from 21.15 s is 0.8 opaque at 21.8 s.
  double early = sceneLevel(at(49.4)), middle = sceneLevel(at(50.0)), late = sceneLevel(at(50.8));
  EXPECT_LT(early, middle - 20);
  EXPECT_LT(middle, late - 40);
  EXPECT_GT(late, 200);
  const Picture& title = at(21.8);
  if (title.width == W) {
    EXPECT_GT(title.meanLevel(0, Band, W, H - Band), 200);
  }
}

TEST_F(EarlyStills, TitleGlyphsShowWhileTheTitleIsOn) {
  // The title line (21.15 to 24.15, scale 2, at (90, 180) of the 640x480
  // overlay) is white over the dark space scene; at 25 s it is gone.
  const Picture& on = at(23.5);
  const Picture& off = at(25.0);
  if (on.width != W || off.width != W) return;
  const int x0 = 100, y0 = 380, x1 = 760, y1 = 520;  // the title's box with room for the jitter
  int glyphPixels = on.countAtLeast(x0, y0, x1, y1, 200);
  EXPECT_GT(glyphPixels, 1500);
  EXPECT_LT(off.countAtLeast(x0, y0, x1, y1, 200), glyphPixels / 20);
  // Nothing of the title outside its box.
  EXPECT_LT(on.countAtLeast(0, Band, W, y0 - 20, 200), glyphPixels / 20);
}

TEST_F(EarlyStills, TheSpheresFlashOnTheirBars) {
  // Flashes start at 51.21 and 53.06 s (one bar apart) and fade out in a
  // beat: 0.2 s in they are still bright, 0.4 s in nearly gone, and between
  // them the spheres scene shows as it is.
  double bright1 = sceneLevel(at(51.4)), dim1 = sceneLevel(at(51.6));
  double between1 = sceneLevel(at(52.0)), between2 = sceneLevel(at(52.6));
  double bright2 = sceneLevel(at(53.2)), dim2 = sceneLevel(at(53.4));
  EXPECT_GT(bright1, dim1 + 60);
  EXPECT_GT(bright2, dim2 + 60);
  EXPECT_GT(bright1, between1 + 60);
  EXPECT_GT(bright2, between2 + 60);
  EXPECT_LT(between2, 120);
}

class LateStills : public StillsSuite<LateStills> {
 public:
  static constexpr double Fps = 1.0;
  static std::vector<double> times() { return {150.0, 169.0, 170.0, 171.0, 172.0, 173.0, 177.0, 178.0}; }
};

TEST_F(LateStills, LetterboxBandsStayBlack) {
  for (double t : {150.0, 170.0, 173.0, 177.0}) {
    const Picture& p = at(t);
    if (p.width == W) {
      expectBlackBands(p, t);
    }
  }
}

TEST_F(LateStills, TheFadeToBlackDarkensTheSceneStepByStep) {
  // 170 to 174 s at 1 fps: the black quad is a quarter, half, three quarters
  // and fully opaque in the frames at 170, 171, 172 and 173 s.
  double before = sceneLevel(at(169.0));
  double level[4];
  for (int i = 0; i < 4; ++i) level[i] = sceneLevel(at(170.0 + i));
  EXPECT_GT(before, 15.0);
  EXPECT_LT(level[0], before);
  for (int i = 1; i < 4; ++i) EXPECT_LT(level[i], level[i - 1]) << 170 + i << " s";
  EXPECT_LT(level[2], before * 0.5);
  EXPECT_LT(level[3], 3.0);
}

TEST_F(LateStills, AfterTheLastGreetingOnlyTheClearColourRemains) {
  // At 173 s a greeting stands white on the black of the fade; from 176 s
  // there is no text and no scene: the clear colour with the final pass's
  // sparse grain over it, nothing bright anywhere.
  const Picture& greeting = at(173.0);
  if (greeting.width == W) {
    EXPECT_GT(greeting.countAtLeast(0, 0, W, H, 200), 500);
  }
  for (double t : {177.0, 178.0}) {
    const Picture& p = at(t);
    if (p.width != W) continue;
    EXPECT_EQ(p.countAtLeast(0, 0, W, H, 128), 0) << t;
    EXPECT_LT(p.meanLevel(0, 0, W, H), 1.0) << t;
    expectBlackBands(p, t);
  }
}

}  // namespace

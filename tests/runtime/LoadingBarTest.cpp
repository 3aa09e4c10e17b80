#include "runtime/LoadingBar.h"

#include <string>
#include <vector>

#include "tests/support/GLTest.h"

namespace {

// The bar lives in a 640x480 ortho space stretched over the 1024x768 window.
int px(float x) { return static_cast<int>(x * 1.6f); }

// Each call swaps; llvmpipe swaps by copying, so the back buffer still holds
// the frame just presented and can be read back.
class LoadingBarTest : public GLTest {};

struct BarCase {
  float fraction;
  int grey;          // expected level inside the bar
  float barLengthX;  // bottom edge length in ortho units
};

TEST_F(LoadingBarTest, BarPixelsAtFractions) {
  const BarCase cases[] = {
      {0.0f, 0, 0.0f},
      {0.5f, 255, 200.0f},
      {0.975f, 128, 390.0f},
      {1.0f, 0, 400.0f},
  };
  for (const BarCase& c : cases) {
    drawLoadingBar(c.fraction);
    // Middle row of the bar (ortho y 240): it spans x 130 .. 130 + w there.
    int y = px(240);
    if (c.barLengthX > 0) {
      Rgb inside = readPixel(px(130 + c.barLengthX * 0.5f), y);
      EXPECT_NEAR(inside.r, c.grey, 2) << "fraction " << c.fraction;
      EXPECT_EQ(inside.r, inside.g);
      EXPECT_EQ(inside.g, inside.b);
    }
    Rgb beyond = readPixel(px(130 + c.barLengthX + 20), y);
    EXPECT_EQ(beyond.r, 0) << "fraction " << c.fraction;
    Rgb above = readPixel(px(300), px(300));
    EXPECT_EQ(above.r, 0) << "fraction " << c.fraction;
  }
}

TEST_F(LoadingBarTest, SlantedEdgesFollowTheParallelogram) {
  drawLoadingBar(0.5f);
  // Bottom row (ortho y 221): x from ~120.5; top row (y 259): from ~139.5.
  EXPECT_EQ(readPixel(px(118), px(221)).r, 0);
  EXPECT_EQ(readPixel(px(123), px(221)).r, 255);
  EXPECT_EQ(readPixel(px(136), px(259)).r, 0);
  EXPECT_EQ(readPixel(px(143), px(259)).r, 255);
}

TEST_F(LoadingBarTest, LeavesBlendOffAndModelviewCurrent) {
  drawLoadingBar(0.3f);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(glInteger(GL_MATRIX_MODE), GL_MODELVIEW);
  EXPECT_EQ(glInteger(GL_TEXTURE_BINDING_2D), 0);
}

// The observer brackets each frame: before, nothing of the frame is drawn
// yet (the previous frame's bar is still in the back buffer); after, the
// frame is complete. Without an observer nothing is called.
std::vector<std::string> gObserved;
void observe(float fraction, bool swapped) {
  Rgb bar = readPixel(px(140), px(240));
  gObserved.push_back(std::to_string(fraction).substr(0, 3) + (swapped ? " after " : " before ") +
                      std::to_string(bar.r));
}

TEST_F(LoadingBarTest, ObserverSeesEachFrameBeforeAndAfterIt) {
  drawLoadingBar(0.0f);  // an empty bar: black where the next one is white
  gLoadingBarObserver = observe;
  drawLoadingBar(0.5f);
  drawLoadingBar(0.0f);
  gLoadingBarObserver = nullptr;
  drawLoadingBar(0.5f);
  EXPECT_EQ(gObserved, (std::vector<std::string>{"0.5 before 0", "0.5 after 255", "0.0 before 255", "0.0 after 0"}));
}

}  // namespace

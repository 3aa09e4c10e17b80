// Layers and camera layers stepping through their time windows, driven frame
// by frame as the Demo does: the clock's advance ends frame n, then the
// layer's update, render and finish run at the new demo time.
#include "runtime/Layer.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "animation/Translation.h"
#include "scene/Camera.h"
#include "tests/scene/SceneFixtures.h"
#include "tests/support/ClockDriver.h"
#include "tests/support/GLTest.h"
#include "tests/support/StateBreakers.h"

namespace {

typedef std::vector<std::string> Log;

int countOf(const Log& log, const std::string& entry) {
  return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

class LayerTest : public SceneGLTest {
 protected:
  // Moves demo time to t (whole milliseconds, at least one frame), then one
  // frame of the layer: update, render, finish.
  void frameAt(Layer& layer, float t) {
    uint32_t ms = static_cast<uint32_t>(t * 1000.0f + 0.5f) - static_cast<uint32_t>(clock.time * 1000.0f + 0.5f);
    driver.frame(ms);
    layer.update();
    layer.render();
    layer.finish();
  }
  ClockDriver driver;
  DemoClock& clock = driver.clock;
};

TEST_F(LayerTest, SingleWindowIsHalfOpenThenFinishedForGood) {
  RecordingNode root("root", &log);
  Layer layer(&root);
  layer.addWindow(10.0f, 20.0f);
  layer.prime();
  struct {
    float t;
    bool active, finished;
  } frames[] = {{5, false, false},  {9.5f, false, false}, {10, true, false}, {15, true, false},
                {19.5f, true, false}, {20, false, false}, {20.5f, false, true}, {30, false, true}};
  for (const auto& f : frames) {
    log.clear();
    frameAt(layer, f.t);
    SCOPED_TRACE(testing::Message() << "t = " << f.t);
    EXPECT_EQ(layer.active, f.active);
    EXPECT_EQ(layer.finished, f.finished);
    EXPECT_EQ(countOf(log, "update root"), f.active ? 1 : 0);
    EXPECT_EQ(countOf(log, "draw root"), f.active ? 1 : 0);
  }
}

TEST_F(LayerTest, TouchingWindowsLeaveOneFrameOut) {
  RecordingNode root("root", &log);
  Layer layer(&root);
  layer.addWindow(10.0f, 20.0f);
  layer.addWindow(20.0f, 30.0f);
  layer.prime();
  frameAt(layer, 19.5f);
  EXPECT_TRUE(layer.active);
  frameAt(layer, 20.0f);
  EXPECT_FALSE(layer.active) << "still the first window: 20 is past its end";
  EXPECT_EQ(layer.windowIndex, 0u);
  log.clear();
  frameAt(layer, 20.5f);  // steps to the second window, drawn without it
  EXPECT_FALSE(layer.active);
  EXPECT_EQ(layer.windowIndex, 1u);
  EXPECT_TRUE(log.empty());
  frameAt(layer, 21.0f);
  EXPECT_TRUE(layer.active);
}

TEST_F(LayerTest, JumpPastSeveralWindowsCatchesUpOnePerFrame) {
  RecordingNode root("root", &log);
  Layer layer(&root);
  layer.addWindow(10.0f, 20.0f);
  layer.addWindow(30.0f, 40.0f);
  layer.prime();
  frameAt(layer, 5.0f);
  frameAt(layer, 50.0f);
  EXPECT_EQ(layer.windowIndex, 1u);
  EXPECT_EQ(layer.windowStart, 30.0f);
  EXPECT_FALSE(layer.finished);
  frameAt(layer, 50.5f);
  EXPECT_TRUE(layer.finished);
  EXPECT_EQ(countOf(log, "update root"), 0);
  EXPECT_EQ(countOf(log, "draw root"), 0);
}

TEST_F(LayerTest, EmptyWindowNeverShowsAndInactiveLayerPausesItsAnimation) {
  CountingTransformation motion;
  TransformNode root(&motion);
  Layer layer(&root);
  layer.addWindow(1.0f, 2.0f);
  layer.addWindow(3.0f, 3.0f);  // start not below end: never active
  layer.addWindow(4.0f, 5.0f);
  layer.prime();
  int updatesAtEndOfFirst = 0;
  for (int ms = 500; ms <= 6000; ms += 500) {
    frameAt(layer, ms / 1000.0f);
    float t = clock.time;
    if (t > 2.0f && t < 4.0f) {
      EXPECT_FALSE(layer.active) << "t = " << t;
    }
    if (t == 2.0f) updatesAtEndOfFirst = motion.updates;
    if (t == 3.5f) {
      EXPECT_EQ(motion.updates, updatesAtEndOfFirst) << "paused between windows";
    }
  }
  // Active at 1.0, 1.5, then 4.0, 4.5: resumed where it stopped.
  EXPECT_EQ(updatesAtEndOfFirst, 2);
  EXPECT_EQ(motion.updates, 4);
  EXPECT_TRUE(layer.finished);
}

TEST_F(LayerTest, LayerWithoutWindowsIsFinishedAndNeverTouchesItsRoot) {
  RecordingNode root("root", &log);
  Layer primed(&root), unprimed(&root);
  primed.prime();
  EXPECT_TRUE(primed.finished);
  for (int i = 1; i <= 3; ++i) {
    frameAt(primed, float(i));
    unprimed.update();
    unprimed.render();
  }
  EXPECT_FALSE(primed.active);
  EXPECT_TRUE(unprimed.finished);
  EXPECT_EQ(countOf(log, "update root"), 0);
  EXPECT_EQ(countOf(log, "draw root"), 0);
}

TEST_F(LayerTest, CameraLayerKeepsTheViewLoadedUntilFinish) {
  Translation eye(0, 0, 10);
  Camera camera(&eye);
  CameraLayer cameraLayer(&camera);
  cameraLayer.addWindow(0.0f, 100.0f);
  cameraLayer.prime();
  std::vector<DrawRecord> draws;
  RecordingNode scene("scene", &log, &draws);
  Layer layer(&scene);
  layer.addWindow(0.0f, 100.0f);
  layer.prime();

  driver.frame(16);
  cameraLayer.update();
  layer.update();
  GLint depth = glInteger(GL_MODELVIEW_STACK_DEPTH);
  cameraLayer.render();
  EXPECT_EQ(glInteger(GL_MODELVIEW_STACK_DEPTH), depth + 1);
  layer.render();
  layer.finish();
  cameraLayer.finish();
  EXPECT_EQ(glInteger(GL_MODELVIEW_STACK_DEPTH), depth);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_FLOAT_EQ(draws[0].modelview[14], -10.0f) << "the plain layer is drawn through the camera";
}

TEST_F(LayerTest, InactiveCameraLayerAdvancesOnceMoreThenStandsStill) {
  CountingTransformation eye;
  Camera camera(&eye);
  CameraLayer layer(&camera);
  layer.addWindow(1.0f, 2.0f);
  layer.addWindow(4.0f, 5.0f);
  layer.prime();
  struct {
    float t;
    int updates;  // total transformation updates after this frame
    bool drawn;
  } frames[] = {
      {0.5f, 1, false},  // before the first window: one update, then the guard holds
      {0.75f, 1, false},
      {1.0f, 1, true},  // first active frame: flag still set, no advance
      {1.5f, 2, true},
      {2.0f, 3, false},  // the frame after the last drawn one advances once more
      {2.5f, 3, false},  // steps to the second window and stands still
      {3.0f, 3, false},
      {4.0f, 3, true},
      {4.5f, 4, true},
      {5.0f, 5, false},
      {5.5f, 5, false},  // becomes finished
      {6.0f, 5, false},
  };
  for (const auto& f : frames) {
    GLint depth = glInteger(GL_MODELVIEW_STACK_DEPTH);
    driver.frame(static_cast<uint32_t>(f.t * 1000.0f + 0.5f) - static_cast<uint32_t>(clock.time * 1000.0f + 0.5f));
    layer.update();
    layer.render();
    EXPECT_EQ(glInteger(GL_MODELVIEW_STACK_DEPTH), depth + (f.drawn ? 1 : 0)) << "t = " << f.t;
    layer.finish();
    EXPECT_EQ(glInteger(GL_MODELVIEW_STACK_DEPTH), depth);
    EXPECT_EQ(eye.updates, f.updates) << "t = " << f.t;
    EXPECT_EQ(layer.active, f.drawn) << "t = " << f.t;
  }
}

TEST_F(LayerTest, InactiveCameraLayerNeitherBeginsNorEndsItsRoot) {
  RecordingNode root("root", &log);
  CameraLayer layer(&root);
  layer.addWindow(10.0f, 20.0f);
  layer.prime();
  frameAt(layer, 1.0f);
  frameAt(layer, 2.0f);
  EXPECT_EQ(countOf(log, "begin root"), 0);
  EXPECT_EQ(countOf(log, "end root"), 0);
  EXPECT_EQ(countOf(log, "update root"), 1);

  log.clear();
  frameAt(layer, 10.0f);
  Log expected = {"begin root", "draw root", "end root"};
  EXPECT_EQ(log, expected) << "the camera root's update is still guarded on its first active frame";
}

TEST_F(LayerTest, FinishedCameraLayerStillCallsUpdateExceptInTheFinishingFrame) {
  SceneNode root;
  CountingTransformation motion;
  TransformNode* child = new TransformNode(&motion);
  root.addChild(child);
  CameraLayer layer(&root);
  layer.addWindow(1.0f, 2.0f);
  layer.prime();
  frameAt(layer, 1.0f);
  frameAt(layer, 2.5f);
  ASSERT_TRUE(layer.finished);
  int before = motion.updates;
  EXPECT_EQ(before, 1) << "the finishing frame (guard clear) must not update";
  // Clear the guard by hand to see whether update is called at all.
  root.resetUpdate();
  frameAt(layer, 3.0f);
  EXPECT_EQ(motion.updates, before + 1);
  frameAt(layer, 3.5f);
  EXPECT_EQ(motion.updates, before + 1);
}

#ifdef DEMO_GL_CHECKS
// A layer's root is nobody's child, so the node checks never see its own
// begin and end (an error left in its draw is caught by its renderChildren);
// the layer checks them and names the root's class.
TEST_F(LayerTest, ChecksNameTheRootThatBrokeTheState) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    std::function<SceneNode*()> make;
    bool camera;
    const char* message;
  } cases[] = {
      {[] { return new PushesWithoutPop; }, false, "layer root PushesWithoutPop changed the modelview stack depth"},
      {[] { return new PushesProjection; }, false, "layer root PushesProjection changed the projection stack depth"},
      {[] { return new PushesAttrib; }, false, "layer root PushesAttrib changed the attribute stack depth from 0 to 1"},
      {[] { return new LeavesGLErrorInEnd; }, false, "layer root LeavesGLErrorInEnd left GL error 0x0500 pending"},
      {[] { return new LeavesGLErrorInEnd; }, true, "camera layer root LeavesGLErrorInEnd left GL error 0x0500"},
  };
  for (const Case& c : cases) {
    auto frame = [&] {
      SceneNode* root = c.make();
      Layer* layer = c.camera ? new CameraLayer(root) : new Layer(root);
      layer->addWindow(0.0f, 10.0f);
      layer->prime();
      frameAt(*layer, 1.0f);
      exit(0);
    };
    EXPECT_DEATH(frame(), c.message) << c.message;
  }
  // The same frame with a well-behaved root passes both kinds.
  for (bool camera : {false, true}) {
    auto frame = [&] {
      Layer* layer = camera ? new CameraLayer(new SceneNode) : new Layer(new SceneNode);
      layer->addWindow(0.0f, 10.0f);
      layer->prime();
      frameAt(*layer, 1.0f);
      exit(0);
    };
    EXPECT_EXIT(frame(), testing::ExitedWithCode(0), "") << (camera ? "camera" : "plain");
  }
}

// Windows go forward in time: touching windows and an empty window (start
// above end, which the late cubes use) are fine; one that starts before the
// previous one ends is named.
TEST_F(LayerTest, WindowsOutOfOrderAbortNamingTheWindow) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto add = [](std::initializer_list<std::pair<float, float>> windows) {
    SceneNode root;
    Layer layer(&root);
    for (const auto& w : windows) layer.addWindow(w.first, w.second);
    exit(0);
  };
  EXPECT_DEATH(add({{10, 20}, {5, 8}}), "Layer::addWindow: window \\(5, 8\\) starts before the previous window ends at 20");
  EXPECT_DEATH(add({{10, 20}, {15, 30}}), "window \\(15, 30\\) starts before the previous window ends at 20");
  EXPECT_EXIT(add({{10, 20}, {20, 30}, {40, 50}}), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(add({{151.9f, 140.0f}}), testing::ExitedWithCode(0), "");
}
#endif

}  // namespace

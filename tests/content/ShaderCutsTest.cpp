// The final pass tears the picture for a moment at every scene cut, and GLSL
// cannot read the timeline, so the cut times reach it from
// content/CameraCuts.h as a define. They are held here against the
// production's own timeline: every camera change (a camera window opening
// after the start, the camera-switch sync event) must have its tear, and
// every tear must sit on a camera change or on the start of some layer's
// window, compared as the floats both sides store.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>

#include "content/CameraCuts.h"
#include "runtime/DemoClock.h"
#include "runtime/Layer.h"
#include "tests/content/Production.h"
#include "tests/support/GLTest.h"

namespace {

class ShaderCutsTest : public GLTest {};

TEST_F(ShaderCutsTest, TvTearsAtEveryCameraChangeAndOnlyWhereTheTimelineChanges) {
  Demo* demo = production();
  std::set<float> cameraChanges, windowStarts;
  auto collect = [&](Layer* layer) {
    const bool camera = dynamic_cast<CameraLayer*>(layer) != nullptr;
    for (float start : layer->startTimes) {
      windowStarts.insert(start);
      if (camera && start > 0.0f) cameraChanges.insert(start);
    }
  };
  for (Layer* layer : demo->layers) collect(layer);
  for (CameraLayer* layer : demo->cameraLayers) collect(layer);
  for (const SyncEvent& e : gClock->syncEvents)
    if (e.flags & SyncFlagCameraSwitch) cameraChanges.insert(e.time);
  ASSERT_FALSE(cameraChanges.empty());

  const std::set<float> cuts(std::begin(CameraCuts), std::end(CameraCuts));
  EXPECT_TRUE(std::is_sorted(std::begin(CameraCuts), std::end(CameraCuts)));
  EXPECT_EQ(cuts.size(), std::size(CameraCuts)) << "a cut is listed twice";
  for (float change : cameraChanges) EXPECT_EQ(cuts.count(change), 1u) << "CameraCuts has no cut at " << change << " s";
  for (float cut : cuts)
    EXPECT_TRUE(cameraChanges.count(cut) || windowStarts.count(cut))
        << "CameraCuts has a cut at " << cut << " s, where no camera changes and no window opens";
}

}  // namespace

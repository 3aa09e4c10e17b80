// The final pass tears the picture for a moment at every scene cut, and GLSL
// cannot read the timeline, so the cut times are written into its vertex
// stage (simple.vert works out the tear's strength once per vertex). They are
// held here against the production's own timeline: every camera change (a
// camera window opening after the start, the camera-switch sync event) must
// have its tear, and every tear must sit on a camera change or on the start
// of some layer's window, compared as the floats both sides store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "runtime/DemoClock.h"
#include "runtime/Layer.h"
#include "tests/content/Production.h"
#include "tests/support/Files.h"
#include "tests/support/GLTest.h"

namespace {

class ShaderCutsTest : public GLTest {};

std::set<float> finalPassCutTimes() {
  const std::string source = readFile("data/shaders/simple.vert");
  EXPECT_FALSE(source.empty()) << "data/shaders/simple.vert is missing";
  std::set<float> cuts;
  const std::regex cut(R"(cutPulse\s*\([^,()]*,\s*([0-9]+(\.[0-9]*)?)\s*\))");
  for (std::sregex_iterator m(source.begin(), source.end(), cut), end; m != end; ++m)
    cuts.insert(std::strtof((*m)[1].str().c_str(), nullptr));
  return cuts;
}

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

  const std::set<float> cuts = finalPassCutTimes();
  ASSERT_FALSE(cuts.empty()) << "simple.vert has no cutPulse(t, time) calls; update this test";
  for (float change : cameraChanges) EXPECT_EQ(cuts.count(change), 1u) << "simple.vert has no cut at " << change << " s";
  for (float cut : cuts)
    EXPECT_TRUE(cameraChanges.count(cut) || windowStarts.count(cut))
        << "simple.vert cuts at " << cut << " s, where no camera changes and no window opens";
}

}  // namespace

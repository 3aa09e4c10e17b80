// The timeline as registered: which layers exist, in which order, with which
// windows, and what is on screen at sample times of the show.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/content/Production.h"

namespace {

using TimelineTest = ProductionTest;

// One row of the single-scene table: a scene number and the windows of its only layer. The pairs
// are (start, end) in the order of the layer's own startTimes and endTimes, because they are
// compared by index.
struct Windows {
  int scene;
  std::vector<std::pair<float, float>> windows;
};

// Exact: the times are single-precision values, and a slip of one ulp moves
// a window edge across a frame boundary in a capture.
void expectWindows(const Layer* layer, const std::vector<std::pair<float, float>>& windows, const char* what) {
  // Both lengths are checked before the loop indexes the vectors. A failed ASSERT leaves only this
  // helper, so the calling test goes on to its next layer, and `what` has to say which one was
  // wrong.
  ASSERT_EQ(layer->startTimes.size(), windows.size()) << what;
  ASSERT_EQ(layer->endTimes.size(), windows.size()) << what;
  for (size_t i = 0; i < windows.size(); ++i) {
    EXPECT_EQ(layer->startTimes[i], windows[i].first) << what << " window " << i;
    EXPECT_EQ(layer->endTimes[i], windows[i].second) << what << " window " << i;
  }
}

TEST_F(TimelineTest, ListsHoldEveryLayerOnceAndCamerasWhereTheyBelong) {
  // The total is the sum of what the tests below look up: 14 scenes with one layer each, then 9
  // fades, 3 spiral streams, 110 cubes, 3 corridor layers, 25 house pairs and 10 flashes, so 14 +
  // 160 = 174. Adding a layer means changing this number and the matching count below.
  ASSERT_EQ(demo->layers.size(), 174u);
  ASSERT_EQ(demo->cameraLayers.size(), 3u);
  // Scenes 1-3 are camera layers registered in the scene list itself.
  for (int i = 0; i < 3; ++i) EXPECT_NE(dynamic_cast<CameraLayer*>(demo->layers[i]), nullptr) << i;
  for (size_t i = 3; i < demo->layers.size(); ++i)
    EXPECT_EQ(dynamic_cast<CameraLayer*>(demo->layers[i]), nullptr) << "layer " << i << " is a camera";
  // A set drops duplicates, so a layer listed twice or two layers sharing a root would bring the
  // size below 174 + 3 = 177.
  std::set<const void*> roots;
  for (Layer* layer : demo->layers) roots.insert(layer->root);
  for (CameraLayer* layer : demo->cameraLayers) roots.insert(layer->root);
  EXPECT_EQ(roots.size(), 177u) << "every layer has a root of its own";
}

TEST_F(TimelineTest, SingleSceneLayersHaveTheirWindows) {
  // Holds just the scenes that own exactly one layer; 9, 10, 12, 15, 16 and 20 own several and are
  // checked in the next test.
  const std::vector<Windows> table = {
      {1, {{81.07f, 110.77f}, {140.0f, 144.1f}, {147.8f, 155.2f}}},
      {2, {{110.77f, 140.0f}}},
      {3, {{51.07f, 81.07f}, {144.1f, 147.8f}, {155.2f, 180.8f}}},
      {4, {{51.07f, 81.07f}, {144.1f, 147.8f}}},
      {5, {{0.0f, 81.07f}, {144.1f, 151.9f}, {152.823f, 153.746f}, {155.2f, 173.99f}}},
      {6, {{81.07f, 110.77f}, {140.0f, 144.1f}, {151.9f, 152.823f}, {153.746f, 155.2f}}},
      {7, {{81.07f, 110.77f}, {140.0f, 144.1f}}},
      {8, {{110.77f, 140.0f}}},
      {11, {{155.2f, 175.0f}}},
      {13, {{0.0f, 25.21f}}},
      {14, {{24.21f, 81.07f}}},
      {17, {{23.0f, 51.07f}}},
      {18, {{0.0f, 22.15f}}},
      {19, {{101.21f, 110.77f}, {140.0f, 144.1f}, {151.9f, 175.1f}}},
  };
  for (const Windows& row : table) {
    std::vector<Layer*> layers = layersOfScene(demo, row.scene);
    // Guards layers[0], and catches a builder that was called twice or not at all.
    ASSERT_EQ(layers.size(), 1u) << "scene " << row.scene;
    expectWindows(layers[0], row.windows, ("scene " + std::to_string(row.scene)).c_str());
  }
  // These three windows join end to end from 0 to 51.07, where scene 3 takes over with its first
  // window, so moving one edge means moving its neighbour too.
  expectWindows(demo->cameraLayers[0], {{0.0f, 22.15f}}, "camera 22");
  expectWindows(demo->cameraLayers[1], {{22.15f, 31.12f}}, "camera 23");
  expectWindows(demo->cameraLayers[2], {{31.12f, 51.07f}}, "camera 24");
}

TEST_F(TimelineTest, RepeatedBuildersHaveTheirWindowsInCallOrder) {
  // Fades by (start, duration); the end is their float sum.
  std::vector<Layer*> fades = layersOfScene(demo, 9);
  // One beat in seconds. The other spacings here are multiples of it: cubes start half a beat
  // apart, house pairs two beats, flashes four.
  const float beat = 0.46153843f;
  const std::vector<std::pair<float, float>> fadeTimes = {
      {108.77f, 2.0f}, {110.77f, 1.0f}, {21.15f, 1.0f},     {22.15f, beat}, {170.0f, 4.0f},
      {49.07f, 2.0f},  {51.07f, beat},  {80.60846f, beat}, {81.07f, beat}};
  ASSERT_EQ(fades.size(), fadeTimes.size());
  for (size_t i = 0; i < fades.size(); ++i) {
    // Stored as floats so that the sum is rounded to single precision before the exact comparison;
    // an end typed as a decimal could be an ulp away. The index is the call order, not time order:
    // the fade at 21.15 comes third, after the one at 110.77.
    const float start = fadeTimes[i].first, end = start + fadeTimes[i].second;
    expectWindows(fades[i], {{start, end}}, ("fade " + std::to_string(i)).c_str());
  }

  // Starts lie four beats apart, and all three streams end at 140.0 together with scene 2's
  // window.
  const float spiralStarts[3] = {110.77f, 112.61615f, 114.4623f};
  std::vector<Layer*> spirals = layersOfScene(demo, 10);
  ASSERT_EQ(spirals.size(), 3u);
  for (int i = 0; i < 3; ++i) expectWindows(spirals[i], {{spiralStarts[i], 140.0f}}, "spiral streams");

  std::vector<Layer*> cubes = layersOfScene(demo, 12);
  ASSERT_EQ(cubes.size(), 110u);
  // The first hundred start from 110.77 to about 133.62 (k = 99) and share the end at 140.0.
  for (int k = 0; k < 100; ++k) expectWindows(cubes[k], {{110.77f + k * 0.23076922f, 140.0f}}, "cube");
  // The last ten start at 151.9 or later but keep the end at 140.0, so end lies before start. The
  // last test in this file shows what follows from that.
  for (int k = 0; k < 10; ++k) expectWindows(cubes[100 + k], {{151.9f + k * 0.23076922f, 140.0f}}, "late cube");

  const float corridorStarts[3] = {32.12f, 38.12f, 45.12f};
  std::vector<Layer*> corridor = layersOfScene(demo, 15);
  ASSERT_EQ(corridor.size(), 3u);
  for (int i = 0; i < 3; ++i) expectWindows(corridor[i], {{corridorStarts[i], 51.07f}}, "corridor");

  std::vector<Layer*> houses = layersOfScene(demo, 16);
  ASSERT_EQ(houses.size(), 25u);
  // Literals pin the first, second and last start independently of the formula in the loop, so a
  // wrong constant there can't go unnoticed.
  EXPECT_EQ(houses[0]->startTimes[0], 32.043079f);
  EXPECT_EQ(houses[1]->startTimes[0], 32.966156f);
  EXPECT_EQ(houses[24]->startTimes[0], 54.196922f);
  for (int k = 0; k < 25; ++k) {
    // Each pair lasts sixteen beats, so neighbours overlap. The last one runs from about 54.20 to
    // 61.58, well past the camera change at 51.07.
    const float t = 31.12f + 0.92307687f + k * 0.92307687f;
    expectWindows(houses[k], {{t, t + 7.3846154f}}, "house pair");
  }

  // The flashes' listed start times are one ulp off the float formula for
  // half of them (53.056152 and 67.825386 are the double sum rounded once);
  // the listed values hold, the formula only within that ulp.
  std::vector<Layer*> flashes = layersOfScene(demo, 20);
  ASSERT_EQ(flashes.size(), 10u);
  EXPECT_EQ(flashes[0]->startTimes[0], 51.21f);
  EXPECT_EQ(flashes[1]->startTimes[0], 53.056152f);
  EXPECT_EQ(flashes[9]->startTimes[0], 67.825386f);
  for (int k = 0; k < 10; ++k) {
    const float t = flashes[k]->startTimes[0];
    // Floats between 64 and 128 are about 7.6e-6 apart, so 8e-6 admits a slip of one ulp for the
    // latest flashes but not of two.
    EXPECT_NEAR(t, 51.21f + k * 1.8461537f, 8e-6) << "flash " << k;
    // The end is built from the layer's own start, so the length of one beat is still checked
    // exactly although the start is only near the formula.
    expectWindows(flashes[k], {{t, t + beat}}, "flash");
  }
}

// What is on screen, by time: the camera in charge and the scenes active.
struct Moment {
  float t;
  // A scene number: 1 to 3 come from demo->layers, 22 to 24 from demo->cameraLayers.
  int camera;
  // Leaves out the cameras. Being a set, it counts a scene once however many of its layers are
  // active: at 40.0 eight house pairs overlap and give a single 16.
  std::set<int> scenes;
};

TEST_F(TimelineTest, WhatIsOnScreenByTime) {
  // The row at 22.15 sits exactly on an edge: camera 22 and scene 18 end there and camera 23
  // begins, and only the latter is expected. A window therefore has to include its start and
  // exclude its end.
  const std::vector<Moment> table = {
      {0.0f, 22, {5, 13, 18}},
      {12.0f, 22, {5, 13, 18}},
      {21.5f, 22, {5, 13, 18, 9}},
      {22.15f, 23, {5, 13, 9}},
      {22.7f, 23, {5, 13}},
      {23.5f, 23, {5, 13, 17}},
      {25.0f, 23, {5, 13, 14, 17}},
      {28.0f, 23, {5, 14, 17}},
      {31.5f, 24, {5, 14, 17}},
      {32.5f, 24, {5, 14, 17, 15, 16}},
      {40.0f, 24, {5, 14, 17, 15, 16}},
      {49.5f, 24, {5, 14, 17, 15, 16, 9}},
      // The last house pairs run their sixteen beats into the circling
      // camera's first window (pair 24 until 61.58 s).
      {51.1f, 3, {4, 5, 14, 9, 16}},
      {51.3f, 3, {4, 5, 14, 9, 20, 16}},
      {52.0f, 3, {4, 5, 14, 16}},
      {61.5f, 3, {4, 5, 14, 16}},
      {61.7f, 3, {4, 5, 14}},
      {67.9f, 3, {4, 5, 14, 20}},
      {70.0f, 3, {4, 5, 14}},
      {80.8f, 3, {4, 5, 14, 9}},
      {81.2f, 1, {6, 7, 9}},
      {95.0f, 1, {6, 7}},
      {105.0f, 1, {6, 7, 19}},
      {109.0f, 1, {6, 7, 19, 9}},
      {111.0f, 2, {8, 10, 12, 9}},
      {125.0f, 2, {8, 10, 12}},
      {141.0f, 1, {6, 7, 19}},
      {145.0f, 3, {4, 5}},
      {150.0f, 1, {5}},
      {152.0f, 1, {19, 6}},
      {153.0f, 1, {19, 5}},
      {154.0f, 1, {19, 6}},
      {160.0f, 3, {5, 11, 19}},
      {172.0f, 3, {5, 11, 19, 9}},
      {174.5f, 3, {11, 19}},
      {175.05f, 3, {19}},
      {177.0f, 3, {}},
  };
  // Runs parallel to demo->layers: scenes[i] is the scene number of layers[i], so the sizes must
  // agree before the loop uses one index for both.
  const std::vector<int> scenes = expectedLayerScenes();
  ASSERT_EQ(demo->layers.size(), scenes.size());
  for (const Moment& m : table) {
    std::vector<int> cameras;
    std::set<int> active;
    for (size_t i = 0; i < demo->layers.size(); ++i) {
      if (!inWindow(demo->layers[i], m.t)) continue;
      if (scenes[i] <= 3) cameras.push_back(scenes[i]);
      else active.insert(scenes[i]);
    }
    // Position in cameraLayers gives the scene number, 0 to 22 up to 2 to 24.
    for (int c = 0; c < 3; ++c)
      if (inWindow(demo->cameraLayers[c], m.t)) cameras.push_back(22 + c);
    // Cameras go into a vector rather than a set, so a gap between windows (0) and an overlap (2)
    // both fail here, before cameras[0] is read.
    ASSERT_EQ(cameras.size(), 1u) << "t = " << m.t << ": exactly one camera in charge";
    EXPECT_EQ(cameras[0], m.camera) << "t = " << m.t;
    EXPECT_EQ(active, m.scenes) << "t = " << m.t;
  }
}

TEST_F(TimelineTest, LateCubesStepPastTheirWindowsWithoutShowing) {
  std::vector<Layer*> cubes = layersOfScene(demo, 12);
  ASSERT_EQ(cubes.size(), 110u);
  // With a start of 151.9 or more and an end of 140.0, no time is both past the start and before
  // the end.
  for (int k = 100; k < 110; ++k) {
    EXPECT_GE(cubes[k]->startTimes[0], 151.9f);
    // Sampling begins at the end time, so it also covers the stretch from 140.0 to 151.9, which
    // would count as active if the two edges were ever swapped. ASSERT stops at the first hit
    // instead of reporting every sample.
    for (float t = 140.0f; t < 180.0f; t += 0.05f) ASSERT_FALSE(inWindow(cubes[k], t)) << k << " at " << t;
  }
}

}  // namespace

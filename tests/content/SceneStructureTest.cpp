// Scene graphs as the recipes build them: shared nodes added under several
// parents (not copies), the node chains of the repeated builders, and the
// cameras' paths and switch.
#include <vector>

#include "animation/Alternator.h"
#include "animation/FollowSpline.h"
#include "animation/SplineTracker.h"
#include "animation/Translation.h"
#include "geometry/Box.h"
#include "materials/DiffuseTexture.h"
#include "particles/ParticleEmitter.h"
#include "particles/ParticleSystem.h"
#include "scene/Beam.h"
#include "scene/Camera.h"
#include "scene/FollowCameraNode.h"
#include "scene/LightNode.h"
#include "scene/MeshNode.h"
#include "tests/content/Production.h"

namespace {

// Gives the tests a scene's root by number. A scene registered several times has one layer per
// call, and call counts them from 0 in registration order. A call past the last gives nullptr.
class SceneStructureTest : public ProductionTest {
 protected:
  SceneNode* root(int scene, size_t call = 0) {
    std::vector<Layer*> layers = layersOfScene(demo, scene);
    return call < layers.size() ? layers[call]->root : nullptr;
  }
};

// Steps down a chain that must not branch. A wrong child count is recorded without ending the
// test, since a fatal assertion cannot be used in a function that returns a value. The first child
// is still returned if there is one.
SceneNode* only(SceneNode* node) {
  EXPECT_EQ(node->children.size(), 1u);
  return node->children.empty() ? nullptr : node->children[0];
}

// Elements 12, 13 and 14 of the column-major matrix are the x, y and z of the translation, so the
// result is indexed 0 to 2. The node must be a TransformNode, because the pointer is used even
// after the expectation has failed.
const float* translation(SceneNode* node) {
  auto* t = dynamic_cast<TransformNode*>(node);
  EXPECT_NE(t, nullptr);
  return t->transformation->matrix() + 12;
}

// The spin node of a beam rig: three placements of one beam, then three
// placements of one jet, at (-2, 0, 0), (2, 0, 0), (0, 2, 0).
void expectRig(SceneNode* spin, int jetCount) {
  // Indices 0 to 5 are used below, so the count comes first. A fatal failure here leaves only this
  // helper, and the calling test goes on.
  ASSERT_EQ(spin->children.size(), 6u);
  SceneNode* beam = only(spin->children[0]);
  SceneNode* jet = only(spin->children[3]);
  EXPECT_NE(dynamic_cast<Beam*>(beam), nullptr);
  // Comparing pointers is the point: an equal copy under another placement would look the same but
  // fail here.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(only(spin->children[i]), beam) << "beam placement " << i;
    EXPECT_EQ(only(spin->children[3 + i]), jet) << "jet placement " << i;
  }
  const float offsets[3][2] = {{-2, 0}, {2, 0}, {0, 2}};
  for (int i = 0; i < 6; ++i) {
    // The jets repeat the beams' offsets: i = 4 is the second jet and takes offsets[1], (2, 0).
    EXPECT_FLOAT_EQ(translation(spin->children[i])[0], offsets[i % 3][0]);
    EXPECT_FLOAT_EQ(translation(spin->children[i])[1], offsets[i % 3][1]);
  }
  // The shared jet is a node around the particle system, so one more step down is needed.
  auto* particles = dynamic_cast<ParticleSystem*>(only(jet));
  ASSERT_NE(particles, nullptr);
  EXPECT_EQ(particles->settings.count, jetCount);
  EXPECT_EQ(particles->emitter->mode, 1);
}

TEST_F(SceneStructureTest, BeamRigsDrawOneBeamAndOneJetPoolThreeTimes) {
  SceneNode* terrain = root(7);
  // The cast of a null root is null too, so this also covers a missing layer.
  ASSERT_NE(dynamic_cast<FollowCameraNode*>(terrain), nullptr);
  ASSERT_EQ(terrain->children.size(), 2u);
  EXPECT_EQ(terrain->children[0]->children.size(), 2u) << "solid and wireframe terrain";
  expectRig(only(terrain->children[1]), 750);

  SceneNode* flying = root(17);
  ASSERT_NE(flying, nullptr);
  // Two single-child nodes lie between the root and the spin node; the third step reaches the spin
  // node itself.
  expectRig(only(only(only(flying))), 800);
}

TEST_F(SceneStructureTest, NebulaIsOneCloudAtSevenPlaces) {
  SceneNode* nebula = root(18);
  ASSERT_EQ(nebula->children.size(), 7u);
  SceneNode* cloud = only(nebula->children[0]);
  auto* particles = dynamic_cast<ParticleSystem*>(cloud);
  ASSERT_NE(particles, nullptr);
  EXPECT_EQ(particles->settings.count, 15);
  EXPECT_EQ(particles->emitter->mode, 0);
  const float places[7][3] = {{-15, 0, 30}, {-2, 2, 25}, {8, -4, 28}, {16, -5, 22}, {-5, -5, 12}, {4, 1, 12}, {2, -1, 0}};
  for (int i = 0; i < 7; ++i) {
    // All seven placements hold the same node, so the 15 particles counted above are the whole
    // pool, not 15 for each place.
    EXPECT_EQ(only(nebula->children[i]), cloud) << i;
    for (int a = 0; a < 3; ++a) EXPECT_FLOAT_EQ(translation(nebula->children[i])[a], places[i][a]) << i;
  }
}

TEST_F(SceneStructureTest, CorridorWallsAndHousesAreSharedWithinACallOnly) {
  for (size_t call = 0; call < 3; ++call) {
    SceneNode* segment = root(15, call);
    ASSERT_EQ(segment->children.size(), 3u);
    EXPECT_EQ(only(segment->children[0]), only(segment->children[1])) << "one wall, two places";
    // The segments follow each other along negative z: 0, -200 and -400 for the three calls.
    EXPECT_FLOAT_EQ(translation(segment)[2], -200.0f * call);
  }
  // Sharing ends at the call: the first two segments must have different wall nodes.
  EXPECT_NE(only(root(15, 0)->children[0]), only(root(15, 1)->children[0]));

  for (size_t k = 0; k < 25; ++k) {
    SceneNode* pair = root(16, k);
    ASSERT_EQ(pair->children.size(), 2u);
    SceneNode* house = only(pair->children[0]);
    EXPECT_EQ(only(pair->children[1]), house) << "both houses of pair " << k << " grow in step";
    ASSERT_EQ(house->children.size(), 2u);
    // The house's second child is a node that holds the dust, not the particle system itself.
    auto* dust = dynamic_cast<ParticleSystem*>(only(house->children[1]));
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->emitter->mode, 2) << "a single burst of dust";
    // The pairs stand 18 apart, so the last one, k = 24, is at z = -432.
    EXPECT_FLOAT_EQ(translation(pair)[2], -18.0f * k);
  }
}

TEST_F(SceneStructureTest, EachSpiralCallHasTwoOppositeStreamsOnOneLoop) {
  for (size_t call = 0; call < 3; ++call) {
    SceneNode* streams = root(10, call);
    ASSERT_EQ(streams->children.size(), 2u);
    auto* first = dynamic_cast<ParticleSystem*>(streams->children[0]);
    auto* second = dynamic_cast<ParticleSystem*>(streams->children[1]);
    ASSERT_TRUE(first && second);
    auto* e1 = dynamic_cast<SpiralEmitter*>(first->emitter);
    auto* e2 = dynamic_cast<SpiralEmitter*>(second->emitter);
    ASSERT_TRUE(e1 && e2);
    // Half a turn in radians. Only the difference is fixed, so the first stream may start at any
    // phase.
    EXPECT_FLOAT_EQ(e2->phase - e1->phase, 3.1415927f);
    auto* f1 = dynamic_cast<FollowSpline*>(first->transformation);
    auto* f2 = dynamic_cast<FollowSpline*>(second->transformation);
    ASSERT_TRUE(f1 && f2);
    EXPECT_NE(f1, f2) << "each stream has its own follower";
    EXPECT_EQ(f1->spline, f2->spline) << "on the same loop";
  }
  // The loop has already asserted the types for calls 0 and 1, so neither pointer is null here.
  auto* a = dynamic_cast<FollowSpline*>(static_cast<TransformNode*>(root(10, 0)->children[0])->transformation);
  auto* b = dynamic_cast<FollowSpline*>(static_cast<TransformNode*>(root(10, 1)->children[0])->transformation);
  EXPECT_NE(a->spline, b->spline) << "one loop per call";
}

TEST_F(SceneStructureTest, CamerasHaveTheirLightsAndTheSwitch) {
  // Cameras come from two lists: E and F are the first entries of demo->layers, A is in
  // cameraLayers.
  auto* cameraA = dynamic_cast<Camera*>(demo->cameraLayers[0]->root);
  auto* cameraF = dynamic_cast<Camera*>(demo->layers[1]->root);
  auto* cameraE = dynamic_cast<Camera*>(demo->layers[0]->root);
  ASSERT_TRUE(cameraA && cameraF && cameraE);
  for (Camera* camera : {cameraA, cameraF}) EXPECT_NE(dynamic_cast<LightNode*>(only(camera)), nullptr);
  EXPECT_FLOAT_EQ(translation(only(cameraA))[2], -80.0f);
  EXPECT_FLOAT_EQ(translation(only(cameraF))[2], 10.0f);
  auto* sw = dynamic_cast<Alternator*>(cameraE->transformation);
  ASSERT_NE(sw, nullptr);
  // The same bit as the flag of the sync event at 90 s that TextScheduleTest checks; a change to
  // one needs the other.
  EXPECT_EQ(sw->beatMask, 0x100u);
  EXPECT_FLOAT_EQ(sw->holdTime, 300.0f);
  EXPECT_NE(dynamic_cast<SplineTracker*>(sw->first), nullptr);
  EXPECT_NE(dynamic_cast<SplineTracker*>(sw->second), nullptr);
  // The casts to Layer* give the list a single element type, as cameraLayers holds a derived one.
  for (Layer* layer : {demo->layers[2], static_cast<Layer*>(demo->cameraLayers[1]),
                       static_cast<Layer*>(demo->cameraLayers[2])}) {
    auto* camera = dynamic_cast<Camera*>(layer->root);
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(dynamic_cast<SplineTracker*>(camera->transformation), nullptr);
    EXPECT_TRUE(camera->children.empty());
  }
}

// Camera A runs both of its curves once in its 22.15 s window: from the
// second point of the open eye curve to the last but one.
TEST_F(SceneStructureTest, OpeningCameraRunsItsCurvesInItsWindow) {
  auto* tracker = dynamic_cast<SplineTracker*>(static_cast<Camera*>(demo->cameraLayers[0]->root)->transformation);
  ASSERT_NE(tracker, nullptr);
  // Speed times window length is the share of the curve covered: about 0.04515 per second over
  // 22.15 s makes 1.
  EXPECT_NEAR(tracker->positionSpeed * 22.15f, 1.0f, 1e-5);
  EXPECT_NEAR(tracker->targetSpeed * 22.15f, 1.0f, 1e-5);
  Vector3 p;
  // Parameters 0 and 1 are the two ends of that run, so these are the eye's first and last
  // positions.
  tracker->positionSpline->evaluate(&p, 0.0f);
  EXPECT_FLOAT_EQ(p.x, -16.0f);
  EXPECT_FLOAT_EQ(p.z, 42.0f);
  tracker->positionSpline->evaluate(&p, 1.0f);
  EXPECT_FLOAT_EQ(p.y, 8.0f);
  EXPECT_FLOAT_EQ(p.z, 0.0f);
}

}  // namespace

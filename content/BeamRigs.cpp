// Terrain and beam-rig scenes; see BeamRigs.h.
#include "content/BeamRigs.h"

#include "animation/Move.h"
#include "animation/Rotate.h"
#include "animation/Scale.h"
#include "animation/Translation.h"
#include "animation/FollowSpline.h"
#include "content/BuildHelpers.h"
#include "geometry/Grid.h"
#include "gpu/ResourceIds.h"
#include "materials/TerrainMaterial.h"
#include "scene/Beam.h"
#include "scene/FollowCameraNode.h"
#include "scene/MeshNode.h"

// The small closed wobble both rigs ride on ("B").
static CatmullRomSpline* wobblePath() {
  return makeSpline({point(-2, 3, 0), point(0, 0, 0), point(0, 2, 0), point(0, -1, 0)}, true);
}

// The parameters carry what differs between the two rigs; an edit to the other settings changes
// the terrain's jets and the flying rig's alike.
static ParticleSystem* sparkJet(int count, float lifeRange, float sizeMin, float sizeRange) {
  ParticleSettings s = defaultParticles(count);
  s.gravity = -15.0f;
  s.lifeMin = 1.5f;
  s.lifeRange = lifeRange;
  s.speedMin = 0.02f;
  s.speedRange = 0.1f;
  s.sizeMin = sizeMin;
  s.sizeRange = sizeRange;
  s.fade = true;
  s.fadeInTime = 0.7f;
  s.fadeOutTime = 0.5f;
  s.colour = colour(0.5f, 0.5f, 0.8f);
  s.colourVariation = colour(0.3f, 0.3f, 0.2f);
  return new ParticleSystem(s, GlowSpriteSlot, CloudSlot, sphereEmitter(1, 0.05f),
                            keep(new FollowSpline(wobblePath(), 0.2f)));
}

// Three beams, then three jets, at the same three offsets under `spin`.
static void addRig(TransformNode* spin, SceneNode* jetParticles) {
  Beam* beam = new Beam(0, 0, 190, 1, 0, 0, 0, 1, keep(new Translation(0, 0, 0)));
  TransformNode* jet = rotateNode(HalfPi, 1, 0, 0);
  jet->addChild(jetParticles);
  const float offsets[3][3] = {{-2, 0, 0}, {2, 0, 0}, {0, 2, 0}};
  // The casts give the braced list one element type, without which the loop would not compile. Two
  // nodes at three offsets make six placements; swapping the loops would interleave beams and jets
  // under spin.
  for (SceneNode* shared : {static_cast<SceneNode*>(beam), static_cast<SceneNode*>(jet)}) {
    for (const auto& o : offsets) {
      TransformNode* place = translateNode(o[0], o[1], o[2]);
      place->addChild(shared);
      spin->addChild(place);
    }
  }
}

void buildTerrainBeams(Demo* demo) {
  FollowCameraNode* root = new FollowCameraNode();

  // -300 is minus half of 3 * 200, the mesh scale times the grid's last argument, so a change to
  // either calls for a new offset.
  TransformNode* terrain = translateNode(-300, -50, -300);
  terrain->addChild(
      new MeshNode(keep(new Scale(3, 1, 3)),
                   keep(new Grid(keep(new TerrainMaterial(false, HeightmapProgram, colour(0.5f, 0.6f, 0.4f, 1))), 20, 200))));
  // Same scale and grid numbers as the solid mesh, and a program with the same vertex shader, so
  // the lines follow its surface.
  terrain->addChild(new MeshNode(
      keep(new Scale(3, 1, 3)), keep(new Grid(keep(new TerrainMaterial(true, HeightmapLineProgram, colour(1, 1, 1, 1))), 20, 200))));
  root->addChild(terrain);

  // The x and y values of wobblePath, with z moved to between -36 and -32.
  CatmullRomSpline* hover = makeSpline({point(-2, 3, -35), point(0, 0, -34), point(0, 2, -32), point(0, -1, -36)}, true);
  TransformNode* rig = new TransformNode(keep(new FollowSpline(hover, 0.2f)));
  TransformNode* spin = new TransformNode(keep(new RotateZ(HalfPi, false)));
  addRig(spin, sparkJet(750, 5.0f, 0.1f, 0.08f));
  rig->addChild(spin);
  root->addChild(rig);

  // The windows repeat camera E's terrain shots, TerrainCut to CheckerCut and TerrainAgainCut to
  // SpheresAgainCut, as plain numbers: when a cut moves, these must follow.
  registerLayer(demo, root, {{81.07f, 110.77f}, {140.0f, 144.1f}});
}

void buildFlyingBeamRig(Demo* demo) {
  TransformNode* root = new TransformNode(keep(new Move(0, 0, -1, 1, 10)));
  // Raises the whole wobble by 3: control points with y from -1 to 3 end up between 2 and 6.
  TransformNode* lift = translateNode(0, 3, 0);
  TransformNode* rig = new TransformNode(keep(new FollowSpline(wobblePath(), 0.2f)));
  TransformNode* spin = new TransformNode(keep(new RotateZ(HalfPi, false)));
  addRig(spin, sparkJet(800, 4.0f, 0.15f, 0.05f));
  rig->addChild(spin);
  lift->addChild(rig);
  root->addChild(lift);

  // Starts 0.85 s after TitleCut and runs on through CorridorCut to SpheresCut, so cameras B and C
  // both show it.
  registerLayer(demo, root, {{23.0f, 51.07f}});
}

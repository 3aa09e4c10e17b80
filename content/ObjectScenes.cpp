// Cube, corridor and house scenes; see ObjectScenes.h.
#include "content/ObjectScenes.h"

#include "animation/HouseScale.h"
#include "animation/Move.h"
#include "animation/Rotate.h"
#include "animation/Scale.h"
#include "animation/Translation.h"
#include "animation/FollowSpline.h"
#include "content/BuildHelpers.h"
#include "geometry/Box.h"
#include "geometry/Grid.h"
#include "gpu/ResourceIds.h"
#include "materials/DiffuseTexture.h"
#include "materials/ParallaxMap.h"
#include "scene/FollowCameraNode.h"
#include "scene/MeshNode.h"

// The colour also sets the motion: red the speed along the loop, green and blue the two tumbling
// speeds. The transforms nest from place through the path and the x tumble to the z tumble, so the
// cube turns about itself while the loop it flies stays unturned.
void buildTumblingCube(Demo* demo, float x, float y, float z, float startTime, float red, float green, float blue,
                       float alpha) {
  CatmullRomSpline* loop = makeSpline({point(14, 2, 5), point(2, 0, -45), point(2, -2, 15), point(0, 0, -40)}, true);
  FollowCameraNode* root = new FollowCameraNode();
  TransformNode* place = translateNode(x, y, z);
  // Red 0.9 gives a speed of 1 / 22 and red 0 gives 1 / 2.2, so a redder cube flies more slowly.
  // The 0.1 keeps red 0 from dividing by zero; in the two lines below it keeps a cube without
  // green or blue tumbling.
  TransformNode* fly = new TransformNode(keep(new FollowSpline(loop, 1.0f / ((red + 0.1f) * 22.0f))));
  TransformNode* tumbleX = new TransformNode(keep(new RotateX(green + 0.1f, false)));
  TransformNode* tumbleZ = new TransformNode(keep(new RotateZ(blue + 0.1f, false)));
  tumbleZ->addChild(new MeshNode(keep(new Scale(3, 3, 3)), keep(new Box(keep(new DiffuseTexture(LitSolidProgram, CloudSlot, 32,
                                                                                colour(red, green, blue, alpha)))))));
  tumbleX->addChild(tumbleZ);
  fly->addChild(tumbleX);
  place->addChild(fly);
  root->addChild(place);
  // Each cube's window closes at 140, the value of TerrainAgainCut, so startTime has to be
  // earlier.
  registerLayer(demo, root, {{startTime, 140.0f}});
}

void buildCorridorSegment(Demo* demo, float startTime, float z) {
  // One wall node is made and hung under both left and right, so a change to its size or material
  // shows on both sides.
  MeshNode* wall = new MeshNode(keep(new Scale(10, 0.5f, 200)), keep(new Box(keep(new ParallaxMap(1, 0.9f, 0.7f, 1)))));
  TransformNode* root = translateNode(0, 0, z);
  TransformNode* left = translateNode(-20, 0, -200);
  left->addChild(wall);
  TransformNode* right = translateNode(10, 0, -200);
  right->addChild(wall);
  // This scale applies on top of the mesh's own translation: its -100 in x ends up at -10, while
  // -200 in z stays as it is.
  TransformNode* floorStrip = scaleNode(0.1f, 1, 1);
  floorStrip->addChild(
      new MeshNode(keep(new Translation(-100, 0, -200)), keep(new Grid(keep(new ParallaxMap(0.9f, 0.9f, 1, 1)), 1, 200))));
  root->addChild(left);
  root->addChild(right);
  root->addChild(floorStrip);
  // 51.07 is the value of SpheresCut, where camera C's window ends too.
  registerLayer(demo, root, {{startTime, 51.07f}});
}

// One house: a box that grows on y, and its dust ring, which one-shot
// emitting (mode 2) makes a single burst rising along the walls.
static TransformNode* buildHouse() {
  // The scale of 4 covers the dust as well as the box: the dust's offset of 0.5 becomes 2 units in
  // the scene.
  TransformNode* house = scaleNode(4, 4, 4);
  house->addChild(new MeshNode(keep(new HouseScale(2.0f, 0.4f)),
                               keep(new Box(keep(new DiffuseTexture(LitSolidProgram, RockWallSlot, 8, colour(1, 1, 1, 1)))))));

  ParticleSettings s = defaultParticles(120);
  s.gravity = -9.82f;
  s.lifeMin = 0.1f;
  s.lifeRange = 0.7f;
  s.speedMin = 0.01f;
  s.speedRange = 0.4f;
  s.sizeMin = 0.4f;
  s.sizeRange = 0.02f;
  s.fade = true;
  s.fadeInTime = 0.5f;
  s.fadeOutTime = 0.001f;
  s.colour = colour(0.7f, 0.7f, 0.7f);
  s.colourVariation = colour(0.03f, 0.02f, 0);
  TransformNode* dustPlace = translateNode(0.5f, 0.1f, 0.5f);
  dustPlace->addChild(
      new ParticleSystem(s, CloudSlot, PuffSpriteSlot, boxEdgeEmitter(2, 1.01f, 1, 1.01f), keep(new Move(0, 1, 0, 1, 2.0f))));
  house->addChild(dustPlace);
  return house;
}

void buildHousePair(Demo* demo, float startTime, float z) {
  // Built once and placed twice, so both houses grow together and show the same burst of dust from
  // a single particle pool.
  TransformNode* house = buildHouse();
  TransformNode* root = translateNode(0, 0, z);
  TransformNode* left = translateNode(-15, 0.1f, 0);
  left->addChild(house);
  TransformNode* right = translateNode(11, 0.1f, 0);
  right->addChild(house);
  root->addChild(left);
  root->addChild(right);
  // 7.3846154 s is 16 beats (16 * 0.46153843): a pair that starts at 31.12 is gone at about 38.50.
  registerLayer(demo, root, {{startTime, startTime + 7.3846154f}});
}

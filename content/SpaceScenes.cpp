// Space, sky and nebula scenes; see SpaceScenes.h.
#include "content/SpaceScenes.h"

#include "animation/Move.h"
#include "animation/Rotate.h"
#include "animation/Scale.h"
#include "animation/Translation.h"
#include "content/BuildHelpers.h"
#include "geometry/Sphere.h"
#include "gpu/ResourceIds.h"
#include "materials/DiffuseTexture.h"
#include "scene/BackgroundColorNode.h"
#include "scene/FollowCameraNode.h"
#include "scene/MeshNode.h"
#include "scene/StarSphere.h"

// Sprites on a sphere around the viewer: stars and galaxies.
static ParticleSystem* skySprites(int count, float radius, float sizeMin, float sizeRange, float base, float variation,
                                  int colourMap, int alphaMap) {
  ParticleSettings s = defaultParticles(count);
  s.sizeMin = sizeMin;
  s.sizeRange = sizeRange;
  s.colour = colour(base, base, base);
  s.colourVariation = colour(variation, variation, variation);
  return new ParticleSystem(s, colourMap, alphaMap, sphereEmitter(0, radius), keep(new Translation(0, 0, 0)));
}

// Everything hangs under a node that follows the camera, so the distances below are measured from
// the viewer and flying forward never brings the sky or the planet closer.
void buildSpaceBackdrop(Demo* demo) {
  FollowCameraNode* root = new FollowCameraNode();

  // The sphere is squashed along z, and the quarter turn about x stands that short axis upright:
  // the sky ends up 200 units out to the sides but only 100 up.
  TransformNode* skyTurn = rotateNode(HalfPi, 1, 0, 0);
  skyTurn->addChild(
      new MeshNode(keep(new Scale(200, 200, 100)),
                   keep(new Sphere(3, keep(new DiffuseTexture(SkyProgram, CloudSlot, 64, colour(0.3f, 0.15f, 0.28f, 1)))))));
  root->addChild(skyTurn);

  // The placement is outermost, so the planet spins on the spot instead of orbiting the viewer. It
  // stands about 46 units away (14 up, 44 ahead), inside the sprite spheres of radius 51 and 53.
  TransformNode* planetPlace = translateNode(0, 14, -44);
  TransformNode* planetSpin = new TransformNode(keep(new RotateY(0.1f, false)));
  planetSpin->addChild(
      new MeshNode(keep(new RotateZ(0.01f, false)),
                   keep(new Sphere(2, keep(new DiffuseTexture(LitSolidProgram, CloudSlot, 128, colour(1, 0.95f, 0.9f, 1)))))));
  planetPlace->addChild(planetSpin);
  root->addChild(planetPlace);

  // Each of these three calls takes its layout from rand() as it is made, so their order and
  // counts affect every random scene built later.
  root->addChild(skySprites(250, 51, 0.025f, 0.2f, 0.8f, 0.2f, CloudSlot, GlowSpriteSlot));
  // Galaxies take their colour from the galaxy image and their alpha from the cloud; the stars
  // above use the cloud for colour instead.
  root->addChild(skySprites(10, 53, 1.65f, 3.4f, 0.9f, 0.1f, SpiralGalaxySlot, CloudSlot));
  root->addChild(skySprites(10, 53, 1.65f, 3.4f, 0.9f, 0.1f, BarredGalaxySlot, CloudSlot));
  root->addChild(new BackgroundColorNode(0, 0, 0));
  root->addChild(new StarSphere(50, keep(new Translation(0, 0, 0))));

  // These windows interlock with those of buildSkyDome: at 81.07, 144.1, 151.9, 152.823, 153.746
  // and 155.2 s one sky ends as the other starts. Change a time in both lists, or the skies
  // overlap or leave a gap.
  registerLayer(demo, root, {{0.0f, 81.07f}, {144.1f, 151.9f}, {152.823f, 153.746f}, {155.2f, 173.99f}});
}

// The puff is not registered as a layer here; it shows only once the caller adds the returned node
// to a tree that is.
TransformNode* buildCloudPuff(float x, float y, float z) {
  ParticleSettings s = defaultParticles(35);
  s.sizeMin = 3.2f;
  s.sizeRange = 1.0f;
  s.colour = colour(0.1f, 0.1f, 0.1f);
  s.colourVariation = colour(0.1f, 0.1f, 0.1f);
  TransformNode* place = translateNode(x, y, z);
  place->addChild(new ParticleSystem(s, CloudSlot, BlobSpriteSlot, boxEmitter(0, 20, 5, 20), keep(new Translation(0, 0, 0))));
  return place;
}

void buildSkyDome(Demo* demo) {
  FollowCameraNode* root = new FollowCameraNode();

  // The scale is 600 on both x and z, so this turn about y keeps the dome's shape and only changes
  // which side of it faces the viewer.
  TransformNode* skyTurn = rotateNode(HalfPi, 0, 1, 0);
  skyTurn->addChild(
      new MeshNode(keep(new Scale(600, 500, 600)),
                   keep(new Sphere(3, keep(new DiffuseTexture(SkyProgram, CloudSlot, 64, colour(0.9f, 0.9f, 1, 1)))))));
  root->addChild(skyTurn);

  // One Move carries all four puffs, so they keep their spacing. They drift 0.2 units per second
  // along +z, about 6 units in the 29.7 s of the first window, while the dome stays put.
  TransformNode* drift = new TransformNode(keep(new Move(0, 0, 1, 1, 0.2f)));
  drift->addChild(buildCloudPuff(-35, 10, -70));
  drift->addChild(buildCloudPuff(10, 10, -60));
  drift->addChild(buildCloudPuff(-37, 8, -73));
  drift->addChild(buildCloudPuff(12, 11, -50));
  root->addChild(drift);

  registerLayer(demo, root, {{81.07f, 110.77f}, {140.0f, 144.1f}, {151.9f, 152.823f}, {153.746f, 155.2f}});
}

// Unlike the two skies, this root does not follow the camera, so the clouds keep fixed places in
// the scene and the viewer can move past them.
void buildNebulaClouds(Demo* demo) {
  ParticleSettings s = defaultParticles(15);
  s.sizeMin = 3.2f;
  s.sizeRange = 1.0f;
  s.colour = colour(0.5f, 0.5f, 0.5f);
  s.colourVariation = colour(0.3f, 0.1f, 0.3f);
  // One cloud, one random layout, added under all seven placements.
  ParticleSystem* cloud =
      new ParticleSystem(s, CloudSlot, PuffSpriteSlot, boxEmitter(0, 15, 5, 10), keep(new Translation(0, 0, 0)));

  TransformNode* root = translateNode(0, 0, 0);
  const float places[7][3] = {{-15, 0, 30}, {-2, 2, 25}, {8, -4, 28}, {16, -5, 22},
                              {-5, -5, 12}, {4, 1, 12},  {2, -1, 0}};
  for (const auto& p : places) {
    TransformNode* place = translateNode(p[0], p[1], p[2]);
    // Seven parents point to this single node, so 15 particles give 105 sprites on screen. Code
    // that frees or changes a node through its parent must allow for the sharing.
    place->addChild(cloud);
    root->addChild(place);
  }
  // The end at 22.15 s is where the white fade begun at 21.15 s gives way to the next one.
  registerLayer(demo, root, {{0.0f, 22.15f}});
}

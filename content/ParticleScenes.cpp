// Streaming particle scenes; see ParticleScenes.h.
#include "content/ParticleScenes.h"

#include <GL/glew.h>

#include "animation/Translation.h"
#include "animation/FollowSpline.h"
#include "content/BuildHelpers.h"
#include "gpu/ResourceIds.h"
#include "scene/FollowCameraNode.h"

// Fading stream with the cloud colour and glow alpha that most scenes share.
static ParticleSettings stream(int count, float gravity, float lifeMin, float lifeRange, float speedMin,
                               float speedRange, float sizeMin, float sizeRange, float fadeIn, float fadeOut) {
  ParticleSettings s = defaultParticles(count);
  s.gravity = gravity;
  s.lifeMin = lifeMin;
  s.lifeRange = lifeRange;
  s.speedMin = speedMin;
  s.speedRange = speedRange;
  s.sizeMin = sizeMin;
  s.sizeRange = sizeRange;
  s.fade = true;
  s.fadeInTime = fadeIn;
  s.fadeOutTime = fadeOut;
  return s;
}

// The near-white sparkle of motes, streaks and snow.
static ParticleSettings sparkle(ParticleSettings s) {
  s.colour = colour(0.95f, 0.95f, 0.95f);
  s.colourVariation = colour(0.05f, 0.05f, 0.05f);
  return s;
}

void buildSpiralStreams(Demo* demo, float startTime) {
  CatmullRomSpline* loop =
      makeSpline({point(0, -2, -500), point(20, 0, -580), point(-480, -8, -540), point(-20, 1, -590)}, true);
  ParticleSettings s = stream(500, -9.82f, 0.8f, 5.0f, 2.0f, 1.0f, 0.2f, 0.08f, 0.3f, 0.5f);
  s.colour = colour(0.8f, 0.8f, 0.9f);
  s.colourVariation = colour(0.1f, 0.1f, 0.1f);

  TransformNode* root = translateNode(0, 0, 0);
  // Both streams ride the same loop, each with a follower of its own.
  root->addChild(
      new ParticleSystem(s, CloudSlot, GlowSpriteSlot, spiralEmitter(1, 0, 0), keep(new FollowSpline(loop, 0.049627792f))));
  root->addChild(
      new ParticleSystem(s, CloudSlot, GlowSpriteSlot, spiralEmitter(1, 0, Pi), keep(new FollowSpline(loop, 0.049627792f))));
  registerLayer(demo, root, {{startTime, 140.0f}});
}

void buildSmokeSpiral(Demo* demo) {
  ParticleSettings s = stream(1000, -9.0f, 1.0f, 0.5f, 3.0f, 5.0f, 0.2f, 0.08f, 0.3f, 0.5f);
  // Dark smoke must cover what is behind it, so it blends over, not additively.
  s.blendSrc = GL_SRC_ALPHA;
  s.blendDst = GL_ONE_MINUS_SRC_ALPHA;
  s.colour = colour(0, 0, 0);

  FollowCameraNode* root = new FollowCameraNode();
  TransformNode* turn = rotateNode(HalfPi, 1, 0, 0);
  turn->addChild(
      new ParticleSystem(s, CloudSlot, GlowSpriteSlot, spiralEmitter(1, 0, 0.5f), keep(new Translation(0, 20, 0))));
  root->addChild(turn);
  registerLayer(demo, root, {{155.2f, 175.0f}});
}

void buildRisingMotes(Demo* demo) {
  // Positive gravity: the motes speed up upwards.
  ParticleSettings s = sparkle(stream(600, 0.2f, 4.0f, 2.0f, 0.01f, 0.2f, 0.02f, 0.02f, 0.5f, 0.5f));
  FollowCameraNode* root = new FollowCameraNode();
  TransformNode* ahead = translateNode(0, 0, -20);
  TransformNode* place = translateNode(0, 0, 0);
  place->addChild(
      new ParticleSystem(s, CloudSlot, GlowSpriteSlot, boxEmitter(1, 40, 40, 20), keep(new Translation(0, 0, 0))));
  ahead->addChild(place);
  root->addChild(ahead);
  registerLayer(demo, root, {{0.0f, 25.21f}});
}

void buildStreakField(Demo* demo) {
  // Hard gravity along the frame's y, turned onto the view axis by the
  // quarter turn about x.
  ParticleSettings s = sparkle(stream(600, -40.0f, 1.0f, 1.0f, 0.1f, 0.1f, 0.05f, 0.02f, 0.5f, 0.5f));
  FollowCameraNode* root = new FollowCameraNode();
  TransformNode* ahead = translateNode(0, 0, -20);
  TransformNode* turn = rotateNode(HalfPi, 1, 0, 0);
  turn->addChild(new ParticleSystem(s, CloudSlot, GlowSpriteSlot, boxEmitter(1, 40, 30, 40), keep(new Translation(0, 0, 0))));
  ahead->addChild(turn);
  root->addChild(ahead);
  registerLayer(demo, root, {{24.21f, 81.07f}});
}

void buildSnowfall(Demo* demo) {
  ParticleSettings s = sparkle(stream(800, -5.0f, 1.0f, 1.0f, 0.1f, 0.1f, 0.05f, 0.02f, 0.5f, 0.5f));
  FollowCameraNode* root = new FollowCameraNode();
  TransformNode* centre = translateNode(0, 0, 0);
  TransformNode* lift = translateNode(0, 5, 0);
  lift->addChild(new ParticleSystem(s, CloudSlot, GlowSpriteSlot, boxEmitter(1, 40, 20, 40), keep(new Translation(0, 0, 0))));
  centre->addChild(lift);
  root->addChild(centre);
  registerLayer(demo, root, {{101.21f, 110.77f}, {140.0f, 144.1f}, {151.9f, 175.1f}});
}

// The start-up script; see Startup.h. The order of the steps is the order of
// the rand() draws, so moving a builder call reshuffles every random scene
// built after it.
#include "content/Startup.h"

#include <GL/glew.h>

#include <cstdlib>
#include <initializer_list>
#include <iterator>

#include "content/BeamRigs.h"
#include "content/BuildHelpers.h"
#include "content/CameraCuts.h"
#include "content/Cameras.h"
#include "content/Fades.h"
#include "content/Manifest.h"
#include "content/ObjectScenes.h"
#include "content/ParticleScenes.h"
#include "content/ShapeScenes.h"
#include "content/SpaceScenes.h"
#include "content/TextSchedule.h"
#include "gpu/ImageLoader.h"
#include "gpu/NoiseTexture.h"
#include "gpu/ShaderLibrary.h"
#include "gpu/TextureTable.h"
#include "runtime/Demo.h"
#include "runtime/DemoClock.h"
#include "runtime/LoadingBar.h"
#include "scene/LightTable.h"
#include "text/Font.h"

namespace {
// A uniform random number in [0, 1) in steps of 0.001, as everywhere else.
double draw() { return rand() % 1000 / 1000.0; }

void loadPrograms() {
  for (const ProgramFiles& p : StartupPrograms) gShaders.loadProgram(p.id, p.vertexFile, p.fragmentFile);
}

// Off while a show is rebuilt in place: the loading is long done.
bool gBars = true;

void bar(std::initializer_list<float> fractions) {
  if (!gBars) return;
  for (float f : fractions) drawLoadingBar(f);
}

// The loading-bar steps drawn after each image of the manifest, in its order.
const std::initializer_list<float> BarAfterImage[] = {
    {0.17f, 0.18f, 0.19f}, {0.2f}, {0.21f}, {0.22f}, {0.23f, 0.24f}, {0.25f}, {0.26f}, {0.27f}, {0.28f}, {0.6f},
};
static_assert(std::size(BarAfterImage) == std::size(StartupImages), "one set of bar steps per image");

void loadImages() {
  for (size_t i = 0; i < std::size(StartupImages); ++i) {
    const ImageFile& image = StartupImages[i];
    const GLenum wrap = image.wrap == ImageWrap::ClampToEdge ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    loadTextureImage(image.slot, image.path, static_cast<float>(wrap));
    bar(BarAfterImage[i]);
  }
}

// The 110 tumbling cubes: five draws each (r, g, b, then x and z), one new
// cube every half beat from 110.77 s, then ten from 151.9 s that never show
// (their window ends at 140 s) but still take their draws. The start times
// are float sums like every other repeated start: the same sum in double
// lands one ulp away for about a third of the cubes.
void buildCubes(Demo* demo, float firstStart, int count) {
  const float halfBeat = 0.23076922f;
  for (int i = 0; i < count; ++i) {
    const float red = static_cast<float>(draw());
    const float green = static_cast<float>(draw());
    const float blue = static_cast<float>(draw());
    const float x = static_cast<float>((draw() * 2 - 1) * 100);
    const float z = static_cast<float>((draw() * 2 - 1) * 100);
    buildTumblingCube(demo, x, 0, z, firstStart + static_cast<float>(i) * halfBeat, red, green, blue, 1);
  }
}

void addSyncEvents() {
  // Bloom cutoff for the whole show, from the second frame on.
  gClock->addSyncEvent(0.0f, SyncFlagPost, 0.98f);
  // Camera E leaves tracker A for tracker B.
  gClock->addSyncEvent(TrackerSwitchCut, SyncFlagCameraSwitch, 0.98f);
}
}  // namespace

Demo* loadProduction() {
  bar({0.0f});
  initLighting();
  bar({0.1f});
  loadPrograms();
  bar({0.15f, 0.16f});

  loadImages();

  gTextures.registerTexture(NoiseTextureSlot, createNoiseTexture());
  // The Demo's text overlay takes the font from the global.
  gFont = new Font();
  bar({0.7f});

  Demo* demo = new Demo(MusicFile, true);
  bar({0.8f});
  return demo;
}

void buildShow(Demo* demo, bool loadingBar) {
  gBars = loadingBar;
  setShowBeingBuilt(demo);
  buildCameraE(demo);
  buildCameraF(demo);
  buildCameraD(demo);
  buildPulsingSpheres(demo);
  addSyncEvents();
  bar({0.9f});

  buildSpaceBackdrop(demo);
  buildSkyDome(demo);
  buildTerrainBeams(demo);
  buildCheckerPlanes(demo);
  buildFade(demo, 108.77f, 2.0f, false, 1, 1, 1, 1);
  buildFade(demo, 110.77f, 1.0f, true, 1, 1, 1, 1);
  // Three pairs of streams four beats apart, following each other on the loop.
  buildSpiralStreams(demo, 110.77f);
  buildSpiralStreams(demo, 112.61615f);
  buildSpiralStreams(demo, 114.4623f);
  buildSmokeSpiral(demo);
  buildCubes(demo, 110.77f, 100);
  buildCubes(demo, 151.9f, 10);
  buildFade(demo, 21.15f, 1.0f, false, 1, 1, 1, 1);
  buildFade(demo, 22.15f, 0.4615385f, true, 1, 1, 1, 1);
  buildRisingMotes(demo);
  buildStreakField(demo);
  buildCorridorSegment(demo, 32.12f, 0.0f);
  buildCorridorSegment(demo, 38.12f, -200.0f);
  buildCorridorSegment(demo, 45.12f, -400.0f);
  // A pair every two beats, the first two beats after the corridor camera starts.
  const float twoBeats = 0.92307687f;
  const float firstPair = 31.12f + twoBeats;
  for (int k = 0; k < 25; ++k) buildHousePair(demo, firstPair + k * twoBeats, -18.0f * k);
  buildFlyingBeamRig(demo);
  buildNebulaClouds(demo);
  buildSnowfall(demo);
  buildFade(demo, 170.0f, 4.0f, false, 0, 0, 0, 1);
  buildFade(demo, 49.07f, 2.0f, false, 1, 1, 1, 1);
  buildFade(demo, 51.07f, 0.4615385f, true, 1, 1, 1, 1);
  buildFade(demo, 80.60846f, 0.4615385f, false, 1, 1, 1, 1);
  buildFade(demo, 81.07f, 0.4615385f, true, 1, 1, 1, 1);
  // One flash per bar; computed in double, as the exact start times are.
  for (int k = 0; k < 10; ++k) buildFlash(demo, static_cast<float>(51.21 + k * 4 * 0.4615384));

  addTextSchedule(demo);
  addGreetings(demo);

  buildCameraA(demo);
  buildCameraB(demo);
  buildCameraC(demo);

  setShowBeingBuilt(nullptr);
  gBars = true;
  if (!loadingBar) return;
  // The closing sweep: about a thousand frames in which the bar grows to full
  // width and fades out over its last twentieth.
  for (float f = 0.9f; f < 1.0f; f += 0.0001f) drawLoadingBar(f);
  drawLoadingBar(1.0f);
}

Demo* runStartupScript() {
  Demo* demo = loadProduction();
  buildShow(demo, true);
  return demo;
}

#include "runtime/Demo.h"

#include <GL/glew.h>

#include <set>

#include "audio/Channel.h"
#include "audio/Sound.h"
#include "audio/SoundSystem.h"
#include "gpu/FrameContext.h"
#include "gpu/RenderTarget.h"
#include "gpu/ShaderLibrary.h"
#include "gpu/StateSnapshot.h"
#include "post/BloomNode.h"
#include "runtime/DemoClock.h"
#include "runtime/Layer.h"
#include "text/Font.h"
#include "text/TextOverlay.h"

#ifdef DEMO_GL_CHECKS
#include "gpu/StateCheck.h"
#endif

Demo* gDemo = nullptr;

namespace {

// Highest playback speed the music follows; beyond it the rate is left alone.
const float MaxMusicSpeed = 10.0f;

// One scene pass: camera layers frame everything, so they begin first and
// finish last; each list in registration order.
void drawLayers(const std::vector<CameraLayer*>& cameraLayers, const std::vector<Layer*>& layers) {
#ifdef DEMO_GL_CHECKS
  StateCheck depths;
#endif
  for (CameraLayer* layer : cameraLayers) layer->render();
  for (Layer* layer : layers) layer->render();
  for (Layer* layer : layers) layer->finish();
  for (CameraLayer* layer : cameraLayers) layer->finish();
#ifdef DEMO_GL_CHECKS
  // Plain layers are checked one by one; what is left over is a camera's.
  // Camera finishes are not nested (registration order, not reverse), so
  // only the whole pass can be held to its depths.
  depths.expectSameDepths("the camera layers of a scene pass", nullptr,
                          "a camera root's end must pop what its begin pushed");
#endif
}

}  // namespace

Demo::Demo(std::string musicPath, bool musicEnabled) : musicEnabled(musicEnabled) {
  if (musicEnabled) soundSystem = new SoundSystem;
  this->musicPath = musicPath;
  // Published before the post stage and the overlay: from here on everything
  // constructed may read the clock.
  clock = gClock = new DemoClock;
  postStage = new BloomNode;
  textOverlay = new TextOverlay(gFont);
}

Demo::Demo(Demo* loaded)
    : soundSystem(loaded->soundSystem),
      music(loaded->music),
      musicChannel(loaded->musicChannel),
      musicEnabled(loaded->musicEnabled),
      musicPath(loaded->musicPath),
      postStage(loaded->postStage) {
  loaded->soundSystem = nullptr;
  loaded->music = nullptr;
  loaded->musicChannel = nullptr;
  loaded->postStage = nullptr;
  const TickSource ticks = gClock->ticks;
  clock = gClock = new DemoClock;
  gClock->ticks = ticks;
  textOverlay = new TextOverlay(gFont);
}

Demo::~Demo() {
  // A node may be the root of several layers, and a root may be another's
  // child too: each goes once, and a child only with its last parent.
  std::set<SceneNode*> roots;
  for (CameraLayer* layer : cameraLayers) roots.insert(layer->root);
  for (Layer* layer : layers) roots.insert(layer->root);
  for (SceneNode* root : roots)
    if (root->parentCount == 0) delete root;
  std::set<Layer*> all(layers.begin(), layers.end());
  all.insert(cameraLayers.begin(), cameraLayers.end());
  for (Layer* layer : all) delete layer;
  delete textOverlay;
  // Last: the nodes above hold pointers into them.
  while (!parts.empty()) parts.pop_back();
  if (gClock == clock) gClock = nullptr;
  delete clock;
  delete postStage;
  // The sound system closes the device and frees the channel it made.
  delete soundSystem;
  delete music;
}

void Demo::prepare() {
  if (musicEnabled && soundSystem->init()) music = soundSystem->createSound(musicPath);
  primeLayers();
}

void Demo::primeLayers() {
  for (CameraLayer* layer : cameraLayers) layer->prime();
  for (Layer* layer : layers) layer->prime();
}

void Demo::update() {
  // Nothing registered: not even the music housekeeping or the text runs.
  if (layers.empty()) return;
  for (CameraLayer* layer : cameraLayers) layer->update();
  for (Layer* layer : layers) layer->update();

  if (musicEnabled) {
    soundSystem->update();
    const float speed = gClock->speed;
    if (speed >= 0.0f && speed <= MaxMusicSpeed && musicChannel) musicChannel->setFrequency(speed * 44100.0f);
  }

  if (gClock->beatFlags & SyncFlagPost) postStage->luminanceCutoff = gClock->syncValue;

  textOverlay->update();
  // TRAP: the location is program 6's, but the program in use is the text
  // program selected last in the previous frame; the shader library drops a
  // set whose location belongs to another program, so this only ever reaches
  // program 6 itself.
  gShaders.setProgramUniform1f(TerrainProgram, "time", gClock->time);
}

void Demo::render() {
  if (!started) {
    started = true;
    gClock->start();
    // Right after the clock: sample 0 of the music is demo time 0. A show
    // rebuilt over a playing channel keeps it (whoever rewinds places it).
    if (musicEnabled && !musicChannel) musicChannel = soundSystem->playSound(music);
  }

  drawFrame();
  gClock->advance();
}

void Demo::warmUp() {
  StateSnapshot snapshot;
  std::vector<Layer*> all(cameraLayers.begin(), cameraLayers.end());
  all.insert(all.end(), layers.begin(), layers.end());
  std::vector<bool> wasActive;
  for (Layer* layer : all) wasActive.push_back(layer->active);
  // First the layers the first frame will show, as its update will decide
  // (their first windows are primed), so that its own combinations are
  // built whatever the rest gives; then every layer with a window to come,
  // for the first frames of the later scenes.
  const float t = gClock->time;
  for (int round = 0; round < 2; ++round) {
    for (Layer* layer : all)
      layer->active = !layer->finished && (round == 1 || (layer->windowStart <= t && t < layer->windowEnd));
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, windowFramebuffer());
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    drawFrame();
  }
  // The shader variants are built when the rasteriser runs, not when the
  // calls are made.
  glFinish();
  for (size_t k = 0; k < all.size(); ++k) all[k]->active = wasActive[k];
  snapshot.restore();
}

void Demo::drawFrame() {
#ifdef DEMO_GL_CHECKS
  // The targets' binds push the viewport attribute and the chain pops it:
  // after the chain every stack is back where the frame found it.
  StateCheck frameDepths;
#endif
  postStage->beginDepthScene(DefaultFocus);
  drawLayers(cameraLayers, layers);
  postStage->depthTarget->unbind();
  gShaders.endDepthPass();

  postStage->sceneTarget->bind();
  drawLayers(cameraLayers, layers);

  // A scene left in line mode must not turn the post quads into wireframes.
  const bool drawing = gFrame.drawing();
  if (drawing) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
#ifdef DEMO_GL_CHECKS
  // Anything pending now came from the targets' binds between the passes;
  // do not let the chain take the blame for it.
  StateCheck::expectNoError("the depth and scene targets' bind and unbind", nullptr, "check RenderTarget's GL calls");
#endif
  postStage->applyPostChain();
#ifdef DEMO_GL_CHECKS
  StateCheck::expectNoError("post chain", nullptr, "check the GL calls of BloomNode's passes");
  frameDepths.expectSameDepths("post chain", nullptr, "it must pop the viewport the scene target pushed and nothing more");
#endif

  // Text goes over the letterbox bands too, so no scissor around it.
  if (drawing) glDisable(GL_SCISSOR_TEST);
#ifdef DEMO_GL_CHECKS
  StateCheck textDepths;
#endif
  textOverlay->render();
#ifdef DEMO_GL_CHECKS
  StateCheck::expectNoError("text overlay", nullptr, "check the GL calls of TextOverlay::render");
  textDepths.expectSameDepths("text overlay", nullptr, "it must pop what it pushed");
#endif
  if (drawing) glEnable(GL_SCISSOR_TEST);
}

void addText(Demo* demo, float startTime, float endTime, const std::string& text, float scale, float r, float g,
             float b, float a, Transformation* transformation) {
  demo->textOverlay->add(startTime, endTime, text, scale, r, g, b, a, transformation);
}

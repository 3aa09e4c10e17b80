// The whole production in one process, driven by a list of steps, for the
// show's tests: frames drawn or advanced state-only, rewinds, and lines that
// print a fingerprint of the show's state and of the last picture drawn. It
// starts as the capture does (no music, no warm-up, the hidden loading bar,
// its own framebuffer, the virtual clock on a --fps grid), so that its
// pictures are the capture's frames.
//
//   show_probe FPS STEP...
//     draw:N      N frames drawn (the first frame of a show must be drawn)
//     advance:N   N frames advanced state-only
//     rewind:N    N rewinds in a row; the grid starts again at frame 0
//     print:NAME  "state NAME <section>=<hash> ..." and, after a drawn frame,
//                 "picture NAME <hash>"; the next rand() value is in the
//                 state and is not used up
//     rss:NAME    "rss NAME <kB>" (resident memory)
//     scramble    GL's clear colour and program set to values no frame uses,
//                 as something drawn between frames might leave them
#include <GL/glew.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "animation/Transformation.h"
#include "geometry/Box.h"
#include "geometry/Grid.h"
#include "geometry/Sphere.h"
#include "gpu/RenderTarget.h"
#include "gpu/ShaderLibrary.h"
#include "materials/ParallaxMap.h"
#include "materials/TerrainMaterial.h"
#include "particles/ParticleSystem.h"
#include "post/BloomNode.h"
#include "runtime/Demo.h"
#include "runtime/DemoClock.h"
#include "runtime/Entry.h"
#include "base/FrameGrid.h"
#include "runtime/Layer.h"
#include "runtime/LoadingBar.h"
#include "runtime/MainLoop.h"
#include "runtime/RandomPosition.h"
#include "runtime/Show.h"
#include "runtime/Window.h"
#include "scene/Camera.h"
#include "scene/FaderQuad.h"
#include "scene/LightTable.h"
#include "scene/MeshNode.h"
#include "text/TextOverlay.h"

namespace {

// FNV-1a over raw bytes: equal state gives equal hashes, and a field that
// differs in one bit changes its section's hash.
class Hash {
 public:
  template <class T>
  void add(const T& value) {
    bytes(&value, sizeof value);
  }
  void bytes(const void* data, size_t size) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 1099511628211ull;
  }
  uint64_t value = 14695981039346656037ull;
};

void addMaterial(Hash& h, Material* material) {
  if (auto* t = dynamic_cast<TerrainMaterial*>(material)) {
    h.add(t->localTime);
    h.add(t->winterness);
    h.add(t->riverness);
    h.add(t->alpha);
    h.add(t->fadeDone);
  }
  if (auto* p = dynamic_cast<ParallaxMap*>(material)) h.add(p->localTime);
}

// Every node once, in the order the layers reach them, with what it keeps
// between frames.
void addNodes(Hash& nodes, Hash& materials, SceneNode* node, std::set<SceneNode*>& seen) {
  if (!seen.insert(node).second) return;
  nodes.add(node->updated);
  if (auto* t = dynamic_cast<TransformNode*>(node)) {
    nodes.add(t->transformation->workMatrix);
    nodes.add(t->transformation->publishedMatrix);
  }
  if (auto* c = dynamic_cast<Camera*>(node)) nodes.add(c->viewMatrix);
  if (auto* f = dynamic_cast<FaderQuad*>(node)) {
    nodes.add(f->elapsed);
    nodes.add(f->finished);
  }
  if (auto* p = dynamic_cast<ParticleSystem*>(node)) {
    for (int i = 0; i < p->settings.count; ++i) {
      const Particle& q = p->particles[i];
      nodes.add(q.position);
      nodes.add(q.life);
      nodes.add(q.velocity);
      nodes.add(q.colour);
      nodes.add(q.size);
      nodes.add(q.waiting);
      nodes.add(q.age);
    }
  }
  if (auto* m = dynamic_cast<MeshNode*>(node)) {
    if (auto* b = dynamic_cast<Box*>(m->mesh)) addMaterial(materials, b->material);
    if (auto* g = dynamic_cast<Grid*>(m->mesh)) addMaterial(materials, g->material);
    if (auto* s = dynamic_cast<Sphere*>(m->mesh)) addMaterial(materials, s->material);
  }
  for (SceneNode* child : node->children) addNodes(nodes, materials, child, seen);
}

void printState(const std::string& name) {
  // What GL holds for the next frame: the run must have handed it over.
  endStateOnlyFrames();
  Hash layers, nodes, materials, lights, shaders, clock, text, gl;
  std::vector<Layer*> all(gDemo->cameraLayers.begin(), gDemo->cameraLayers.end());
  all.insert(all.end(), gDemo->layers.begin(), gDemo->layers.end());
  std::set<SceneNode*> seen;
  for (Layer* layer : all) {
    layers.add(layer->active);
    layers.add(layer->finished);
    layers.add(layer->windowIndex);
    layers.add(layer->windowStart);
    layers.add(layer->windowEnd);
    addNodes(nodes, materials, layer->root, seen);
  }
  lights.add(gLights);
  shaders.add(gShaders.currentProgram);
  shaders.add(gShaders.depthPass);
  shaders.add(gShaders.focus);
  const DemoClock& c = *gClock;
  clock.add(c.startTicks);
  clock.add(c.frameDelta);
  clock.add(c.halfBeatTimer);
  clock.add(c.syncValue);
  clock.add(c.fpsTimer);
  clock.add(c.fpsFrames);
  clock.add(c.fps);
  clock.add(c.lastTicks);
  clock.add(c.time);
  clock.add(c.beatFlags);
  for (const SyncEvent& e : c.syncEvents) clock.add(e.armed);
  clock.add(gHalfBeatCount);
  clock.add(gBeatCount);
  clock.add(gDemo->started);
  clock.add(gDemo->postStage->luminanceCutoff);
  for (const TextItem& item : gDemo->textOverlay->items) {
    text.add(item.started);
    text.add(item.visible);
    text.add(item.age);
    text.add(item.transformation->publishedMatrix);
  }
  GLfloat clear[4];
  GLint program = 0;
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  gl.add(clear);
  gl.add(program);
  RandomPosition position;
  position.take();
  const int next = rand();
  position.put();
  printf("state %s time=%.6f layers=%016" PRIx64 " nodes=%016" PRIx64 " materials=%016" PRIx64 " lights=%016" PRIx64
         " shaders=%016" PRIx64 " clock=%016" PRIx64 " text=%016" PRIx64 " gl=%016" PRIx64 " rand=%d\n",
         name.c_str(), static_cast<double>(c.time), layers.value, nodes.value, materials.value, lights.value,
         shaders.value, clock.value, text.value, gl.value, next);
}

void printPicture(const std::string& name) {
  std::vector<unsigned char> rgb(static_cast<size_t>(WindowWidth) * WindowHeight * 3);
  glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, windowFramebuffer());
  glReadBuffer(windowColorBuffer());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, WindowWidth, WindowHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  Hash h;
  h.bytes(rgb.data(), rgb.size());
  printf("picture %s %016" PRIx64 "\n", name.c_str(), h.value);
}

long residentKb() {
  FILE* f = fopen("/proc/self/status", "r");
  char line[256];
  long kb = -1;
  while (f && fgets(line, sizeof line, f))
    if (strncmp(line, "VmRSS:", 6) == 0) kb = strtol(line + 6, nullptr, 10);
  if (f) fclose(f);
  return kb;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: show_probe FPS STEP...\n");
    return 2;
  }
  const double fps = atof(argv[1]);
  setLoadingBarHidden(true);
  ProductionStart start;
  start.playMusic = false;
  start.warmUp = false;
  startProduction(start);
  useOffscreenWindowFramebuffer(WindowWidth, WindowHeight);
  setVirtualFps(fps);
  gClock->ticks = virtualTicks;
  bool drawnLast = false;
  for (int i = 2; i < argc; ++i) {
    const std::string step = argv[i];
    const size_t colon = step.find(':');
    const std::string verb = step.substr(0, colon);
    const std::string arg = colon == std::string::npos ? "" : step.substr(colon + 1);
    if (verb == "draw") {
      for (long n = atol(arg.c_str()); n > 0; --n) runFrameWithoutSwap();
      drawnLast = true;
    } else if (verb == "advance") {
      for (long n = atol(arg.c_str()); n > 0; --n) advanceFrameStateOnly();
      drawnLast = false;
    } else if (verb == "rewind") {
      for (long n = atol(arg.c_str()); n > 0; --n) rewindShow();
      setVirtualFps(fps);
      drawnLast = false;
    } else if (verb == "print") {
      printState(arg);
      if (drawnLast) printPicture(arg);
    } else if (verb == "scramble") {
      endStateOnlyFrames();
      glClearColor(0.25f, 0.5f, 0.75f, 0.125f);
      glUseProgram(gShaders.program(DepthPassProgram));
    } else if (verb == "rss") {
      printf("rss %s %ld\n", arg.c_str(), residentKb());
    } else {
      fprintf(stderr, "show_probe: unknown step %s\n", step.c_str());
      return 2;
    }
    fflush(stdout);
  }
  return 0;
}

/*
 * Keeps a snapshot of the show's starting state in gStart and starts the show over from it. The
 * two recorders fill the snapshot at different moments of start-up, and both must have run before
 * the first rewindShow. Rewinding only reads gStart, so one snapshot serves any number of rewinds.
 */
#include "runtime/Show.h"

#include <GL/glew.h>

#include <cstdint>

#include "content/Startup.h"
#include "gpu/FrameContext.h"
#include "gpu/ShaderLibrary.h"
#include "post/BloomNode.h"
#include "runtime/Demo.h"
#include "runtime/DemoClock.h"
#include "runtime/RandomPosition.h"
#include "scene/LightTable.h"

namespace {

struct ShowStart {
  RandomPosition random;
  LightTable lights;
  int currentProgram = 0;
  bool depthPass = false;
  float focus = 0.0f;
  uint32_t halfBeats = 0;
  uint32_t beats = 0;
  float luminanceCutoff = 0.0f;
  GLfloat clearColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  GLint program = 0;
};
ShowStart gStart;

}  // namespace

void recordShowSeed() { gStart.random.take(); }

// Needs a current GL context and gDemo already set, since the cutoff is read through its post
// stage.
void recordShowStart() {
  gStart.lights = gLights;
  gStart.currentProgram = gShaders.currentProgram;
  gStart.depthPass = gShaders.depthPass;
  gStart.focus = gShaders.focus;
  gStart.halfBeats = gHalfBeatCount;
  gStart.beats = gBeatCount;
  gStart.luminanceCutoff = gDemo->postStage->luminanceCutoff;
  glGetFloatv(GL_COLOR_CLEAR_VALUE, gStart.clearColor);
  glGetIntegerv(GL_CURRENT_PROGRAM, &gStart.program);
}

void rewindShow() {
  gFrame.endStateOnly();
  Demo* old = gDemo;
  // Built from the old Demo, so this has to come before the delete.
  Demo* demo = new Demo(old);
  // Before the new graph is built, so that it takes the old one's memory.
  gDemo = nullptr;
  delete old;

  gLights = gStart.lights;
  gShaders.currentProgram = gStart.currentProgram;
  gShaders.depthPass = gStart.depthPass;
  gShaders.focus = gStart.focus;
  gHalfBeatCount = gStart.halfBeats;
  gBeatCount = gStart.beats;
  demo->postStage->luminanceCutoff = gStart.luminanceCutoff;
  // Directly before the build, so no other draw shifts the sequence the builders get.
  gStart.random.put();
  buildShow(demo, false);
  demo->primeLayers();
  // After building and priming, so GL values changed by those are overwritten.
  glClearColor(gStart.clearColor[0], gStart.clearColor[1], gStart.clearColor[2], gStart.clearColor[3]);
  glUseProgram(static_cast<GLuint>(gStart.program));
  gDemo = demo;
}

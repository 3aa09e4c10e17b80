// The lighting record the shaders see: light nodes write their colour and
// eye-space position into entries 0..7 while the scene is traversed, and
// gShaders.useProgram hands entry 0 to every program it selects. Also the
// one-time fixed-function light and material set-up.
// Nothing clears or disables an entry once written: the last values stay.
#pragma once

#include "animation/Vector3.h"

const int LightCount = 8;

class LightTable {
 public:
  bool enabled[LightCount] = {};
  Vector3 colors[LightCount];     // (0, 0, 0, 1) until written
  Vector3 positions[LightCount];  // (0, 0, 0, 1) until written
};

extern LightTable gLights;

// GL_LIGHT0 and GL_FRONT material state for the shaders to read; lighting
// itself stays disabled. Needs a GL context; call before loading programs.
void initLighting();

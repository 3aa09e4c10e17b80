// StateSnapshot: what drawing a frame out of turn may change, taken before
// and put back after, so that the next real frame starts from the very state
// it would have met: every GL attribute group and client attribute group,
// the modelview and projection stacks' top matrices, the bound framebuffer
// and program, the value of every active uniform of every program in the
// shader library, the library's own current id, depth-pass flag and focus,
// and the light table.
// It does not save texture or framebuffer contents (the caller must draw only
// what the next frame overwrites) nor display lists; and since it pushes one
// level of the attribute stacks, the drawing in between has one level less.
#pragma once

#include <vector>

#include "gpu/ShaderLibrary.h"
#include "scene/LightTable.h"

class StateSnapshot {
 public:
  // Takes the snapshot: pushes the attribute groups and both matrix stacks
  // and reads the rest back.
  StateSnapshot();
  // Puts everything back and pops what the constructor pushed. Call once.
  void restore();

 private:
  struct Uniform {
    unsigned program;
    int location;
    unsigned type;
    float floats[16];
    int ints[4];
  };
  std::vector<Uniform> uniforms;
  ShaderLibrary library;
  LightTable lights;
  int framebuffer = 0;
  int program = 0;
  int matrixMode = 0;
};

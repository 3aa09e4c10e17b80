// ShimVertex: the one vertex layout every draw of the GL shim uses, and the
// attribute locations it is fed at. Immediate mode, display lists and client
// arrays all turn into arrays of these, so one draw path serves them all.
// It holds no GL state; the current values live in CurrentAttributes.
#pragma once

#include <GL/gl.h>

struct ShimVertex {
  float position[4];
  float color[4];
  float normal[3];
  float texCoord[4];
  float tangent[3];
};

// Locations bound before every link. The tangent's is the engine's own fixed
// index ("Tangent"), which the display lists bake their values for.
enum ShimAttribute : GLuint {
  PositionAttribute = 0,
  ColorAttribute = 1,
  NormalAttribute = 2,
  TexCoordAttribute = 3,
  TangentAttribute = 6,
};

// Which attributes a draw carries per vertex; the others come from the
// current values as constants.
enum ShimAttributeBits : unsigned {
  ColorBit = 1,
  NormalBit = 2,
  TexCoordBit = 4,
  TangentBit = 8,
  AllAttributeBits = 15,
};

// The values glColor, glNormal, glTexCoord and glVertexAttrib(Tangent) leave.
struct CurrentAttributes {
  float color[4] = {1, 1, 1, 1};
  float normal[3] = {0, 0, 1};
  float texCoord[4] = {0, 0, 0, 1};
  float tangent[3] = {0, 0, 0};
};
extern CurrentAttributes gCurrent;

/*
 * Issues the shim's draws from buffers of ShimVertex. Both entry points bind their buffer, let
 * setUpArrays point the attributes at it, and end in draw, which feeds the program and calls
 * WebGL. The bind has to come first because attribute pointers latch the buffer bound at that
 * moment. gArraysOn persists between draws so that arrays are switched on or off only when the set
 * of carried attributes changes.
 */
#include "web/gl/ShimDraw.h"

#include <webgl/webgl1.h>
#include <webgl/webgl2.h>

#include <algorithm>
#include <cstddef>

#include "web/gl/ProgramFeed.h"

namespace {

// Created at the first streamed draw and reused for every later one.
GLuint gStream = 0;
GLsizeiptr gStreamCapacity = 0;
unsigned gArraysOn = 0;  // attribute bits whose arrays are enabled; bit 16: position

struct AttributeUse {
  unsigned bit;
  GLuint location;
  GLint size;
  size_t offset;
};

const AttributeUse Attributes[] = {
    {ColorBit, ColorAttribute, 4, offsetof(ShimVertex, color)},
    {NormalBit, NormalAttribute, 3, offsetof(ShimVertex, normal)},
    {TexCoordBit, TexCoordAttribute, 4, offsetof(ShimVertex, texCoord)},
    {TangentBit, TangentAttribute, 3, offsetof(ShimVertex, tangent)},
};

void constantOf(const AttributeUse& a) {
  switch (a.bit) {
    case ColorBit: emscripten_glVertexAttrib4fv(a.location, gCurrent.color); break;
    case NormalBit: emscripten_glVertexAttrib3fv(a.location, gCurrent.normal); break;
    case TexCoordBit: emscripten_glVertexAttrib4fv(a.location, gCurrent.texCoord); break;
    case TangentBit: emscripten_glVertexAttrib3fv(a.location, gCurrent.tangent); break;
  }
}

// The buffer is bound; points the arrays at it.
void setUpArrays(unsigned carried) {
  const GLsizei stride = sizeof(ShimVertex);
  if (!(gArraysOn & 0x10000)) {
    emscripten_glEnableVertexAttribArray(PositionAttribute);
    gArraysOn |= 0x10000;
  }
  emscripten_glVertexAttribPointer(PositionAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                                   reinterpret_cast<const void*>(offsetof(ShimVertex, position)));
  for (const AttributeUse& a : Attributes) {
    if (carried & a.bit) {
      if (!(gArraysOn & a.bit)) emscripten_glEnableVertexAttribArray(a.location);
      gArraysOn |= a.bit;
      emscripten_glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, stride,
                                       reinterpret_cast<const void*>(a.offset));
    } else {
      // The array must be off for the constant to count: WebGL ignores the current value of an
      // attribute whose array is enabled.
      if (gArraysOn & a.bit) emscripten_glDisableVertexAttribArray(a.location);
      gArraysOn &= ~a.bit;
      constantOf(a);
    }
  }
}

void draw(GLenum mode, GLsizei count) {
  useForDraw();
  emscripten_glDrawArrays(mode, 0, count);
}

}  // namespace

void drawStreamed(GLenum mode, const ShimVertex* vertices, GLsizei count, unsigned carried) {
  // Also keeps a negative count from turning into a huge size when multiplied by sizeof below.
  if (count <= 0) return;
  if (!gStream) emscripten_glGenBuffers(1, &gStream);
  emscripten_glBindBuffer(GL_ARRAY_BUFFER, gStream);
  // One buffer that only grows: a new store per draw costs the browser an
  // allocation each time, a sub-upload only the copy.
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(count * sizeof(ShimVertex));
  if (bytes > gStreamCapacity) {
    // At least doubles the store, so slowly growing draws seldom reallocate. A vertex is 18
    // floats, 72 bytes: after 100 vertices (7200 bytes), a draw of 101 needs 7272 and gets 14400.
    gStreamCapacity = std::max<GLsizeiptr>(bytes, 2 * gStreamCapacity);
    emscripten_glBufferData(GL_ARRAY_BUFFER, gStreamCapacity, nullptr, GL_STREAM_DRAW);
  }
  emscripten_glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices);
  setUpArrays(carried);
  draw(mode, count);
}

// The buffer must hold count whole ShimVertex entries, whatever is carried, as the stride is
// fixed. Attributes not carried take their values from gCurrent at the time of the draw, not of
// the baking.
void drawBaked(GLuint buffer, GLenum mode, GLsizei count, unsigned carried) {
  if (count <= 0) return;
  emscripten_glBindBuffer(GL_ARRAY_BUFFER, buffer);
  setUpArrays(carried);
  draw(mode, count);
}

/*
 * Turns the glBegin, attribute, vertex and glEnd calls into one draw or one recorded primitive.
 * Attribute calls overwrite gCurrent and mark their bit in gListSetBits; each vertex call then
 * freezes a copy of gCurrent into gVertices, so an attribute must be set before the vertex it is
 * meant for. glEnd closes the path, passing the vertices to the recorder if one is set, and
 * otherwise through assemblePrimitive to drawStreamed. The state is global to the file, so one
 * primitive is gathered at a time.
 */
#include "web/gl/ImmediateMode.h"

#include <webgl/webgl1.h>
#include <webgl/webgl2.h>

#include "web/gl/DrawLog.h"
#include "web/gl/FixedState.h"
#include "web/gl/PrimitiveAssembly.h"
#include "web/gl/ShimDraw.h"

CurrentAttributes gCurrent;
void (*gPrimitiveRecorder)(GLenum, const std::vector<ShimVertex>&, unsigned) = nullptr;
unsigned gListSetBits = 0;

namespace {

GLenum gPrimitive = 0;
std::vector<ShimVertex> gVertices;
// Kept between primitives so that its storage is reused; assemblePrimitive clears it first.
std::vector<ShimVertex> gAssembled;

void vertex(float x, float y, float z, float w) {
  ShimVertex v;
  v.position[0] = x;
  v.position[1] = y;
  v.position[2] = z;
  v.position[3] = w;
  for (int i = 0; i < 4; ++i) v.color[i] = gCurrent.color[i];
  for (int i = 0; i < 3; ++i) v.normal[i] = gCurrent.normal[i];
  for (int i = 0; i < 4; ++i) v.texCoord[i] = gCurrent.texCoord[i];
  for (int i = 0; i < 3; ++i) v.tangent[i] = gCurrent.tangent[i];
  gVertices.push_back(v);
}

void color(float r, float g, float b, float a) {
  gCurrent.color[0] = r;
  gCurrent.color[1] = g;
  gCurrent.color[2] = b;
  gCurrent.color[3] = a;
  gListSetBits |= ColorBit;
}

void normal(float x, float y, float z) {
  gCurrent.normal[0] = x;
  gCurrent.normal[1] = y;
  gCurrent.normal[2] = z;
  gListSetBits |= NormalBit;
}

void texCoord(float s, float t, float r, float q) {
  gCurrent.texCoord[0] = s;
  gCurrent.texCoord[1] = t;
  gCurrent.texCoord[2] = r;
  gCurrent.texCoord[3] = q;
  gListSetBits |= TexCoordBit;
}

}  // namespace

extern "C" {

void glBegin(GLenum primitive) {
  gPrimitive = primitive;
  gVertices.clear();
}

void glEnd() {
  // The recorder gets the vertices as given, before quads are split or outlines made, and nothing
  // is drawn or logged.
  if (gPrimitiveRecorder) {
    gPrimitiveRecorder(gPrimitive, gVertices, gListSetBits);
    return;
  }
  logDraw();
  const GLenum mode = assemblePrimitive(gPrimitive, gVertices, gFixed.polygonMode == GL_LINE, gAssembled);
  // No carried bits are passed, so the default of all four applies: vertex() filled every
  // attribute of each vertex.
  drawStreamed(mode, gAssembled.data(), static_cast<GLsizei>(gAssembled.size()));
}

void glVertex2i(GLint x, GLint y) { vertex(static_cast<float>(x), static_cast<float>(y), 0, 1); }
void glVertex2f(GLfloat x, GLfloat y) { vertex(x, y, 0, 1); }
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { vertex(x, y, z, 1); }
void glVertex3fv(const GLfloat* v) { vertex(v[0], v[1], v[2], 1); }

void glColor3f(GLfloat r, GLfloat g, GLfloat b) { color(r, g, b, 1); }
void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { color(r, g, b, a); }

void glNormal3f(GLfloat x, GLfloat y, GLfloat z) { normal(x, y, z); }
void glNormal3fv(const GLfloat* v) { normal(v[0], v[1], v[2]); }

// Missing coordinates take GL's defaults, r = 0 and q = 1, so a projective divide by q changes
// nothing.
void glTexCoord2f(GLfloat s, GLfloat t) { texCoord(s, t, 0, 1); }
void glTexCoord2fv(const GLfloat* v) { texCoord(v[0], v[1], 0, 1); }
void glTexCoord2i(GLint s, GLint t) { texCoord(static_cast<float>(s), static_cast<float>(t), 0, 1); }
void glTexCoord3f(GLfloat s, GLfloat t, GLfloat r) { texCoord(s, t, r, 1); }

// Only the tangent's location is part of the shim's vertex; any other
// generic attribute is WebGL's own constant.
void glVertexAttrib3f(GLuint index, GLfloat x, GLfloat y, GLfloat z) {
  if (index != TangentAttribute) return emscripten_glVertexAttrib3f(index, x, y, z);
  gCurrent.tangent[0] = x;
  gCurrent.tangent[1] = y;
  gCurrent.tangent[2] = z;
  gListSetBits |= TangentBit;
}

void glVertexAttrib3fv(GLuint index, const GLfloat* v) { glVertexAttrib3f(index, v[0], v[1], v[2]); }

}  // extern "C"

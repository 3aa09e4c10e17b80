// Client-side vertex arrays (glVertexPointer and kin, glDrawElements and
// glDrawArrays from them): WebGL 2 draws only from buffers, so the indexed
// vertices are copied into the shim's layout, disabled arrays filled with
// the current values, and streamed like an immediate-mode primitive. The
// client attribute stack keeps the pointers and switches.
#include <webgl/webgl1.h>
#include <webgl/webgl2.h>

#include <vector>

#include "web/gl/DrawLog.h"
#include "web/gl/FixedState.h"
#include "web/gl/PrimitiveAssembly.h"
#include "web/gl/ShimDraw.h"

namespace {

// The pointer is only stored here and read at the draw, so the client's memory must stay valid
// until then.
struct ClientArray {
  bool enabled = false;
  GLint size = 4;
  GLenum type = GL_FLOAT;
  GLsizei stride = 0;
  const void* pointer = nullptr;
};

struct ClientArrays {
  ClientArray vertex, color, normal, texCoord;
};

ClientArrays gArrays;
std::vector<ClientArrays> gClientStack;
// Scratch space shared by the draws, kept between them so its memory is reused.
std::vector<ShimVertex> gGathered, gAssembled;

ClientArray* arrayOf(GLenum which) {
  switch (which) {
    case GL_VERTEX_ARRAY: return &gArrays.vertex;
    case GL_COLOR_ARRAY: return &gArrays.color;
    case GL_NORMAL_ARRAY: return &gArrays.normal;
    case GL_TEXTURE_COORD_ARRAY: return &gArrays.texCoord;
    default: return nullptr;
  }
}

// Element i of an array of floats, or of unsigned bytes as colours are.
void fetch(const ClientArray& a, size_t i, float* out, int defaults) {
  // Any type other than unsigned bytes is read as floats. A stride of 0 means tightly packed:
  // three floats per element put element 2 at byte 24.
  if (a.type == GL_UNSIGNED_BYTE) {
    const size_t stride = a.stride ? static_cast<size_t>(a.stride) : static_cast<size_t>(a.size);
    const GLubyte* p = static_cast<const GLubyte*>(a.pointer) + i * stride;
    // Bytes are scaled to 0..1, so 255 becomes 1.0 and 51 becomes 0.2. The loop stops at the
    // smaller of the array's size and the room in out; components the array lacks keep what the
    // caller put there.
    for (int k = 0; k < a.size && k < defaults; ++k) out[k] = p[k] / 255.0f;
    return;
  }
  const size_t stride = a.stride ? static_cast<size_t>(a.stride) : a.size * sizeof(float);
  const float* p = reinterpret_cast<const float*>(static_cast<const char*>(a.pointer) + i * stride);
  for (int k = 0; k < a.size && k < defaults; ++k) out[k] = p[k];
}

// Builds one full vertex: current values first, then each enabled array over them. There is no
// array for the tangent, so it always comes from the current value.
void gather(size_t index) {
  ShimVertex v;
  const float position[4] = {0, 0, 0, 1};
  std::copy(position, position + 4, v.position);
  std::copy(gCurrent.color, gCurrent.color + 4, v.color);
  std::copy(gCurrent.normal, gCurrent.normal + 3, v.normal);
  std::copy(gCurrent.texCoord, gCurrent.texCoord + 4, v.texCoord);
  std::copy(gCurrent.tangent, gCurrent.tangent + 3, v.tangent);
  // Fetched without a check of its switch, because both draw calls return early when the vertex
  // array is off.
  fetch(gArrays.vertex, index, v.position, 4);
  if (gArrays.color.enabled) {
    // A three-component colour array must give opaque vertices, not the alpha of the current
    // colour.
    v.color[3] = 1.0f;
    fetch(gArrays.color, index, v.color, 4);
  }
  if (gArrays.normal.enabled) fetch(gArrays.normal, index, v.normal, 3);
  if (gArrays.texCoord.enabled) {
    // Missing texture coordinates take GL's defaults rather than the current ones, so a
    // two-component array gives (s, t, 0, 1).
    const float fresh[4] = {0, 0, 0, 1};
    std::copy(fresh, fresh + 4, v.texCoord);
    fetch(gArrays.texCoord, index, v.texCoord, 4);
  }
  gGathered.push_back(v);
}

// The assembled primitive may need another mode than the one asked for, so the returned mode is
// the one drawn with. In line polygon mode it is assembled as outlines.
void drawGathered(GLenum mode) {
  const GLenum drawMode = assemblePrimitive(mode, gGathered, gFixed.polygonMode == GL_LINE, gAssembled);
  drawStreamed(drawMode, gAssembled.data(), static_cast<GLsizei>(gAssembled.size()));
}

template <typename T>
void gatherIndexed(GLsizei count, const T* indices) {
  // The same index used twice is copied twice; vertices are not shared after this.
  for (GLsizei i = 0; i < count; ++i) gather(indices[i]);
}

}  // namespace

extern "C" {

void glEnableClientState(GLenum which) {
  if (ClientArray* a = arrayOf(which)) a->enabled = true;
}

void glDisableClientState(GLenum which) {
  if (ClientArray* a = arrayOf(which)) a->enabled = false;
}

void glVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
  // The switch is carried over, since setting a pointer must not enable or disable the array.
  gArrays.vertex = {gArrays.vertex.enabled, size, type, stride, pointer};
}
void glColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
  gArrays.color = {gArrays.color.enabled, size, type, stride, pointer};
}
void glNormalPointer(GLenum type, GLsizei stride, const GLvoid* pointer) {
  // Normals have no size argument in GL; they are always three components.
  gArrays.normal = {gArrays.normal.enabled, 3, type, stride, pointer};
}
void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
  gArrays.texCoord = {gArrays.texCoord.enabled, size, type, stride, pointer};
}

// The engine draws from client arrays only, never from buffers of its own.
void glDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices) {
  // Logged before the early return, so a call that draws nothing still has its line.
  logDraw();
  if (!gArrays.vertex.enabled || count <= 0) return;
  gGathered.clear();
  if (type == GL_UNSIGNED_INT) gatherIndexed(count, static_cast<const GLuint*>(indices));
  if (type == GL_UNSIGNED_SHORT) gatherIndexed(count, static_cast<const GLushort*>(indices));
  if (type == GL_UNSIGNED_BYTE) gatherIndexed(count, static_cast<const GLubyte*>(indices));
  drawGathered(mode);
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
  logDraw();
  if (!gArrays.vertex.enabled || count <= 0) return;
  gGathered.clear();
  // Elements first to first + count - 1: first 4 and count 3 gather 4, 5 and 6.
  for (GLsizei i = 0; i < count; ++i) gather(static_cast<size_t>(first + i));
  drawGathered(mode);
}

// The mask is ignored: all four arrays are saved whatever it asks for.
void glPushClientAttrib(GLbitfield) { gClientStack.push_back(gArrays); }

void glPopClientAttrib() {
  // A pop without a push changes nothing and reports no error.
  if (gClientStack.empty()) return;
  gArrays = gClientStack.back();
  gClientStack.pop_back();
}

}  // extern "C"

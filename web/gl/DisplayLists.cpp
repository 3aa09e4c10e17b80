// Display lists as recorded batches. Compiling a list records its
// primitives' vertices and its matrix operations (the font's per-glyph
// glTranslated); calling it draws each primitive from a buffer baked on
// first use, filled or, in line polygon mode, as outlines, and multiplies
// the matrices in order. Attributes the list never set are taken from the
// current values at call time, and those it set are current after it, as
// in GL. Anything else called while compiling is executed, not recorded
// (the engine's lists hold nothing else).
#include <webgl/webgl1.h>
#include <webgl/webgl2.h>

#include <map>
#include <vector>

#include "web/gl/DrawLog.h"
#include "web/gl/FixedState.h"
#include "web/gl/ImmediateMode.h"
#include "web/gl/MatrixStacks.h"
#include "web/gl/PrimitiveAssembly.h"
#include "web/gl/ShimDraw.h"

namespace {

struct Baked {
  GLuint buffer = 0;
  GLenum mode = 0;
  GLsizei count = 0;
};

struct RecordedPrimitive {
  GLenum primitive;
  std::vector<ShimVertex> vertices;
  unsigned carried;
  Baked filled, outline;
};

struct ListStep {
  int primitive;  // index into primitives, or -1 for a matrix step
  ShimMatrix matrix;
  bool load;
};

struct DisplayList {
  std::vector<RecordedPrimitive> primitives;
  std::vector<ListStep> steps;
  unsigned setBits = 0;
  CurrentAttributes last;
};

std::map<GLuint, DisplayList> gLists;
GLuint gNextList = 1;
GLuint gCompiling = 0;
CurrentAttributes gBeforeCompile;
GLuint gListBase = 0;

void record(GLenum primitive, const std::vector<ShimVertex>& vertices, unsigned setBits) {
  DisplayList& list = gLists[gCompiling];
  list.primitives.push_back({primitive, vertices, setBits, {}, {}});
  list.steps.push_back({static_cast<int>(list.primitives.size()) - 1, {}, false});
}

bool recordMatrix(const ShimMatrix& m, bool load) {
  gLists[gCompiling].steps.push_back({-1, m, load});
  return true;
}

const Baked& bake(RecordedPrimitive& p, bool outline) {
  Baked& b = outline ? p.outline : p.filled;
  if (b.buffer) return b;
  std::vector<ShimVertex> assembled;
  b.mode = assemblePrimitive(p.primitive, p.vertices, outline, assembled);
  b.count = static_cast<GLsizei>(assembled.size());
  emscripten_glGenBuffers(1, &b.buffer);
  emscripten_glBindBuffer(GL_ARRAY_BUFFER, b.buffer);
  emscripten_glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(assembled.size() * sizeof(ShimVertex)),
                          assembled.data(), GL_STATIC_DRAW);
  return b;
}

void call(GLuint name) {
  auto found = gLists.find(name);
  if (found == gLists.end()) return;
  DisplayList& list = found->second;
  const bool outline = gFixed.polygonMode == GL_LINE;
  for (const ListStep& step : list.steps) {
    if (step.primitive < 0) {
      if (step.load)
        gMatrices.top() = step.matrix;
      else
        gMatrices.multiply(step.matrix);
      continue;
    }
    RecordedPrimitive& p = list.primitives[static_cast<size_t>(step.primitive)];
    const Baked& b = bake(p, outline);
    drawBaked(b.buffer, b.mode, b.count, p.carried);
  }
  const CurrentAttributes& last = list.last;
  if (list.setBits & ColorBit) std::copy(last.color, last.color + 4, gCurrent.color);
  if (list.setBits & NormalBit) std::copy(last.normal, last.normal + 3, gCurrent.normal);
  if (list.setBits & TexCoordBit) std::copy(last.texCoord, last.texCoord + 4, gCurrent.texCoord);
  if (list.setBits & TangentBit) std::copy(last.tangent, last.tangent + 3, gCurrent.tangent);
}

template <typename T>
void callEach(GLsizei n, const T* names) {
  for (GLsizei i = 0; i < n; ++i) call(gListBase + static_cast<GLuint>(names[i]));
}

}  // namespace

extern "C" {

GLuint glGenLists(GLsizei range) {
  const GLuint first = gNextList;
  gNextList += static_cast<GLuint>(range);
  return first;
}

GLboolean glIsList(GLuint name) { return gLists.count(name) ? GL_TRUE : GL_FALSE; }

void glNewList(GLuint name, GLenum) {
  gCompiling = name;
  gLists[name] = DisplayList();
  gBeforeCompile = gCurrent;
  gListSetBits = 0;
  gPrimitiveRecorder = record;
  gMatrices.recorder = recordMatrix;
}

// Compiling leaves the current values as they were; the list's own last
// values become current when it is called.
void glEndList() {
  DisplayList& list = gLists[gCompiling];
  list.setBits = gListSetBits;
  list.last = gCurrent;
  gCurrent = gBeforeCompile;
  gPrimitiveRecorder = nullptr;
  gMatrices.recorder = nullptr;
  gCompiling = 0;
}

void glCallList(GLuint name) {
  logDraw();
  call(name);
}

void glListBase(GLuint base) { gListBase = base; }

void glCallLists(GLsizei n, GLenum type, const GLvoid* lists) {
  logDraw();
  switch (type) {
    case GL_UNSIGNED_BYTE: return callEach(n, static_cast<const GLubyte*>(lists));
    case GL_BYTE: return callEach(n, static_cast<const GLbyte*>(lists));
    case GL_UNSIGNED_SHORT: return callEach(n, static_cast<const GLushort*>(lists));
    case GL_UNSIGNED_INT: return callEach(n, static_cast<const GLuint*>(lists));
    case GL_INT: return callEach(n, static_cast<const GLint*>(lists));
    default: return;
  }
}

void glDeleteLists(GLuint first, GLsizei range) {
  for (GLsizei i = 0; i < range; ++i) {
    auto found = gLists.find(first + static_cast<GLuint>(i));
    if (found == gLists.end()) continue;
    for (RecordedPrimitive& p : found->second.primitives) {
      if (p.filled.buffer) emscripten_glDeleteBuffers(1, &p.filled.buffer);
      if (p.outline.buffer) emscripten_glDeleteBuffers(1, &p.outline.buffer);
    }
    gLists.erase(found);
  }
}

}  // extern "C"

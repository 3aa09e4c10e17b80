// EXT_framebuffer_object names over WebGL 2's core framebuffers: the same
// enums, the same semantics for what the engine does (colour texture plus
// depth renderbuffer). The creation order of each framebuffer is kept for
// the draw-order log, which names targets by it.
#include <webgl/webgl1.h>
#include <webgl/webgl2.h>

#include <unordered_map>

#include "web/gl/DrawLog.h"
#include "web/gl/FixedState.h"

namespace {
std::unordered_map<GLuint, int> gOrdinals;
}

int framebufferOrdinal(GLuint framebuffer) {
  auto found = gOrdinals.find(framebuffer);
  return found == gOrdinals.end() ? 0 : found->second;
}

extern "C" {

void glGenFramebuffersEXT(GLsizei n, GLuint* names) {
  emscripten_glGenFramebuffers(n, names);
  for (GLsizei i = 0; i < n; ++i) gOrdinals[names[i]] = static_cast<int>(gOrdinals.size()) + 1;
}
void glDeleteFramebuffersEXT(GLsizei n, const GLuint* names) { emscripten_glDeleteFramebuffers(n, names); }
void glBindFramebufferEXT(GLenum target, GLuint name) {
  gFixed.webgl.framebuffer = name;
  emscripten_glBindFramebuffer(target, name);
}
GLenum glCheckFramebufferStatusEXT(GLenum target) { return emscripten_glCheckFramebufferStatus(target); }
void glFramebufferTexture2DEXT(GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level) {
  emscripten_glFramebufferTexture2D(target, attachment, textarget, texture, level);
}
void glFramebufferRenderbufferEXT(GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer) {
  emscripten_glFramebufferRenderbuffer(target, attachment, renderbuffertarget, renderbuffer);
}
void glGenRenderbuffersEXT(GLsizei n, GLuint* names) { emscripten_glGenRenderbuffers(n, names); }
void glDeleteRenderbuffersEXT(GLsizei n, const GLuint* names) { emscripten_glDeleteRenderbuffers(n, names); }
void glBindRenderbufferEXT(GLenum target, GLuint name) { emscripten_glBindRenderbuffer(target, name); }
// WebGL 2 wants a sized depth format; the unsized one means the same here.
void glRenderbufferStorageEXT(GLenum target, GLenum format, GLsizei width, GLsizei height) {
  if (format == GL_DEPTH_COMPONENT) format = GL_DEPTH_COMPONENT24;
  emscripten_glRenderbufferStorage(target, format, width, height);
}

}  // extern "C"

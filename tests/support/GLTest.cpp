#include "tests/support/GLTest.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>

#include "capture/PngFile.h"
#include "gpu/RenderTarget.h"
#include "runtime/ShaderFacts.h"
#include "runtime/Window.h"

void ensureGLContext() {
  static bool open = false;
  if (open) return;
  if (SDL_Init(SDL_INIT_VIDEO) < 0) {
    fprintf(stderr, "GL tests need a display: SDL_Init failed: %s\n", SDL_GetError());
    abort();
  }
  atexit(SDL_Quit);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  if (!SDL_SetVideoMode(WindowWidth, WindowHeight, 0, SDL_OPENGL)) {
    fprintf(stderr, "GL tests need a display: SDL_SetVideoMode failed: %s\n", SDL_GetError());
    abort();
  }
  initGLState();
  initGlew();
  recordWindowFramebuffer();
  // sdl12-compat asks SDL 2 for the window's stencil size, whose query Mesa
  // refuses on a window without stencil (MESA_DEBUG prints it) and SDL then
  // takes back with glGetError. Anything left here would be blamed on the
  // first test, so the set-up must end clean.
  if (GLenum error = glGetError(); error != GL_NO_ERROR) {
    fprintf(stderr, "GL tests: opening the window left GL error 0x%04x pending (the SDL or driver set-up)\n", error);
    abort();
  }
  // As the start-up does before its first program: the demo's shaders need
  // the engine's numbers.
  defineShaderFacts();
  open = true;
}

namespace {
std::vector<uint8_t> readFrom(GLuint from, GLenum buffer, int x, int y, int w, int h) {
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 3);
  const GLint framebuffer = glInteger(GL_FRAMEBUFFER_BINDING_EXT);
  const GLint packAlignment = glInteger(GL_PACK_ALIGNMENT);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, from);
  // The read buffer belongs to the framebuffer bound, so it is read after
  // the bind and put back before binding back.
  const GLint readBuffer = glInteger(GL_READ_BUFFER);
  glReadBuffer(buffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, w, h, GL_RGB, GL_UNSIGNED_BYTE, out.data());
  glReadBuffer(static_cast<GLenum>(readBuffer));
  glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(framebuffer));
  return out;
}
}  // namespace

std::vector<uint8_t> readPixels(int x, int y, int w, int h) {
  return readFrom(windowFramebuffer(), windowColorBuffer(), x, y, w, h);
}

std::vector<uint8_t> readObjectPixels(GLuint framebuffer, int x, int y, int w, int h) {
  return readFrom(framebuffer, GL_COLOR_ATTACHMENT0_EXT, x, y, w, h);
}

Rgb readPixel(int x, int y) {
  std::vector<uint8_t> p = readPixels(x, y, 1, 1);
  return Rgb{p[0], p[1], p[2]};
}

std::vector<uint8_t> flipRows(const std::vector<uint8_t>& rgb, int w, int h) {
  std::vector<uint8_t> out(rgb.size());
  size_t row = static_cast<size_t>(w) * 3;
  for (int y = 0; y < h; ++y)
    std::copy(rgb.begin() + y * row, rgb.begin() + (y + 1) * row, out.begin() + (h - 1 - y) * row);
  return out;
}

void writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb) {
  if (!writePngFile(path, w, h, rgb))
    ADD_FAILURE() << "cannot write " << path << " (" << w << "x" << h << " from " << rgb.size()
                  << " bytes): check the folder exists and the size matches the rows";
}

GLint glInteger(GLenum name) {
  GLint v = 0;
  glGetIntegerv(name, &v);
  return v;
}

void GLTest::SetUp() {
  ensureGLContext();
  modelviewDepth_ = glInteger(GL_MODELVIEW_STACK_DEPTH);
  projectionDepth_ = glInteger(GL_PROJECTION_STACK_DEPTH);
}

void GLTest::TearDown() {
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the test left a GL error pending";
  EXPECT_EQ(glInteger(GL_MODELVIEW_STACK_DEPTH), modelviewDepth_) << "modelview stack depth changed";
  EXPECT_EQ(glInteger(GL_PROJECTION_STACK_DEPTH), projectionDepth_) << "projection stack depth changed";
}

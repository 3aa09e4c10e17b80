/*
 * Reads the window's pixels into one static buffer and copies the rows in reverse into a second,
 * which each call overwrites.
 */
#include "capture/FrameReadback.h"

#include <GL/glew.h>

#include <cstring>

#include "gpu/RenderTarget.h"
#include "runtime/Window.h"

const std::vector<uint8_t>& readFrame() {
  static std::vector<uint8_t> bottomUp(static_cast<size_t>(WindowWidth) * WindowHeight * 3);
  static std::vector<uint8_t> topDown(bottomUp.size());
  GLint packAlignment = 4, readBuffer = GL_BACK, framebuffer = 0;
  glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, windowFramebuffer());
  // The read buffer is state of the bound framebuffer, so it is saved after the bind and restored
  // before the old binding returns.
  glGetIntegerv(GL_READ_BUFFER, &readBuffer);
  // The buffer holds exactly three bytes a pixel; an alignment of 4 could pad rows past its end.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(windowColorBuffer());
  glReadPixels(0, 0, WindowWidth, WindowHeight, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  glReadBuffer(static_cast<GLenum>(readBuffer));
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(framebuffer));
  glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
  const size_t row = static_cast<size_t>(WindowWidth) * 3;
  for (int y = 0; y < WindowHeight; ++y) memcpy(&topDown[(WindowHeight - 1 - y) * row], &bottomUp[y * row], row);
  return topDown;
}

#include "web/gl/DrawLog.h"

#include <webgl/webgl1.h>
#include <webgl/webgl2.h>

#include <cstdio>

#include "web/gl/ProgramFeed.h"

namespace {
bool gOn = false;
std::vector<std::string> gLines;
}  // namespace

bool drawLogOn() { return gOn; }

void setDrawLog(bool on) { gOn = on; }

void logDraw(GLuint program) {
  GLint framebuffer = 0, viewport[4], scissor[4];
  emscripten_glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
  emscripten_glGetIntegerv(GL_VIEWPORT, viewport);
  const bool scissored = emscripten_glIsEnabled(GL_SCISSOR_TEST);
  char line[160];
  int n = snprintf(line, sizeof line, "program %d target %d viewport %d %d %d %d", programOrdinal(program),
                   framebufferOrdinal(static_cast<GLuint>(framebuffer)), viewport[0], viewport[1], viewport[2],
                   viewport[3]);
  if (scissored) {
    emscripten_glGetIntegerv(GL_SCISSOR_BOX, scissor);
    snprintf(line + n, sizeof line - static_cast<size_t>(n), " scissor %d %d %d %d", scissor[0], scissor[1],
             scissor[2], scissor[3]);
  }
  gLines.push_back(line);
}

std::vector<std::string> takeDrawLog() {
  std::vector<std::string> out;
  out.swap(gLines);
  return out;
}

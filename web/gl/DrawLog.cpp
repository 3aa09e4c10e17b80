/*
 * Collects a text line for each draw call while switched on, reading the program, target and boxes
 * from the shim's own state rather than asking WebGL.
 */
#include "web/gl/DrawLog.h"

#include <cstdio>

#include "web/gl/FixedState.h"
#include "web/gl/ProgramFeed.h"

namespace {
bool gOn = false;
std::vector<std::string> gLines;
}  // namespace

bool drawLogOn() { return gOn; }

void setDrawLog(bool on) { gOn = on; }

void logDraw() {
  if (!gOn) return;
  const WebGLShadow& w = gFixed.webgl;
  const GLuint framebuffer = w.framebuffer;
  const GLint* viewport = w.viewport;
  const GLint* scissor = w.scissor;
  const bool scissored = w.enabled.count(GL_SCISSOR_TEST) != 0;
  char line[160];
  int n = snprintf(line, sizeof line, "program %d target %d viewport %d %d %d %d", programOrdinal(gFixed.program),
                   framebufferOrdinal(framebuffer), viewport[0], viewport[1], viewport[2],
                   viewport[3]);
  // Appended at n, the length so far. Full-width numbers make 95 characters before it and 56 here,
  // which 160 holds.
  if (scissored) {
    snprintf(line + n, sizeof line - static_cast<size_t>(n), " scissor %d %d %d %d", scissor[0], scissor[1],
             scissor[2], scissor[3]);
  }
  gLines.push_back(line);
}

std::vector<std::string> takeDrawLog() {
  std::vector<std::string> out;
  // The swap hands over the lines and leaves the log empty without copying.
  out.swap(gLines);
  return out;
}

// DrawLog: one line per draw of a chosen frame, naming what the draw-order
// test compares with the desktop's trace: the program and the target by
// their creation order (0: none, the window), the scissor box when the test
// is on, and the viewport. Off unless the page asks for it.
#pragma once

#include <GL/gl.h>

#include <string>
#include <vector>

bool drawLogOn();
void setDrawLog(bool on);
void logDraw(GLuint program);
// The lines since the log was turned on; taking them empties the log.
std::vector<std::string> takeDrawLog();

int framebufferOrdinal(GLuint framebuffer);

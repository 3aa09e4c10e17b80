// DrawLog: one line per draw call of the engine in a chosen frame (glEnd,
// glDrawElements, glDrawArrays, glCallList, glCallLists: the calls a trace
// of the desktop shows, however many WebGL draws the shim makes of one),
// naming what the draw-order test compares with that trace: the engine's
// program and the target by their creation order (0: none, the window), the
// viewport, and the scissor box when the test is on. Off unless the page
// asks for it.
#pragma once

#include <GL/gl.h>

#include <string>
#include <vector>

bool drawLogOn();
void setDrawLog(bool on);
// Logs the engine's draw call now, when the log is on.
void logDraw();
// The lines since the log was turned on; taking them empties the log.
std::vector<std::string> takeDrawLog();

int framebufferOrdinal(GLuint framebuffer);

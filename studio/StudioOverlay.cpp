/*
 * Turns an OverlayFacts into lines of text and a progress bar over the window's picture.
 * drawStudioOverlay() holds one PlainDrawing for its whole run, formats the facts and hands each
 * string to line(), which places it through a translation matrix. The note and the seek share the
 * lowest line, and a running seek takes it.
 */
#include "studio/StudioOverlay.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "gpu/OverlayProjection.h"
#include "studio/PlainDrawing.h"
#include "text/Font.h"

namespace {

const float TextScale = 0.55f;
// In the 640x480 overlay space the top band is y 417.5 to 480.
const float FirstLineY = 458.0f;
const float SecondLineY = 440.0f;
const float ProgressY = 424.0f;
const float LeftX = 8.0f;
// The seek's progress line, right of its "seek to m:ss.s" text, to the
// band's right edge less a margin.
const float ProgressLeftX = 130.0f;
const float ProgressRightX = 630.0f;

void line(float y, const std::string& text) {
  const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, LeftX, y, 0, 1};
  gFont->draw(m, text, TextScale, 1.0f, 1.0f, 1.0f, 1.0f);
}

std::string demoTime(double seconds) {
  char text[32];
  formatDemoTime(seconds, text, sizeof text);
  return text;
}

}  // namespace

// Works in whole tenths: 125.38 s gives 1253, which splits into 2 minutes, 5 seconds and 3 tenths,
// "2:05.3". The 1e-6 keeps a product that lands a hair under a whole tenth from losing it.
// Negative times print as "0:00.0".
void formatDemoTime(double seconds, char* out, int size) {
  const long tenths = static_cast<long>(std::floor(std::max(seconds, 0.0) * 10.0 + 1e-6));
  snprintf(out, static_cast<size_t>(size), "%ld:%02ld.%ld", tenths / 600, tenths % 600 / 10, tenths % 10);
}

void drawStudioOverlay(const OverlayFacts& f) {
  if (!gFont) return;
  PlainDrawing plain;

  // Whole beats since time 0, printed counting from 1: 0 is bar 1 beat 1, and BeatsPerBar is bar 2
  // beat 1. The 1e-9 absorbs rounding just under a beat.
  const long beats = static_cast<long>(std::floor(f.time / BeatSeconds + 1e-9));
  char text[160];
  snprintf(text, sizeof text, "%s  bar %ld beat %ld  %s", demoTime(f.time).c_str(), beats / BeatsPerBar + 1,
           beats % BeatsPerBar + 1, f.paused ? "paused" : "");
  std::string first = text;
  if (!f.paused) {
    snprintf(text, sizeof text, "%.1f fps", f.fps);
    first += text;
  }
  line(FirstLineY, first);

  std::string second = "loop ";
  second += f.loopIn >= 0.0 ? demoTime(f.loopIn) : "-";
  second += " to ";
  second += f.loopOut >= 0.0 ? demoTime(f.loopOut) : "-";
  second += f.loopOn ? " on" : " off";
  snprintf(text, sizeof text, "  music %+.0f ms", f.avOffsetMs);
  second += text;
  line(SecondLineY, second);

  if (!f.note.empty() && f.seekDone < 0.0) line(ProgressY, f.note);
  if (f.seekDone >= 0.0) {
    line(ProgressY, "seek to " + demoTime(f.seekTarget));
    pushOverlayProjection();
    // The font leaves the depth test on; the window's depth is the scene's.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glColor3f(1.0f, 1.0f, 1.0f);
    const float x0 = ProgressLeftX, x1 = ProgressRightX, y0 = ProgressY + 2.0f, y1 = ProgressY + 8.0f;
    // The bar's right end, capped at full width: seekDone 0.5 gives 130 + 0.5 * 500 = 380.
    const float x = x0 + static_cast<float>(std::min(f.seekDone, 1.0)) * (x1 - x0);
    glBegin(GL_QUADS);
    glVertex2f(x0, y0);
    glVertex2f(x, y0);
    glVertex2f(x, y1);
    glVertex2f(x0, y1);
    glEnd();
    popOverlayProjection();
  }
}

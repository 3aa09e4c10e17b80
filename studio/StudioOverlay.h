// The studio's overlay: two lines of text in the top letterbox band (demo
// time as m:ss.s, bar and beat, frames per second, the loop marks, the music's
// offset) and, while a seek runs, a progress line. Drawn after the frame is
// complete, straight into the window, so the post chain never sees it.
// It does not decide anything; every GL state it touches is saved and put back.
#pragma once

#include <string>

#include "base/ShowTiming.h"

struct OverlayFacts {
  double time = 0.0;  // of the frame on screen
  double fps = 0.0;   // frames shown per wall second; 0 while paused or unknown
  bool paused = false;
  double loopIn = -1.0;  // -1: no mark
  double loopOut = -1.0;
  bool loopOn = false;
  double avOffsetMs = 0.0;
  // 0..1 while a seek runs, -1 otherwise; its target time.
  double seekDone = -1.0;
  double seekTarget = 0.0;
  // A line the studio has just said (also on stderr); empty: none.
  std::string note;
};

// "m:ss.s", tenths cut, not rounded, so 59.97 s is "0:59.9".
void formatDemoTime(double seconds, char* out, int size);

void drawStudioOverlay(const OverlayFacts& facts);

// TextItem: one timed line of text: its window [startTime, endTime), how long
// it has been shown, where it goes (a Transformation in the 640 x 480 overlay
// space), its scale and colour.
// It does not draw or update itself; TextOverlay does both.
#pragma once

#include <string>

class Transformation;

struct TextItem {
  float startTime;
  float endTime;
  bool started;  // the start time has been reached; nothing reads it
  bool visible;
  float age;  // demo seconds shown so far; progress = age / window length
  float scale;
  float color[4];  // r, g, b used; a carried only
  std::string text;
  Transformation* transformation;  // not owned
};

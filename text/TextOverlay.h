// TextOverlay: the timed lines of text drawn over the finished picture, after
// post-processing, so text is never blurred or bloomed. Each line is shown in
// its window, animated by its transformation only while shown, and drawn with
// the text program (id 4), whose "time" receives the line's progress 0..1.
// Lines draw in the order added, so a shadow added first lies underneath.
// It does not own the font or the transformations, and never removes a line.
#pragma once

#include <string>
#include <vector>

#include "gpu/ResourceIds.h"
#include "text/TextItem.h"

class Font;
class Transformation;

class TextOverlay {
 public:
  explicit TextOverlay(Font* font);

  void add(float startTime, float endTime, const std::string& text, float scale, float r, float g, float b,
           float a, Transformation* transformation);
  // Visibility at the clock's time; a visible line advances its
  // transformation and ages by frameDelta.
  void update();
  // Every line selects program 4; visible lines set their progress and draw.
  // The front material is left white for the next frame's scenes. Call with
  // the scissor test off, or lines in the letterbox are clipped.
  void render();

  std::vector<TextItem> items;
  Font* font;
};


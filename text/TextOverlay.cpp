#include "text/TextOverlay.h"

#include <GL/glew.h>

#include "animation/Transformation.h"
#include "gpu/FrameContext.h"
#include "gpu/ShaderLibrary.h"
#include "runtime/DemoClock.h"
#include "text/Font.h"

TextOverlay::TextOverlay(Font* font) : font(font) {}

void TextOverlay::add(float startTime, float endTime, const std::string& text, float scale, float r, float g,
                      float b, float a, Transformation* transformation) {
  items.push_back(TextItem{startTime, endTime, false, false, 0.0f, scale, {r, g, b, a}, text, transformation});
}

void TextOverlay::update() {
  const float t = gClock->time;
  for (TextItem& item : items) {
    if (t >= item.startTime) {
      item.started = true;
      item.visible = true;
    }
    // Must follow the start test, which turns the line on again every frame even after its end.
    // With a window of 10 to 14, t = 14 sets visible above and clears it here.
    if (item.visible && t >= item.endTime) item.visible = false;
    // Animated and aged only while shown: a line's jitter or slide does not
    // run ahead while it waits for its window.
    if (item.visible) {
      item.transformation->update();
      item.age += gClock->frameDelta;
    }
  }
}

void TextOverlay::render() {
  static const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (TextItem& item : items) {
    gShaders.useProgram(TextProgram);
    // The program is the frame's state; the line and its material only draw.
    if (!gFrame.drawing()) continue;
    if (item.visible) {
      const GLfloat diffuse[4] = {item.color[0], item.color[1], item.color[2], 1.0f};
      glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
      const float progress = item.age / (item.endTime - item.startTime);
      gShaders.setProgramUniform1f(TextProgram, "time", progress);
      font->draw(item.transformation->matrix(), item.text, item.scale, item.color[0], item.color[1], item.color[2],
                 item.color[3]);
    }
    // The next frame's scenes expect a white front material.
    glMaterialfv(GL_FRONT, GL_DIFFUSE, white);
    glMaterialfv(GL_FRONT, GL_AMBIENT, white);
    glMaterialfv(GL_FRONT, GL_SPECULAR, white);
  }
}

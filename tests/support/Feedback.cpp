/*
 * Runs a draw callback in GL feedback mode and turns the stream of floats GL hands back into
 * polygons in eye space. Capture comes first, under an orthographic projection; a walk over the
 * tokens then keeps the polygons and steps over lines, points and markers. The scratch buffer is
 * shared between calls, but the result holds its own copies.
 */
#include "tests/support/Feedback.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include "tests/support/Ortho.h"

std::vector<FeedbackPolygon> captureFeedback(float extent, const std::function<void()>& draw) {
  static std::vector<GLfloat> buffer(1 << 20);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
  glRenderMode(GL_FEEDBACK);
  pushOrtho(-extent, extent, -extent, extent, -extent, extent);
  draw();
  popOrtho();
  GLint n = glRenderMode(GL_RENDER);
  std::vector<FeedbackPolygon> polygons;
  if (n < 0) {
    ADD_FAILURE() << "feedback buffer overflow";
    return polygons;
  }
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  // Floats per vertex in this format: x, y, z, four colour and four texture values. A triangle
  // therefore takes 1 + 1 + 33 = 35 entries.
  const int stride = 3 + 4 + 4;
  for (GLint i = 0; i < n;) {
    const GLint token = static_cast<GLint>(buffer[i++]);
    int count = 0;
    if (token == GL_POLYGON_TOKEN) {
      count = static_cast<int>(buffer[i++]);
    } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
      i += 2 * stride;
      continue;
    } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
               token == GL_COPY_PIXEL_TOKEN) {
      i += stride;
      continue;
    } else if (token == GL_PASS_THROUGH_TOKEN) {
      i += 1;
      continue;
    } else {
      ADD_FAILURE() << "unknown feedback token " << token;
      break;
    }
    FeedbackPolygon polygon;
    for (int v = 0; v < count; ++v, i += stride) {
      FeedbackVertex fv;
      // Window to eye: undo the viewport, then the orthographic projection
      // (which flips z).
      fv.position[0] = ((buffer[i] - viewport[0]) / viewport[2] * 2 - 1) * extent;
      fv.position[1] = ((buffer[i + 1] - viewport[1]) / viewport[3] * 2 - 1) * extent;
      // With the default depth range, depth 0 gives +extent and depth 1 gives -extent.
      fv.position[2] = -(buffer[i + 2] * 2 - 1) * extent;
      for (int c = 0; c < 4; ++c) fv.color[c] = buffer[i + 3 + c];
      for (int c = 0; c < 4; ++c) fv.texCoord[c] = buffer[i + 7 + c];
      polygon.push_back(fv);
    }
    polygons.push_back(polygon);
  }
  return polygons;
}

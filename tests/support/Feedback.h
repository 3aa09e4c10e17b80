// Captures what a draw call sends to GL through feedback mode: every polygon
// GL rasterises (quads and strips arrive as triangles, winding kept) with its
// vertices' eye-space positions, colours and unit-0 texture coordinates.
// Vertex shaders run as usual, so a test program can route any attribute
// (normals, "Tangent") into the colour or texture coordinate it captures.
// It does not see primitives clipped away: keep what is drawn inside the cube
// of half-size `extent` around the eye.
#pragma once

#include <functional>
#include <vector>

struct FeedbackVertex {
  float position[3];  // eye space (after the modelview, projection undone)
  float color[4];
  float texCoord[4];
};

typedef std::vector<FeedbackVertex> FeedbackPolygon;

// Loads an orthographic projection over [-extent, extent] on every axis and an
// identity modelview (both restored afterwards), runs `draw` in feedback mode.
std::vector<FeedbackPolygon> captureFeedback(float extent, const std::function<void()>& draw);

/*
 * Fills one gLights entry from its colour and two translations, leaving the matrix stack alone.
 */
#include "scene/LightNode.h"

#include "gpu/FrameContext.h"

#include "scene/LightTable.h"

LightNode::LightNode(float red, float green, float blue, float alpha, Transformation* transformation)
    : TransformNode(transformation), color{red, green, blue, alpha}, lightIndex(0) {}

void LightNode::begin() {
  float m[16];
  gFrame.modelview(m);
  gLights.colors[lightIndex] = color;
  gLights.enabled[lightIndex] = true;
  float t[16];
  transformation->copyMatrix(t);
  // A modelview translation of (0, 0, -10) and an offset of (2, 3, 0) give (2, 3, -10).
  gLights.positions[lightIndex] = Vector3{m[12] + t[12], m[13] + t[13], m[14] + t[14], 1.0f};
}

void LightNode::end() { SceneNode::end(); }

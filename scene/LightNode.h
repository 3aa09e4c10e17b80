// LightNode: records a light's colour and eye-space position in the global
// LightTable when the traversal reaches it; the shader library hands entry 0
// to every program selected afterwards.
// It draws nothing and pushes no matrix. Meshes drawn before it in a pass
// still see the position written in the previous pass.
#pragma once

#include "animation/Vector3.h"
#include "scene/TransformNode.h"

class LightNode : public TransformNode {
 public:
  LightNode(float red, float green, float blue, float alpha, Transformation* transformation);

  // Position = the modelview's translation plus the transformation's
  // translation, added unrotated: a rotating parent moves the light's origin
  // but does not turn its own offset.
  void begin() override;
  // Clears `updated` only: begin() pushed nothing to pop.
  void end() override;

  Vector3 color;
  int lightIndex;
};

// BackgroundColorNode: sets the opaque colour of the next frame clear.
// It does not clear anything itself: the colour takes effect from the next
// render pass on.
#pragma once

#include "scene/SceneNode.h"

class BackgroundColorNode : public SceneNode {
 public:
  BackgroundColorNode(float red, float green, float blue);
  ~BackgroundColorNode() override;

  void begin() override;

  float red;
  float green;
  float blue;
};

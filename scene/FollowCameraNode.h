// FollowCameraNode: keeps the rotation of whatever view is loaded but drops
// its translation, so its children (sky domes, star fields, surrounding
// particle clouds) turn with the view yet stay centred on the eye. The whole
// current matrix loses its translation, parents' included.
#pragma once

#include "scene/SceneNode.h"

class FollowCameraNode : public SceneNode {
 public:
  FollowCameraNode();

  // Reads the current modelview, pushes, loads it with m[12..14] zeroed.
  void begin() override;
  // Clears updated and pops the matrix begin pushed.
  void end() override;
};

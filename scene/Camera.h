// Camera: turns the eye placement of its transformation (eye space -> world)
// into the view matrix and loads it as the current matrix: loaded, not
// multiplied, so whatever a parent pushed has no effect on the view. It is the
// root of a camera layer, which defers end() so that the layers drawn in
// between see the view. The projection is never touched.
#pragma once

#include "scene/TransformNode.h"

class Camera : public TransformNode {
 public:
  explicit Camera(Transformation* transformation);

  // Pushes, loads the inverse of the transformation, and clears updated:
  // a camera updated while its layer is not drawn stands still until it is
  // drawn again. end() is TransformNode's (one pop).
  void begin() override;

  // Recomputed at every begin; the identity before the first one. A singular
  // eye placement gives non-finite elements and nothing reports it.
  Matrix4 viewMatrix;
};

// Beam: a shaft of light between two points as two crossed, textured quads one
// unit wide (one spread along x, one along y), alpha blended without depth
// writes. A beam along z is seen from every side but end-on.
// It does not face the camera: a beam seen edge-on to one quad shows only the
// other.
#pragma once

#include "animation/Vector3.h"
#include "scene/TransformNode.h"

class Beam : public TransformNode {
 public:
  Beam(float startX, float startY, float startZ, float startW, float endX, float endY, float endZ, float endW,
       Transformation* transformation);

  // Leaves blending off, depth writes on, program 2 selected and unit 1
  // active with the beam textures bound.
  void draw() override;

  Vector3 startPoint;
  Vector3 endPoint;
  int colorTexture;
  int alphaTexture;
};

// StarSphere: 700 camera-facing star sprites scattered once over a sphere
// around the node's origin; turned by its transformation it gives a revolving
// star field. Additive in the colour pass, ordinary alpha in the depth pass,
// never writing depth.
// It does not move its stars: positions, colours and sizes are fixed at
// construction (six rand() draws per star, in a fixed order).
#pragma once

#include <vector>

#include "animation/Vector3.h"
#include "geometry/SpriteBatch.h"
#include "scene/TransformNode.h"

struct Star {
  Vector3 position;  // on the sphere, w = 1
  Vector3 color;     // red, green, blue in [1, 1.2), alpha 1
  float size;        // half the sprite's side
};

class StarSphere : public TransformNode {
 public:
  static constexpr int starCount = 700;

  StarSphere(float radius, Transformation* transformation);

  // Pushes and multiplies the node matrix, blends without depth writes,
  // selects program 2 and the star texture on units 0 and 1 (unit 1 active).
  void begin() override;
  void draw() override;
  // Pops, blending off, depth writes on, fixed function.
  void end() override;

  std::vector<Star> stars;
  int colorTexture;
  int alphaTexture;
  float radius;

 private:
  SpriteBatch batch;  // rebuilt by every draw
};

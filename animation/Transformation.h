// Transformation: the abstract producer of one matrix per frame. Transform
// nodes multiply it onto the modelview, cameras invert it, lights read their
// position from it; the animators and path followers are the concrete kinds.
// It does not know about GL or the scene graph. The Demo a builder made one
// for frees it (a rewind), through the destructor after the three slots.
#pragma once

#include "animation/Matrix4.h"

class Transformation {
 public:
  // Starts from the identity and publishes it, so a transformation that is
  // never updated hands out the identity (or its kind's constant matrix).
  Transformation();

  // Slot order matters to the kinds: update, matrix, copyMatrix.
  // Computes this frame's workMatrix and publishes it.
  virtual void update() = 0;
  // The published copy; the pointer stays valid for the object's life, the
  // contents change at the next publish.
  virtual const float* matrix();
  // Copies workMatrix (not the published copy) and returns destination.
  virtual float* copyMatrix(float* destination);
  virtual ~Transformation() = default;

  // workMatrix -> publishedMatrix. Every update that changes workMatrix, and
  // every constructor that writes a constant one, ends with it.
  void publish();

  Matrix4 workMatrix;
  Matrix4 publishedMatrix;
};

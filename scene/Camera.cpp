/*
 * Inverts the eye placement afresh at each begin, saving the current matrix before replacing it so
 * that the inherited end can restore it.
 */
#include "scene/Camera.h"

#include "gpu/FrameContext.h"

Camera::Camera(Transformation* transformation) : TransformNode(transformation) { identityMatrix(viewMatrix.m); }

void Camera::begin() {
  Matrix4 eye;
  transformation->copyMatrix(eye.m);
  invertMatrix(viewMatrix.m, eye.m);
  gFrame.pushMatrix();
  gFrame.loadMatrix(viewMatrix.m);
  updated = false;
}

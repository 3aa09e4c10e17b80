/*
 * Loads the inverse of a copied eye matrix over the pushed one, which the inherited end()
 * restores.
 */
#include "scene/Camera.h"

#include <GL/glew.h>

Camera::Camera(Transformation* transformation) : TransformNode(transformation) {}

void Camera::begin() {
  Matrix4 eye;
  transformation->copyMatrix(eye.m);
  invertMatrix(viewMatrix.m, eye.m);
  glPushMatrix();
  glLoadMatrixf(viewMatrix.m);
  updated = false;
}

/*
 * Swaps the current matrix for a copy without translation while the children draw, between one
 * push and one pop.
 */
#include "scene/FollowCameraNode.h"

#include <GL/glew.h>

#include "animation/Matrix4.h"

FollowCameraNode::FollowCameraNode() {}

void FollowCameraNode::begin() {
  Matrix4 view;
  glGetFloatv(GL_MODELVIEW_MATRIX, view.m);
  glPushMatrix();
  view.m[12] = view.m[13] = view.m[14] = 0.0f;
  glLoadIdentity();
  glMultMatrixf(view.m);
}

void FollowCameraNode::end() {
  updated = false;
  glPopMatrix();
}

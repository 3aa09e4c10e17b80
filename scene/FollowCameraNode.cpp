/*
 * Replaces the current matrix with a copy of itself without translation until end pops it.
 */
#include "scene/FollowCameraNode.h"

#include "gpu/FrameContext.h"

#include "animation/Matrix4.h"

FollowCameraNode::FollowCameraNode() {}

void FollowCameraNode::begin() {
  Matrix4 view;
  gFrame.modelview(view.m);
  gFrame.pushMatrix();
  view.m[12] = view.m[13] = view.m[14] = 0.0f;
  // Identity first, so that the multiply amounts to a load.
  gFrame.loadIdentity();
  gFrame.multMatrix(view.m);
}

void FollowCameraNode::end() {
  updated = false;
  gFrame.popMatrix();
}

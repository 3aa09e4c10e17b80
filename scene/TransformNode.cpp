/*
 * Brackets a subtree between one push and one pop, and steps the transformation ahead of the
 * children in update.
 */
#include "scene/TransformNode.h"

#include "gpu/FrameContext.h"

TransformNode::TransformNode(Transformation* transformation) : transformation(transformation) {}

void TransformNode::update() {
  if (updated) return;
  transformation->update();
  // This sets updated, which makes a visit through a second parent return at the test above.
  SceneNode::update();
}

void TransformNode::begin() {
  gFrame.pushMatrix();
  gFrame.multMatrix(transformation->matrix());
}

void TransformNode::end() {
  updated = false;
  gFrame.popMatrix();
}

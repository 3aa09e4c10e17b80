/*
 * Brackets a subtree with its matrix and advances the transformation before the children.
 */
#include "scene/TransformNode.h"

#include <GL/glew.h>

TransformNode::TransformNode(Transformation* transformation) : transformation(transformation) {}

void TransformNode::update() {
  if (updated) return;
  transformation->update();
  // This sets updated; setting it earlier would skip the children.
  SceneNode::update();
}

void TransformNode::begin() {
  glPushMatrix();
  glMultMatrixf(transformation->matrix());
}

void TransformNode::end() {
  updated = false;
  glPopMatrix();
}

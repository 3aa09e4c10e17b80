/*
 * Walks the node graph to draw, update and destroy it. The updated flag stops a second update
 * through another parent, and parentCount decides which parent deletes a shared child.
 */
#include "scene/SceneNode.h"

#ifdef DEMO_GL_CHECKS
#include "gpu/StateCheck.h"
#endif

SceneNode::SceneNode() {}

SceneNode::~SceneNode() {
  // With two parents the count goes from 2 to 1 at the first destructor, and the second deletes
  // the child.
  for (SceneNode* child : children)
    if (--child->parentCount == 0) delete child;
}

void SceneNode::renderChildren() {
#ifdef DEMO_GL_CHECKS
  // This node's begin and draw ran just before: blame them for an error now.
  StateCheck::expectNoError("scene node", &typeid(*this), "check the GL calls of its begin, draw and end");
#endif
  for (SceneNode* child : children) {
#ifdef DEMO_GL_CHECKS
    // Constructed before begin() so the depths can be compared after end().
    StateCheck depths;
#endif
    child->begin();
    child->draw();
    child->renderChildren();
    child->end();
#ifdef DEMO_GL_CHECKS
    StateCheck::expectNoError("scene node", &typeid(*child), "check the GL calls of its begin, draw and end");
    depths.expectSameDepths("scene node", &typeid(*child), "pop exactly what its begin pushed");
#endif
  }
}

void SceneNode::resetUpdate() {
  updated = false;
  for (SceneNode* child : children) child->resetUpdate();
}

void SceneNode::update() {
  if (updated) return;
  for (SceneNode* child : children) child->update();
  updated = true;
}

void SceneNode::begin() {}

void SceneNode::draw() {}

void SceneNode::end() { updated = false; }

void SceneNode::addChild(SceneNode* child) {
  children.push_back(child);
  // Adding a child twice to one node counts twice, matching the destructor's two decrements.
  child->parentCount += 1;
}

// SceneNode: the base of every node and its seven-operation protocol. A render
// pass calls begin, draw, renderChildren, end on each node depth first; an
// update advances a node's animation and its subtree once per frame.
// The graph is acyclic but not a tree: a node added under several parents is
// drawn once per parent and, thanks to the updated flag, updated once.
// Plain SceneNode touches no GL state.
#pragma once

#include <vector>

class SceneNode {
 public:
  SceneNode();

  // Slot order is part of the protocol; every kind keeps it:
  // destructor, renderChildren, resetUpdate, update, begin, draw, end.

  // Destroys the children. A child listed under several parents is destroyed
  // with the last of them, never twice.
  virtual ~SceneNode();
  // begin, draw, renderChildren, end on each child in order: a child's whole
  // subtree is drawn before the next child begins. Under DEMO_GL_CHECKS it
  // aborts, naming the child's class, if a child changed a matrix-stack depth
  // or left a GL error pending.
  virtual void renderChildren();
  // Clears updated in the whole subtree, whatever the flags say.
  virtual void resetUpdate();
  // Does nothing while updated is set (the subtree is not visited); otherwise
  // updates the children in order, then sets updated.
  virtual void update();
  virtual void begin();
  virtual void draw();
  // Clears updated so the next frame's update runs again. No GL state.
  virtual void end();

  // Appends; there is no removal. The child is owned (see the destructor).
  void addChild(SceneNode* child);

  // True from update until the next end or resetUpdate. A node updated but
  // not rendered stays frozen until one of those clears it.
  bool updated = false;
  std::vector<SceneNode*> children;
  // How many parents list this node; the last one to die destroys it.
  int parentCount = 0;
};

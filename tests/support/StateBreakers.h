// Scene nodes that break the state discipline in one way each, for the
// GL-checks build's tests: the check around them must abort and name them.
#pragma once

#include <GL/glew.h>

#include "scene/SceneNode.h"

class PushesWithoutPop : public SceneNode {
 public:
  void begin() override { glPushMatrix(); }
};

class PushesProjection : public SceneNode {
 public:
  void begin() override {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
  }
};

class PushesAttrib : public SceneNode {
 public:
  void begin() override { glPushAttrib(GL_ENABLE_BIT); }
};

class LeavesGLError : public SceneNode {
 public:
  void draw() override { glEnable(0xFFFF); }
};

// Leaves the error in end, where only a check after the whole node sees it.
class LeavesGLErrorInEnd : public SceneNode {
 public:
  void end() override {
    glEnable(0xFFFF);
    SceneNode::end();
  }
};

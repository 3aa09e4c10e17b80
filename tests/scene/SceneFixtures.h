// Small node and transformation kinds for the scene tests: a node that
// records what the traversal did to it (and the modelview it was drawn
// under), a transformation that counts its updates, one with a fixed matrix,
// and the fixture that gives each test an identity modelview of its own.
#pragma once

#include <GL/glew.h>

#include <string>
#include <vector>

#include "animation/Transformation.h"
#include "scene/TransformNode.h"
#include "tests/support/GLTest.h"

struct DrawRecord {
  std::string name;
  float modelview[16];
};

// Every operation appends "<op> <name>" to a shared log; draw also captures
// the current modelview so tests can see where the node would appear.
class RecordingNode : public SceneNode {
 public:
  RecordingNode(const char* name, std::vector<std::string>* log, std::vector<DrawRecord>* draws = nullptr,
                int* destroyed = nullptr)
      : name_(name), log_(log), draws_(draws), destroyed_(destroyed) {}
  ~RecordingNode() override {
    if (destroyed_) ++*destroyed_;
  }
  void update() override {
    if (!updated) log_->push_back("update " + name_);
    SceneNode::update();
  }
  void begin() override { log_->push_back("begin " + name_); }
  void draw() override {
    log_->push_back("draw " + name_);
    if (draws_) {
      DrawRecord record{name_, {}};
      glGetFloatv(GL_MODELVIEW_MATRIX, record.modelview);
      draws_->push_back(record);
    }
  }
  void end() override {
    log_->push_back("end " + name_);
    SceneNode::end();
  }

 private:
  std::string name_;
  std::vector<std::string>* log_;
  std::vector<DrawRecord>* draws_;
  int* destroyed_;
};

// A translation along x that moves by one unit per update, so the number of
// updates can be read from the matrix as well as from the counter.
class CountingTransformation : public Transformation {
 public:
  void update() override {
    ++updates;
    workMatrix.m[12] = static_cast<float>(updates);
    publish();
  }
  int updates = 0;
};

class FixedTransformation : public Transformation {
 public:
  explicit FixedTransformation(const float* m) {
    for (int i = 0; i < 16; ++i) workMatrix.m[i] = m[i];
    publish();
  }
  void update() override {}
};

// begin, draw, renderChildren, end: one render pass over a root.
inline void renderPass(SceneNode* root) {
  root->begin();
  root->draw();
  root->renderChildren();
  root->end();
}

// A GL test whose nodes draw under an identity modelview pushed for the test
// alone, with a log for RecordingNodes; TearDown pops it before the stack
// depth check.
class SceneGLTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
  }
  void TearDown() override {
    glPopMatrix();
    GLTest::TearDown();
  }
  std::vector<std::string> log;
};

#include "scene/SceneNode.h"

#ifdef DEMO_GL_CHECKS
#include <GL/glew.h>
#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

namespace {
GLint stackDepth(GLenum which) {
  GLint depth = 0;
  glGetIntegerv(which, &depth);
  return depth;
}

const char* className(const SceneNode* node, char** demangled) {
  int status = 0;
  const char* mangled = typeid(*node).name();
  *demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  return status == 0 ? *demangled : mangled;
}

// Debug builds only: one line naming the node's class, then abort so the
// faulty node is on top of the core dump's stack.
[[noreturn]] void failDepth(const SceneNode* node, const char* stack, GLint before, GLint after) {
  char* demangled = nullptr;
  fprintf(stderr, "scene node %s changed the %s stack depth from %d to %d: pop exactly what its begin pushed\n",
          className(node, &demangled), stack, before, after);
  abort();
}

void checkGLError(const SceneNode* node) {
  GLenum error = glGetError();
  if (error == GL_NO_ERROR) return;
  char* demangled = nullptr;
  fprintf(stderr, "scene node %s left GL error 0x%04x pending: check the GL calls of its begin, draw and end\n",
          className(node, &demangled), error);
  abort();
}
}  // namespace
#endif

SceneNode::SceneNode() {}

SceneNode::~SceneNode() {
  for (SceneNode* child : children)
    if (--child->parentCount == 0) delete child;
}

void SceneNode::renderChildren() {
#ifdef DEMO_GL_CHECKS
  // This node's begin and draw ran just before: blame them for an error now.
  checkGLError(this);
#endif
  for (SceneNode* child : children) {
#ifdef DEMO_GL_CHECKS
    GLint modelview = stackDepth(GL_MODELVIEW_STACK_DEPTH);
    GLint projection = stackDepth(GL_PROJECTION_STACK_DEPTH);
#endif
    child->begin();
    child->draw();
    child->renderChildren();
    child->end();
#ifdef DEMO_GL_CHECKS
    checkGLError(child);
    GLint modelviewAfter = stackDepth(GL_MODELVIEW_STACK_DEPTH);
    if (modelviewAfter != modelview)
      failDepth(child, "modelview", modelview, modelviewAfter);
    GLint projectionAfter = stackDepth(GL_PROJECTION_STACK_DEPTH);
    if (projectionAfter != projection)
      failDepth(child, "projection", projection, projectionAfter);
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
  child->parentCount += 1;
}

#include "gpu/FrameContext.h"

#include <GL/glew.h>

#include <cstring>

FrameContext gFrame;

namespace {

const float Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// product = a * b, column-major, row by row and each sum from the left: the
// order Mesa's glMultMatrixf adds in, so that the shadow modelview is GL's
// to the bit (a product regrouped would round differently).
void multiply(float* product, const float* a, const float* b) {
  float p[16];
  for (int i = 0; i < 4; ++i) {
    const float ai0 = a[i], ai1 = a[4 + i], ai2 = a[8 + i], ai3 = a[12 + i];
    p[i] = ai0 * b[0] + ai1 * b[1] + ai2 * b[2] + ai3 * b[3];
    p[4 + i] = ai0 * b[4] + ai1 * b[5] + ai2 * b[6] + ai3 * b[7];
    p[8 + i] = ai0 * b[8] + ai1 * b[9] + ai2 * b[10] + ai3 * b[11];
    p[12 + i] = ai0 * b[12] + ai1 * b[13] + ai2 * b[14] + ai3 * b[15];
  }
  std::memcpy(product, p, sizeof p);
}

}  // namespace

void FrameContext::beginStateOnly() {
  if (stateOnly) return;
  GLint mode = 0, depth = 0, inUse = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  projectionMode = mode == GL_PROJECTION;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  modelviewDepth = depth;
  glGetFloatv(GL_MODELVIEW_MATRIX, modelviews[modelviewDepth - 1].m);
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
  projectionDepth = depth;
  glGetFloatv(GL_PROJECTION_MATRIX, projections[projectionDepth - 1].m);
  glGetIntegerv(GL_CURRENT_PROGRAM, &inUse);
  program = static_cast<unsigned>(inUse);
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  stateOnly = true;
}

void FrameContext::endStateOnly() {
  if (!stateOnly) return;
  stateOnly = false;
  // A frame's stacks end where they began, and every drawing that follows
  // sets its own blending, textures and uniforms: only these two outlive it.
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
  glUseProgram(program);
}

FrameContext::Matrix* FrameContext::top() {
  return projectionMode ? &projections[projectionDepth - 1] : &modelviews[modelviewDepth - 1];
}

void FrameContext::matrixMode(unsigned mode) {
  if (!stateOnly) {
    glMatrixMode(mode);
    return;
  }
  // The frame selects only these two; GL_TEXTURE is the held frame's, drawn.
  projectionMode = mode == GL_PROJECTION;
}

void FrameContext::pushMatrix() {
  if (!stateOnly) {
    glPushMatrix();
    return;
  }
  int& depth = projectionMode ? projectionDepth : modelviewDepth;
  Matrix* stack = projectionMode ? projections : modelviews;
  // GL would raise GL_STACK_OVERFLOW and change nothing.
  if (depth >= MaxDepth) return;
  stack[depth] = stack[depth - 1];
  ++depth;
}

void FrameContext::popMatrix() {
  if (!stateOnly) {
    glPopMatrix();
    return;
  }
  int& depth = projectionMode ? projectionDepth : modelviewDepth;
  if (depth > 1) --depth;
}

void FrameContext::loadIdentity() {
  if (!stateOnly) {
    glLoadIdentity();
    return;
  }
  std::memcpy(top()->m, Identity, sizeof Identity);
}

void FrameContext::loadMatrix(const float* m) {
  if (!stateOnly) {
    glLoadMatrixf(m);
    return;
  }
  std::memcpy(top()->m, m, sizeof(float) * 16);
}

void FrameContext::multMatrix(const float* m) {
  if (!stateOnly) {
    glMultMatrixf(m);
    return;
  }
  multiply(top()->m, top()->m, m);
}

void FrameContext::ortho(double left, double right, double bottom, double top_, double zNear, double zFar) {
  if (!stateOnly) {
    glOrtho(left, right, bottom, top_, zNear, zFar);
    return;
  }
  // Only ever applied to the projection, which no frame state is read from.
  const float l = static_cast<float>(left), r = static_cast<float>(right), b = static_cast<float>(bottom),
              t = static_cast<float>(top_), n = static_cast<float>(zNear), f = static_cast<float>(zFar);
  const float m[16] = {2.0f / (r - l), 0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -2.0f / (f - n), 0,
                       -(r + l) / (r - l), -(t + b) / (t - b), -(f + n) / (f - n), 1};
  multiply(top()->m, top()->m, m);
}

void FrameContext::modelview(float* m) {
  if (!stateOnly) {
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    return;
  }
  std::memcpy(m, modelviews[modelviewDepth - 1].m, sizeof(float) * 16);
}

int FrameContext::stackDepth(unsigned which) {
  if (!stateOnly) {
    GLint depth = 0;
    glGetIntegerv(which, &depth);
    return depth;
  }
  if (which == GL_MODELVIEW_STACK_DEPTH) return modelviewDepth;
  if (which == GL_PROJECTION_STACK_DEPTH) return projectionDepth;
  // The attribute stack is only pushed by what draws.
  return 0;
}

void FrameContext::useProgram(unsigned name) {
  if (!stateOnly) {
    glUseProgram(name);
    return;
  }
  program = name;
}

unsigned FrameContext::programInUse() {
  if (!stateOnly) {
    GLint inUse = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &inUse);
    return static_cast<unsigned>(inUse);
  }
  return program;
}

void FrameContext::clearColor(float red, float green, float blue, float alpha) {
  if (!stateOnly) {
    glClearColor(red, green, blue, alpha);
    return;
  }
  // GL clamps a fixed-point framebuffer's clear colour into [0, 1] when it
  // stores it (GL 2.0); the values these frames give are already inside.
  clear[0] = red;
  clear[1] = green;
  clear[2] = blue;
  clear[3] = alpha;
}

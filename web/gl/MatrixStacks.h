// MatrixStacks: the fixed-function modelview, projection and texture stacks
// that WebGL 2 does not have, with read-back (glGetFloatv) and the depths the
// GL checks compare. Single precision, column-major, as GL keeps them.
// It does not upload anything: the draw path reads the tops when it feeds a
// program.
#pragma once

#include <GL/gl.h>

#include <vector>

struct ShimMatrix {
  float m[16];
  static ShimMatrix identity();
  // this * other (other applied first to a column vector).
  ShimMatrix times(const ShimMatrix& other) const;
};

class MatrixStacks {
 public:
  MatrixStacks();
  GLenum mode = GL_MODELVIEW;
  ShimMatrix& top() { return stack(mode).back(); }
  const ShimMatrix& top(GLenum which) const { return stack(which).back(); }
  void push();
  void pop();
  void multiply(const ShimMatrix& m);
  int depth(GLenum which) const { return static_cast<int>(stack(which).size()); }
  // gl_NormalMatrix: the inverse transpose of the modelview's upper 3x3,
  // column major as glUniformMatrix3fv takes it.
  void normalMatrix(float out[9]) const;
  // When set, the matrix operations of a display list being compiled are
  // recorded instead of applied (glNewList with GL_COMPILE).
  bool (*recorder)(const ShimMatrix& m, bool load) = nullptr;

 private:
  std::vector<ShimMatrix>& stack(GLenum which);
  const std::vector<ShimMatrix>& stack(GLenum which) const;
  std::vector<ShimMatrix> modelview, projection, texture;
};

extern MatrixStacks gMatrices;

// GL's limits, which the engine's stack checks rely on.
const int MaxModelviewDepth = 32;
const int MaxProjectionDepth = 4;
const int MaxTextureDepth = 10;

// FrameContext: the door a frame's matrix and program operations go through,
// in one of two forms. Drawing (the default and the only form the plain show
// ever uses), each operation is the GL call of its name. State-only (the
// seeks' frame advance), no GL call is made: the two matrix stacks, the
// matrix mode, the program in use and the clear colour are kept here instead,
// the modelview computed as GL computes it, so that what a frame reads back
// (a light's eye-space position, a follow camera's view) is a drawn frame's
// own to the bit. Code that only draws tests drawing() and skips.
// It does not decide when a frame is state-only (MainLoop does) and keeps no
// other GL state: blending, textures and uniforms are drawing's alone.
#pragma once

class FrameContext {
 public:
  bool drawing() const { return !stateOnly; }

  // Enters the state-only form, taking GL's current matrices, matrix mode,
  // program and clear colour as its start (the only GL reads of a run).
  // Does nothing when already there.
  void beginStateOnly();
  // Back to drawing: GL gets the state a frame leaves for the next one (the
  // clear colour and the program in use). Does nothing when drawing.
  void endStateOnly();

  void matrixMode(unsigned mode);
  void pushMatrix();
  void popMatrix();
  void loadIdentity();
  void loadMatrix(const float* m);
  // current = current * m, in GL's own order of products.
  void multMatrix(const float* m);
  void ortho(double left, double right, double bottom, double top, double zNear, double zFar);
  // The current modelview (glGetFloatv(GL_MODELVIEW_MATRIX)).
  void modelview(float* m);
  // Depth of the modelview or projection stack (for the GL-checks build).
  int stackDepth(unsigned which);

  void useProgram(unsigned program);
  // The program in use (glGetIntegerv(GL_CURRENT_PROGRAM)).
  unsigned programInUse();
  void clearColor(float red, float green, float blue, float alpha);

 private:
  struct Matrix {
    float m[16];
  };
  // GL's own limits for both stacks in Mesa; a frame uses a handful.
  static const int MaxDepth = 32;
  Matrix* top();

  bool stateOnly = false;
  bool projectionMode = false;
  Matrix modelviews[MaxDepth];
  Matrix projections[MaxDepth];
  int modelviewDepth = 1;
  int projectionDepth = 1;
  unsigned program = 0;
  float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

extern FrameContext gFrame;

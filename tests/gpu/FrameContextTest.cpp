// The frame context against llvmpipe: its state-only form computes the
// modelview GL computes, bit for bit, over the operations a frame makes,
// touches no GL state while it runs, and at its end hands GL the clear colour
// and the program in use.
#include "gpu/FrameContext.h"

#include <GL/glew.h>

#include <cstring>
#include <random>

#include "tests/support/GLTest.h"
#include "tests/support/TestProgram.h"

namespace {

struct Matrix {
  float m[16];
};

// Camera-like and node-like matrices: rotations, scales and translations
// with awkward values, the general case of what scenes multiply.
Matrix randomMatrix(std::mt19937& random) {
  std::uniform_real_distribution<float> any(-300.0f, 300.0f), unit(-1.0f, 1.0f);
  Matrix r;
  for (int i = 0; i < 16; ++i) r.m[i] = unit(random);
  r.m[12] = any(random);
  r.m[13] = any(random);
  r.m[14] = any(random);
  r.m[3] = r.m[7] = r.m[11] = 0.0f;
  r.m[15] = 1.0f;
  return r;
}

// The operations of a frame, from whatever modelview is current: a camera's
// load, nested nodes' multiplies, a follow camera's read-back and reload.
void frameOperations(const Matrix* m, Matrix* readBack) {
  gFrame.matrixMode(GL_MODELVIEW);
  gFrame.pushMatrix();
  gFrame.loadMatrix(m[0].m);
  for (int i = 1; i < 6; ++i) {
    gFrame.pushMatrix();
    gFrame.multMatrix(m[i].m);
  }
  gFrame.modelview(readBack[0].m);
  Matrix view = readBack[0];
  view.m[12] = view.m[13] = view.m[14] = 0.0f;
  gFrame.pushMatrix();
  gFrame.loadIdentity();
  gFrame.multMatrix(view.m);
  gFrame.multMatrix(m[6].m);
  gFrame.modelview(readBack[1].m);
  gFrame.popMatrix();
  gFrame.multMatrix(m[7].m);
  gFrame.modelview(readBack[2].m);
  for (int i = 1; i < 6; ++i) gFrame.popMatrix();
  gFrame.popMatrix();
}

class FrameContextTest : public GLTest {
 protected:
  void TearDown() override {
    gFrame.endStateOnly();
    glUseProgram(0);
    glClearColor(0, 0, 0, 0);
    GLTest::TearDown();
  }
};

TEST_F(FrameContextTest, TheShadowModelviewIsGLsToTheBit) {
  std::mt19937 random(1337);
  for (int round = 0; round < 50; ++round) {
    Matrix m[8];
    for (Matrix& each : m) each = randomMatrix(random);
    Matrix drawn[3], shadow[3];
    frameOperations(m, drawn);
    gFrame.beginStateOnly();
    frameOperations(m, shadow);
    gFrame.endStateOnly();
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(std::memcmp(drawn[k].m, shadow[k].m, sizeof drawn[k].m), 0) << "round " << round << ", read " << k;
  }
}

TEST_F(FrameContextTest, StateOnlyTouchesNoGLStateAndHandsOverClearColourAndProgram) {
  const GLuint program = buildTestProgram("void main() { gl_Position = ftransform(); }\n",
                                          "void main() { gl_FragColor = vec4(1.0); }\n");
  ASSERT_NE(program, 0u);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  Matrix before;
  glGetFloatv(GL_MODELVIEW_MATRIX, before.m);

  gFrame.beginStateOnly();
  gFrame.pushMatrix();
  const float moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
  gFrame.multMatrix(moved);
  gFrame.clearColor(0.5f, 0.25f, 0.125f, 1.0f);
  gFrame.useProgram(program);
  EXPECT_FALSE(gFrame.drawing());
  EXPECT_EQ(gFrame.programInUse(), program);
  EXPECT_EQ(gFrame.stackDepth(GL_MODELVIEW_STACK_DEPTH), 2);
  // GL has seen none of it.
  Matrix now;
  glGetFloatv(GL_MODELVIEW_MATRIX, now.m);
  EXPECT_EQ(std::memcmp(now.m, before.m, sizeof now.m), 0);
  EXPECT_EQ(glInteger(GL_MODELVIEW_STACK_DEPTH), 1);
  EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), 0);
  GLfloat clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  EXPECT_EQ(clear[0], 0.0f);
  gFrame.popMatrix();
  gFrame.endStateOnly();

  EXPECT_TRUE(gFrame.drawing());
  EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), static_cast<GLint>(program));
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  EXPECT_EQ(clear[0], 0.5f);
  EXPECT_EQ(clear[1], 0.25f);
  EXPECT_EQ(clear[2], 0.125f);
  EXPECT_EQ(clear[3], 1.0f);
  glUseProgram(0);
  glDeleteProgram(program);
}

}  // namespace

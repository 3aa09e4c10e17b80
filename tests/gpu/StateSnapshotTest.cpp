// StateSnapshot against llvmpipe: everything a frame drawn out of turn
// changes (attribute groups, matrices, the bound framebuffer and program,
// uniform values of programs other than the current one, the shader
// library's fields, the light table) reads back as it was after restore().
#include "gpu/StateSnapshot.h"

#include <GL/glew.h>

#include "gpu/RenderTarget.h"
#include "tests/support/GLTest.h"
#include "tests/support/TestProgram.h"

namespace {

// Slots in gShaders.programs, not GL names: gShaders.currentProgram is compared with ProbeA, while
// GL_CURRENT_PROGRAM is compared with a.
const int ProbeA = 81, ProbeB = 82;

class StateSnapshotTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    // The globals are copied before slots 81 and 82 are overwritten, so TearDown can put back the
    // whole library and light table.
    savedShaders = gShaders;
    savedLights = gLights;
    const char* vs = "void main() { gl_Position = ftransform(); }\n";
    // Each uniform feeds the output colour, because a linker may drop an unused one and its
    // location would then be -1. Between them they cover a float, a vector array, a matrix and a
    // sampler.
    const char* fs =
        "uniform float level; uniform vec3 tint[2]; uniform mat4 warp; uniform sampler2D colorMap;\n"
        "void main() { gl_FragColor = warp * vec4(tint[0] + tint[1], level) + texture2D(colorMap, vec2(0.5)); }\n";
    a = buildTestProgram(vs, fs);
    b = buildTestProgram(vs, fs);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    gShaders.programs[ProbeA] = a;
    gShaders.programs[ProbeB] = b;
  }
  void TearDown() override {
    // A program still in use is only flagged by glDeleteProgram, so it is unbound first.
    glUseProgram(0);
    gShaders = savedShaders;
    gLights = savedLights;
    glDeleteProgram(a);
    glDeleteProgram(b);
    GLTest::TearDown();
  }
  ShaderLibrary savedShaders;
  LightTable savedLights;
  GLuint a = 0, b = 0;
};

void setProbe(GLuint p, float level, float tint1y, float warp5, int unit) {
  glUseProgram(p);
  glUniform1f(glGetUniformLocation(p, "level"), level);
  const float tint[6] = {0.1f, 0.2f, 0.3f, 0.4f, tint1y, 0.6f};
  glUniform3fv(glGetUniformLocation(p, "tint"), 2, tint);
  float warp[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  warp[5] = warp5;
  glUniformMatrix4fv(glGetUniformLocation(p, "warp"), 1, GL_FALSE, warp);
  glUniform1i(glGetUniformLocation(p, "colorMap"), unit);
}

TEST_F(StateSnapshotTest, RestorePutsBackGLLibraryAndLightState) {
  setProbe(a, 0.25f, 0.5f, 2.0f, 1);
  setProbe(b, 0.75f, 0.9f, 3.0f, 2);
  // The second setProbe left b bound; a is bound again so that GL agrees with currentProgram
  // below, and b's uniforms are those of a program that isn't current.
  glUseProgram(a);
  gShaders.currentProgram = ProbeA;
  gShaders.focus = 12.0f;
  gLights.colors[0] = Vector3{0.5f, 0.25f, 0.125f, 1.0f};
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glScissor(0, 0, 1024, 768);
  glActiveTexture(GL_TEXTURE1);
  glColor4f(0.5f, 0.5f, 0.5f, 1.0f);
  GLfloat modelview[16], projection[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  const GLint framebuffer = glInteger(GL_FRAMEBUFFER_BINDING_EXT);
  RenderTarget target(64, 64, GL_NEAREST);

  // The state set above this line is what restore() must bring back; each value checked below is
  // set before it or read from GL.
  StateSnapshot snapshot;
  // What a frame does: other programs, other uniform values, other state.
  setProbe(b, 9.0f, 9.0f, 9.0f, 5);
  setProbe(a, 7.0f, 7.0f, 7.0f, 4);
  gShaders.currentProgram = ProbeB;
  gShaders.depthPass = true;
  gShaders.focus = 40.0f;
  gLights.colors[0] = Vector3{1, 1, 1, 1};
  gLights.enabled[3] = true;
  glBlendFunc(GL_ONE, GL_ZERO);
  glDisable(GL_BLEND);
  glScissor(0, 100, 1024, 568);
  glActiveTexture(GL_TEXTURE2);
  glColor4f(1, 0, 0, 1);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glTranslatef(3, 4, 5);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target.framebuffer);
  snapshot.restore();

  EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), static_cast<GLint>(a));
  EXPECT_EQ(glInteger(GL_FRAMEBUFFER_BINDING_EXT), framebuffer);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(glInteger(GL_BLEND_DST), GL_ONE);
  GLint box[4];
  glGetIntegerv(GL_SCISSOR_BOX, box);
  // The box is x, y, width, height. Only y and height were changed, from 0 and 768 to 100 and 568.
  EXPECT_EQ(box[1], 0);
  EXPECT_EQ(box[3], 768);
  EXPECT_EQ(glInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
  EXPECT_EQ(glInteger(GL_MATRIX_MODE), GL_MODELVIEW);
  GLfloat colour[4], m[16], p[16];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  EXPECT_FLOAT_EQ(colour[1], 0.5f);
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  glGetFloatv(GL_PROJECTION_MATRIX, p);
  for (int i = 0; i < 16; ++i) {
    EXPECT_FLOAT_EQ(m[i], modelview[i]) << i;
    EXPECT_FLOAT_EQ(p[i], projection[i]) << i;
  }
  struct Expect {
    GLuint program;
    float level, tint1y, warp5;
    int unit;
  };
  // The expected values repeat the first two setProbe calls. glGetUniform takes the program as an
  // argument, so b is read without binding it.
  for (const Expect& e : {Expect{a, 0.25f, 0.5f, 2.0f, 1}, Expect{b, 0.75f, 0.9f, 3.0f, 2}}) {
    // Sized for warp, whose query writes all 16 floats; level writes one and tint[1] three.
    GLfloat f[16];
    glGetUniformfv(e.program, glGetUniformLocation(e.program, "level"), f);
    EXPECT_FLOAT_EQ(f[0], e.level);
    glGetUniformfv(e.program, glGetUniformLocation(e.program, "tint[1]"), f);
    EXPECT_FLOAT_EQ(f[1], e.tint1y);
    glGetUniformfv(e.program, glGetUniformLocation(e.program, "warp"), f);
    EXPECT_FLOAT_EQ(f[5], e.warp5);
    // Starts at -1 so a query that writes nothing can't pass for unit 1 or 2.
    GLint unit = -1;
    glGetUniformiv(e.program, glGetUniformLocation(e.program, "colorMap"), &unit);
    EXPECT_EQ(unit, e.unit);
  }
  EXPECT_EQ(gShaders.currentProgram, ProbeA);
  EXPECT_FALSE(gShaders.depthPass);
  EXPECT_FLOAT_EQ(gShaders.focus, 12.0f);
  EXPECT_FLOAT_EQ(gLights.colors[0].y, 0.25f);
  EXPECT_FALSE(gLights.enabled[3]);

  // restore() brought back the blending, texture unit and colour this test had set, so they are
  // returned to GL's initial values by hand.
  glDisable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0);
  glColor4f(1, 1, 1, 1);
}

}  // namespace

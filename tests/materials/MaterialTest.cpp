// Materials against a real context: the GL state each apply/release leaves
// behind, the colours sent, and the terrain's and parallax map's clocks and
// uniforms in the depth and colour passes.
#include <GL/glew.h>

#include <cmath>

#include "gpu/ShaderLibrary.h"
#include "gpu/TextureTable.h"
#include "materials/Diffuse.h"
#include "materials/DiffuseTexture.h"
#include "materials/ParallaxMap.h"
#include "materials/TerrainMaterial.h"
#include "tests/support/GLTest.h"
#include "tests/support/PipelineState.h"
#include "tests/support/ClockDriver.h"
#include "tests/support/TestProgram.h"

namespace {

// Each test applies a material and reads back what GL then holds: program, blending, texture
// units, material colours and uniforms. The fixture builds one shader pair twice, as the colour
// program and the depth program, so a uniform sent to the wrong one shows. drawFrame advances the
// clock once and then applies and releases the material in the depth pass and again in the colour
// pass. Local time moves only in the depth pass, while the terrain's riverness and alpha step in
// both, so their change per frame is twice the change per apply.
const char* VertexSource =
    "void main() { gl_Position = ftransform(); }\n";

// Every uniform a material may set is live, so each has a location.
const char* FragmentSource =
    "uniform float time, riverness, winterness, alpha, waveFreq, waveAmp;\n"
    "uniform sampler2D colorMap, alphaMap, normalMap, heightMap;\n"
    "uniform sampler3D noiseMap;\n"
    "void main() {\n"
    "  vec2 c = vec2(0.5);\n"
    "  gl_FragColor = vec4(time + riverness + winterness + alpha + waveFreq + waveAmp)\n"
    "      + texture2D(colorMap, c) + texture2D(alphaMap, c) + texture2D(normalMap, c)\n"
    "      + texture2D(heightMap, c) + texture3D(noiseMap, vec3(c, 0.5));\n"
    "}\n";

const int MaterialProgram = 40;

GLint activeUnit() { return glInteger(GL_ACTIVE_TEXTURE) - GL_TEXTURE0; }

// Puts the active unit back, so it can be mixed freely with activeUnit() checks, in any order.
GLint boundTexture2D(int unit) {
  GLint previous = glInteger(GL_ACTIVE_TEXTURE);
  glActiveTexture(GL_TEXTURE0 + unit);
  GLint name = glInteger(GL_TEXTURE_BINDING_2D);
  glActiveTexture(previous);
  return name;
}

struct Rgba {
  float r, g, b, a;
};

// GL answers this query for GL_FRONT or GL_BACK, not for both at once, so callers ask for one face
// at a time.
Rgba materialColour(GLenum face, GLenum which) {
  GLfloat v[4] = {};
  glGetMaterialfv(face, which, v);
  return Rgba{v[0], v[1], v[2], v[3]};
}

void expectColour(const Rgba& got, float r, float g, float b, float a, const char* what) {
  EXPECT_NEAR(got.r, r, 1e-6) << what;
  EXPECT_NEAR(got.g, g, 1e-6) << what;
  EXPECT_NEAR(got.b, b, 1e-6) << what;
  EXPECT_NEAR(got.a, a, 1e-6) << what;
}

// Holds the clock, the two programs and three small 2D textures. Tests register the textures in
// whichever slots their material reads.
class MaterialTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    program = registerTestProgram(MaterialProgram, VertexSource, FragmentSource);
    // A separate program from the same sources: it has its own uniform values, so a value read
    // from it was sent in the depth pass.
    depthProgram = registerTestProgram(DepthPassProgram, VertexSource, FragmentSource);
    glGenTextures(3, textures);
    for (GLuint t : textures) {
      glBindTexture(GL_TEXTURE_2D, t);
      const unsigned char texel[3] = {255, 255, 255};
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texel);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    gShaders.depthPass = false;
  }

  void TearDown() override {
    gShaders.depthPass = false;
    resetPipelineState();
    // Undoes what a wireframe terrain sets, in case a test ends between apply and release.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_LINE_SMOOTH);
    glLineWidth(1.0f);
    glDisable(GL_BLEND);
    glDeleteTextures(3, textures);
    GLTest::TearDown();
  }

  // One demo frame of a material drawn in both scene passes.
  void drawFrame(Material& m, uint32_t ms) {
    // One clock step serves both passes, so both see the same frame time.
    clock.frame(ms);
    gShaders.depthPass = true;
    m.apply();
    m.release();
    gShaders.depthPass = false;
    m.apply();
    m.release();
  }

  // Puts textures on units 0..2 so that clearing them is visible.
  void dirtyTextureUnits() {
    // Ends on unit 0, with 2D texturing enabled and a texture bound on all three units.
    for (int unit = 2; unit >= 0; --unit) {
      glActiveTexture(GL_TEXTURE0 + unit);
      glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, textures[unit]);
    }
  }

  ClockDriver clock;
  GLuint program = 0;
  GLuint depthProgram = 0;
  GLuint textures[3] = {};
};

TEST_F(MaterialTest, QueryIsFalseForEveryKind) {
  Diffuse d(MaterialProgram, Vector3{1, 1, 1, 1});
  DiffuseTexture dt(MaterialProgram, 1, 12, Vector3{1, 1, 1, 1});
  TerrainMaterial t(false, MaterialProgram, Vector3{1, 1, 1, 1});
  ParallaxMap p(1, 1, 1, 1);
  Material* all[] = {&d, &dt, &t, &p};
  for (Material* m : all) EXPECT_FALSE(m->query());
}

TEST_F(MaterialTest, DiffuseBlendsWithNoTextureAndStandardColours) {
  dirtyTextureUnits();
  // Blending starts off and the units start dirty, the opposite of what apply should leave, so the
  // checks below cannot pass on leftover state.
  glDisable(GL_BLEND);
  Diffuse d(MaterialProgram, Vector3{0.5f, 0.25f, 1.0f, 0.2f});
  EXPECT_EQ(d.shininess, 12);
  d.apply();
  EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), static_cast<GLint>(program));
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(glInteger(GL_BLEND_SRC), GL_SRC_ALPHA);
  EXPECT_EQ(glInteger(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_EQ(activeUnit(), 0);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  for (int unit = 0; unit < 3; ++unit) EXPECT_EQ(boundTexture2D(unit), 0) << "unit " << unit;
  // Both faces, alpha 1 whatever the colour's fourth component.
  for (GLenum face : {GL_FRONT, GL_BACK}) {
    // Ambient is 0.3 of the colour: 0.5, 0.25 and 1.0 give 0.15, 0.075 and 0.3.
    expectColour(materialColour(face, GL_AMBIENT), 0.15f, 0.075f, 0.3f, 1.0f, "ambient");
    expectColour(materialColour(face, GL_DIFFUSE), 0.5f, 0.25f, 1.0f, 1.0f, "diffuse");
    expectColour(materialColour(face, GL_SPECULAR), 1, 1, 1, 1, "specular");
    GLfloat shininess = 0;
    glGetMaterialfv(face, GL_SHININESS, &shininess);
    EXPECT_EQ(shininess, 12.0f);
  }
  d.release();
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), static_cast<GLint>(program)) << "release keeps the program";
}

TEST_F(MaterialTest, DiffuseTextureBindsUnitZeroAndLeavesBlendingAlone) {
  gTextures.registerTexture(21, textures[1]);
  DiffuseTexture dt(MaterialProgram, 21, 40, Vector3{0.2f, 0.4f, 0.6f, 0.5f});
  // Run with blending off and then on, since a material that forced either state would pass one of
  // the two rounds.
  for (bool blendBefore : {false, true}) {
    dirtyTextureUnits();
    if (blendBefore)
      glEnable(GL_BLEND);
    else
      glDisable(GL_BLEND);
    dt.apply();
    EXPECT_EQ(glIsEnabled(GL_BLEND), blendBefore ? GL_TRUE : GL_FALSE);
    EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), static_cast<GLint>(program));
    EXPECT_EQ(activeUnit(), 0);
    EXPECT_EQ(boundTexture2D(0), static_cast<GLint>(textures[1]));
    EXPECT_EQ(boundTexture2D(1), 0);
    EXPECT_EQ(boundTexture2D(2), 0);
    // Again 0.3 of the colour: 0.2, 0.4 and 0.6 give 0.06, 0.12 and 0.18.
    expectColour(materialColour(GL_BACK, GL_AMBIENT), 0.06f, 0.12f, 0.18f, 1.0f, "ambient");
    GLfloat shininess = 0;
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    EXPECT_EQ(shininess, 40.0f);
    dt.release();
    EXPECT_EQ(glIsEnabled(GL_BLEND), blendBefore ? GL_TRUE : GL_FALSE) << "release does nothing";
    EXPECT_EQ(boundTexture2D(0), static_cast<GLint>(textures[1]));
  }
}

TEST_F(MaterialTest, TerrainClockStartsAtFirstDrawAndAdvancesOncePerFrame) {
  // Demo time is already a minute in when the terrain is first drawn.
  for (int i = 0; i < 600; ++i) clock.frame(100);
  TerrainMaterial t(false, MaterialProgram, Vector3{1, 1, 1, 1});
  EXPECT_EQ(t.localTime, 0.0f);
  EXPECT_EQ(t.textureSlot, 4);
  EXPECT_EQ(t.shininess, 12);
  EXPECT_EQ(t.alpha, 0.0f);
  // 79 frames of 0.1 s stop at 7.9 s, just short of the 8 s at which the river starts.
  for (int frame = 0; frame < 79; ++frame) drawFrame(t, 100);
  EXPECT_NEAR(t.localTime, 7.9f, 1e-3);
  EXPECT_EQ(t.riverness, 0.0f);
  EXPECT_NEAR(uniformValue(MaterialProgram, "time"), 7.9f, 1e-3);

  // Past 8 s of drawing the river grows by 0.1 per second in each pass.
  for (int frame = 0; frame < 11; ++frame) drawFrame(t, 100);
  EXPECT_NEAR(t.localTime, 9.0f, 1e-3);
  // Each frame adds 0.1 * 0.1 s in two passes, 0.02 in all. The frame that lands on 8.0 s may fall
  // on either side of the threshold through rounding, so 10 or 11 frames count and the result is
  // about 0.20 or 0.22; the tolerance covers both.
  EXPECT_NEAR(t.riverness, 10 * 0.02f, 0.021f);
  EXPECT_GT(t.riverness, 0.17f);
  EXPECT_EQ(t.winterness, 0.0f);
  // The colour pass comes last in drawFrame, so its program holds the value after the final step.
  EXPECT_NEAR(uniformValue(MaterialProgram, "riverness"), t.riverness, 1e-6);

  // The river needs 1 / 0.02 = 50 frames to fill, so 200 are ample. The exact comparison with 1
  // holds only because the value is clamped, not merely close.
  for (int frame = 0; frame < 200; ++frame) drawFrame(t, 100);
  EXPECT_EQ(t.riverness, 1.0f) << "capped";
  EXPECT_GT(t.winterness, 0.0f);
  EXPECT_NEAR(uniformValue(MaterialProgram, "winterness"), t.winterness, 1e-6);
  for (int frame = 0; frame < 200; ++frame) drawFrame(t, 100);
  EXPECT_EQ(t.winterness, 1.0f) << "capped";
  EXPECT_EQ(t.alpha, 0.0f) << "a solid terrain never fades";
  EXPECT_FALSE(t.fadeDone);
}

TEST_F(MaterialTest, TerrainUniformsGoToTheDepthProgramInTheDepthPass) {
  TerrainMaterial t(false, MaterialProgram, Vector3{1, 1, 1, 1});
  // 250 ms is 0.25 s, which a float holds exactly.
  clock.frame(250);
  gShaders.depthPass = true;
  t.apply();
  EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), static_cast<GLint>(depthProgram));
  EXPECT_NEAR(uniformValue(DepthPassProgram, "time"), 0.25f, 1e-6);
  t.release();
  gShaders.depthPass = false;
  t.apply();
  EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), static_cast<GLint>(program));
  EXPECT_NEAR(t.localTime, 0.25f, 1e-6) << "the colour pass does not advance the clock";
  t.release();
}

TEST_F(MaterialTest, SolidTerrainBindsColourAlphaAndNoiseAndSetsNoAlpha) {
  GLuint noise = 0;
  glGenTextures(1, &noise);
  gTextures.registerTexture(4, textures[0]);
  gTextures.registerTexture(13, textures[1]);
  // This name has not been bound yet, so apply can still make it a 3D texture. One of the
  // fixture's textures would not do, as those are already 2D.
  gTextures.registerTexture(14, noise);
  TerrainMaterial t(false, MaterialProgram, Vector3{0.5f, 0.6f, 0.7f, 1});
  glUseProgram(program);
  // A marker value: if it is still there after apply, the material did not write the uniform.
  // glUniform1f needs the program in use, hence the call above.
  glUniform1f(glGetUniformLocation(program, "alpha"), 0.77f);
  t.apply();
  EXPECT_NEAR(uniformValue(MaterialProgram, "alpha"), 0.77f, 1e-6) << "a solid terrain sets no \"alpha\"";
  EXPECT_EQ(activeUnit(), 2);
  EXPECT_EQ(boundTexture2D(0), static_cast<GLint>(textures[0]));
  EXPECT_EQ(boundTexture2D(1), static_cast<GLint>(textures[1]));
  // Reads unit 2, which apply left active.
  EXPECT_EQ(glInteger(GL_TEXTURE_BINDING_3D), static_cast<GLint>(noise));
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  GLint mode[2] = {};
  glGetIntegerv(GL_POLYGON_MODE, mode);
  EXPECT_EQ(mode[0], GL_FILL);
  // The terrain's ambient does not follow the 0.3 rule of Diffuse: the colour passed in reaches
  // the diffuse term only.
  expectColour(materialColour(GL_FRONT, GL_AMBIENT), 0.98f, 0.98f, 1.0f, 1.0f, "terrain ambient");
  expectColour(materialColour(GL_BACK, GL_DIFFUSE), 0.5f, 0.6f, 0.7f, 1.0f, "terrain diffuse");
  t.release();
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  // TearDown deletes only the fixture's three textures, so this one is deleted here.
  glDeleteTextures(1, &noise);
}

TEST_F(MaterialTest, WireframeTerrainDrawsLinesAndRestoresFill) {
  TerrainMaterial t(true, MaterialProgram, Vector3{1, 1, 1, 1});
  EXPECT_EQ(t.alpha, 18.0f);
  clock.frame(16);
  t.apply();
  // GL returns two modes, front and back, so the array needs two elements.
  GLint mode[2] = {};
  glGetIntegerv(GL_POLYGON_MODE, mode);
  EXPECT_EQ(mode[0], GL_LINE);
  EXPECT_EQ(mode[1], GL_LINE);
  EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
  GLfloat width = 0;
  glGetFloatv(GL_LINE_WIDTH, &width);
  EXPECT_EQ(width, 2.0f);
  EXPECT_EQ(activeUnit(), 0) << "the wireframe binds a single texture";
  // One 16 ms step takes only about 0.011 off the 18, so the member stays far above 1 while the
  // uniform is held at 1.
  EXPECT_EQ(uniformValue(MaterialProgram, "alpha"), 1.0f) << "clamped from 18";
  t.release();
  glGetIntegerv(GL_POLYGON_MODE, mode);
  EXPECT_EQ(mode[0], GL_FILL);
  EXPECT_EQ(mode[1], GL_FILL);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(MaterialTest, WireframeFadesThenFlashesOnEveryBar) {
  TerrainMaterial t(true, MaterialProgram, Vector3{1, 1, 1, 1});
  // Falls by 0.7 * dt per apply, twice a frame: 0.14 a frame at 100 ms.
  int frames = 0;
  // The frame limit keeps the test from hanging if the fade never ends.
  while (!t.fadeDone && frames < 1000) {
    drawFrame(t, 100);
    ++frames;
    float uniform = uniformValue(MaterialProgram, "alpha");
    EXPECT_GE(uniform, 0.0f);
    EXPECT_LE(uniform, 1.0f);
    // 120 frames take off 120 * 0.14 = 16.8, leaving 1.2, so the uniform is still clamped.
    if (frames == 120) {
      EXPECT_EQ(uniform, 1.0f) << "still above 1 after 12 s";
    }
  }
  // 18 / 0.14 is 128.6. After 128 frames 0.08 is left; the depth pass of frame 129 takes it to
  // 0.01 and the colour pass to 0.
  EXPECT_EQ(frames, 129) << "18 / 1.4 = 12.86 s of frames";
  EXPECT_EQ(t.alpha, 0.0f);

  // After the fade: minus dt per apply, plus a beat length on a bar frame.
  bool sawBar = false;
  // Looks for a bar within 40 frames, 4 s of demo time. If none comes, the check after the loop
  // fails.
  for (int i = 0; i < 40 && !sawBar; ++i) {
    drawFrame(t, 100);
    if (clock.clock.beatFlags & BeatFlagBar) {
      sawBar = true;
      // Alpha stands at 0 before the bar, and both passes of the bar frame add the beat length
      // less 0.1 s, hence the factor 2.
      EXPECT_NEAR(t.alpha, 2 * (clock.clock.beatLength - 0.1f), 1e-5);
      EXPECT_NEAR(uniformValue(MaterialProgram, "alpha"), t.alpha, 1e-6);
    } else {
      // Off the bar the 0.1 s step would go below zero, so alpha is held at 0.
      EXPECT_EQ(t.alpha, 0.0f);
    }
  }
  EXPECT_TRUE(sawBar);
  drawFrame(t, 100);
  // The frame after the bar loses 0.1 in each pass, 0.2 in all.
  EXPECT_NEAR(t.alpha, 2 * (clock.clock.beatLength - 0.1f) - 0.2f, 1e-5) << "fades again after the flash";
}

TEST_F(MaterialTest, ParallaxMapBindsBumpSetAndWaveUniforms) {
  gTextures.registerTexture(4, textures[0]);
  gTextures.registerTexture(13, textures[2]);
  glDisable(GL_BLEND);
  ParallaxMap p(0.1f, 0.2f, 0.3f, 0.4f);
  EXPECT_EQ(p.programId, TerrainProgram);
  // ParallaxMap takes no program id and uses TerrainProgram, so the test program must stand under
  // that id before the first apply.
  registerTestProgram(TerrainProgram, VertexSource, FragmentSource);
  // Black to begin with, so the white read back below must have come from the material.
  glColor3f(0, 0, 0);
  drawFrame(p, 500);
  // Two applies in a 500 ms frame still give 0.5 s, not 1.0.
  EXPECT_NEAR(p.localTime, 0.5f, 1e-6) << "advanced in the depth pass only";
  // drawFrame released the material and left depthPass false, so this apply is a colour pass whose
  // state stays in place for the checks.
  p.apply();
  EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), static_cast<GLint>(gShaders.programs[TerrainProgram]));
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(glInteger(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_EQ(activeUnit(), 2);
  EXPECT_EQ(boundTexture2D(0), static_cast<GLint>(textures[0]));
  EXPECT_EQ(boundTexture2D(1), static_cast<GLint>(textures[0])) << "normal map is slot 4 too";
  EXPECT_EQ(boundTexture2D(2), static_cast<GLint>(textures[2]));
  EXPECT_NEAR(uniformValue(TerrainProgram, "time"), 0.5f, 1e-6);
  EXPECT_NEAR(uniformValue(TerrainProgram, "waveFreq"), 0.1f, 1e-6);
  EXPECT_NEAR(uniformValue(TerrainProgram, "waveAmp"), 1.9f, 1e-6);
  GLfloat colour[4] = {};
  glGetFloatv(GL_CURRENT_COLOR, colour);
  EXPECT_EQ(colour[0], 1.0f);
  EXPECT_EQ(colour[3], 1.0f);
  // Unlike Diffuse, the colour is not scaled by 0.3 here, and the alpha read back is 1 although
  // 0.4 was passed.
  expectColour(materialColour(GL_FRONT, GL_AMBIENT), 0.1f, 0.2f, 0.3f, 1.0f, "ambient is the full colour");
  GLfloat shininess = 0;
  glGetMaterialfv(GL_BACK, GL_SHININESS, &shininess);
  EXPECT_EQ(shininess, 32.0f);
  p.release();
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  // Takes the test program out of the global table, so TerrainProgram no longer leads to it.
  gShaders.programs.erase(TerrainProgram);
}

}  // namespace

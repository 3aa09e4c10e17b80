// The post stage on the real shaders: targets, slots and programs as made,
// the state the chain leaves for the next frame, the letterbox it never
// crosses, and a bright square's bloom spreading beyond it.
#include "post/BloomNode.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "gpu/RenderTarget.h"
#include "gpu/ShaderLibrary.h"
#include "gpu/TextureTable.h"
#include "runtime/DemoClock.h"
#include "tests/support/GLTest.h"
#include "tests/support/Ortho.h"
#include "tests/support/PipelineState.h"

namespace {

std::unique_ptr<BloomNode> gStage;
std::string gConstructionOutput;

class BloomNodeTest : public GLTest {
 protected:
  static void SetUpTestSuite() {
    ensureGLContext();
    gClock = new DemoClock;
    // The chain's last pass samples slot 4 and the noise volume; any
    // textures do for these tests.
    GLuint noise = 0;
    glGenTextures(1, &noise);
    glBindTexture(GL_TEXTURE_3D, noise);
    std::vector<uint8_t> texels(4 * 4 * 4 * 4, 64);
    glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA, 4, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_3D, 0);
    gTextures.registerTexture(NoiseTextureSlot, noise);
    testing::internal::CaptureStdout();
    gStage.reset(new BloomNode);
    gConstructionOutput = testing::internal::GetCapturedStdout();
  }
  static void TearDownTestSuite() {
    gStage.reset();
    resetPipelineState();
  }

  // What the Demo does around the chain: the window cleared whole to a
  // marker colour, the scene drawn into sceneTarget, the chain.
  void frame(void (*scene)(), float clearR = 1, float clearG = 0, float clearB = 1, float sharpness = 1) {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clearR, clearG, clearB, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(0, 0, 0, 0);
    glEnable(GL_SCISSOR_TEST);
    // In focus everywhere, so the composite shows the sharp scene plus glow.
    gStage->depthTarget->bind();
    glClearColor(sharpness, sharpness, sharpness, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 0);
    gStage->depthTarget->unbind();
    gStage->sceneTarget->bind();
    glUseProgram(0);
    scene();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gStage->applyPostChain();
    glClearColor(0, 0, 0, 0);
  }
};

// A quad in window-pixel coordinates of the 1024x768 scene target.
void pixelQuad(float x0, float y0, float x1, float y1, float grey) {
  pushOrtho(0, 1024, 0, 768);
  // The chain leaves the noise volume enabled on unit 2 and the scene on
  // unit 0: fixed-function drawing would be modulated by both.
  disableTextureUnits();
  glColor3f(grey, grey, grey);
  glRecti(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1));
  popOrtho();
}

void greyScene() { pixelQuad(0, 0, 1024, 768, 0.5f); }
void brightSquare() { pixelQuad(472, 344, 552, 424, 1.0f); }

GLint textureParameter(int slot, GLenum name) {
  glBindTexture(GL_TEXTURE_2D, gTextures.texture(slot));
  GLint v = 0;
  if (name == GL_TEXTURE_WIDTH || name == GL_TEXTURE_HEIGHT)
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, name, &v);
  else
    glGetTexParameteriv(GL_TEXTURE_2D, name, &v);
  return v;
}

TEST_F(BloomNodeTest, ConstructionMakesTargetsSlotsAndPrograms) {
  std::string sevenLines;
  for (int i = 0; i < 7; ++i) sevenLines += "Framebuffer created successfully\n";
  EXPECT_EQ(gConstructionOutput, sevenLines);
  EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
  EXPECT_FLOAT_EQ(gStage->luminanceCutoff, 0.9f);

  struct Slot {
    int slot;
    RenderTarget* target;
    int width, height;
    GLint filter;
  };
  const Slot slots[] = {
      {SceneSlot, gStage->sceneTarget, 1024, 768, GL_NEAREST},
      {BrightSlot, gStage->brightTarget, 256, 192, GL_LINEAR},
      {RowBlurSlot, gStage->rowBlurTarget, 1024, 768, GL_LINEAR},
      {BloomSlot, gStage->bloomTarget, 1024, 768, GL_LINEAR},
      {DepthSlot, gStage->depthTarget, 1024, 768, GL_LINEAR},
      {SmallBlurSlot, gStage->smallBlurTarget, 256, 192, GL_LINEAR},
      {CombinedSlot, gStage->combinedTarget, 1024, 768, GL_NEAREST},
  };
  for (const Slot& s : slots) {
    EXPECT_EQ(gTextures.texture(s.slot), s.target->colorTexture) << s.slot;
    EXPECT_EQ(textureParameter(s.slot, GL_TEXTURE_WIDTH), s.width) << s.slot;
    EXPECT_EQ(textureParameter(s.slot, GL_TEXTURE_HEIGHT), s.height) << s.slot;
    EXPECT_EQ(textureParameter(s.slot, GL_TEXTURE_MIN_FILTER), s.filter) << s.slot;
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  // Created in this order (names are handed out rising).
  const RenderTarget* order[] = {gStage->sceneTarget, gStage->rowBlurTarget, gStage->brightTarget,
                                 gStage->bloomTarget, gStage->depthTarget,   gStage->smallBlurTarget,
                                 gStage->combinedTarget};
  for (int i = 1; i < 7; ++i) EXPECT_LT(order[i - 1]->framebuffer, order[i]->framebuffer) << i;

  // The numbers themselves, not their names: the depth pre-pass substitutes
  // by number and these are the ones the stage owns.
  for (int id : {100, 101, 102, 103, 104, 951, 952, 953, 954, 955})
    EXPECT_TRUE(glIsProgram(gShaders.program(id))) << id;
}

TEST_F(BloomNodeTest, ChainLeavesWhatTheNextFrameRelies) {
  gClock->time = 12.5f;
  gStage->luminanceCutoff = 0.5f;
  frame(greyScene);

  GLint box[4];
  glGetIntegerv(GL_SCISSOR_BOX, box);
  EXPECT_EQ(std::vector<GLint>(box, box + 4), (std::vector<GLint>{0, 100, 1024, 568}));
  EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
  EXPECT_EQ(gShaders.currentProgram, FinalPassProgram);
  EXPECT_EQ(static_cast<GLuint>(glInteger(GL_CURRENT_PROGRAM)), gShaders.program(FinalPassProgram));
  EXPECT_EQ(glInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE2);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_3D));
  EXPECT_EQ(static_cast<GLuint>(glInteger(GL_TEXTURE_BINDING_3D)), gTextures.texture(NoiseTextureSlot));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_EQ(glInteger(GL_DEPTH_WRITEMASK), GL_TRUE);
  EXPECT_EQ(static_cast<GLuint>(glInteger(GL_FRAMEBUFFER_BINDING_EXT)), windowFramebuffer());
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 1024);
  EXPECT_EQ(viewport[3], 768);
  EXPECT_EQ(glInteger(GL_MATRIX_MODE), GL_MODELVIEW);

  // The uniforms as the passes set them.
  GLfloat value = 0;
  glGetUniformfv(gShaders.program(FinalPassProgram), glGetUniformLocation(gShaders.program(FinalPassProgram), "time"),
                 &value);
  EXPECT_FLOAT_EQ(value, 12.5f);
  GLuint bright = gShaders.program(BrightPassProgram);
  glGetUniformfv(bright, glGetUniformLocation(bright, "luminanceCutoff"), &value);
  EXPECT_FLOAT_EQ(value, 0.5f);
  // Pass 8's textures: the scene, slot 4, the noise on unit 2.
  glActiveTexture(GL_TEXTURE0);
  EXPECT_EQ(static_cast<GLuint>(glInteger(GL_TEXTURE_BINDING_2D)), gTextures.texture(SceneSlot));
  glActiveTexture(GL_TEXTURE1);
  EXPECT_EQ(static_cast<GLuint>(glInteger(GL_TEXTURE_BINDING_2D)), gTextures.texture(4));
  glActiveTexture(GL_TEXTURE2);
  gStage->luminanceCutoff = 0.9f;
  gClock->time = 0.0f;
}

TEST_F(BloomNodeTest, LetterboxBandsKeepWhatTheClearLeft) {
  frame(greyScene);
  std::vector<uint8_t> window = readPixels(0, 0, 1024, 768);
  writePng("post-letterbox.png", 1024, 768, flipRows(window, 1024, 768));
  auto isMarker = [&](int x, int y) {
    const uint8_t* p = &window[(static_cast<size_t>(y) * 1024 + x) * 3];
    return p[0] == 255 && p[1] == 0 && p[2] == 255;
  };
  int bandMarkers = 0, pictureMarkers = 0;
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) {
      const bool band = y < 100 || y >= 668;
      (band ? bandMarkers : pictureMarkers) += isMarker(x, y);
    }
  EXPECT_EQ(bandMarkers, 1024 * 200);
  EXPECT_EQ(pictureMarkers, 0);
}

TEST_F(BloomNodeTest, BrightSquareBloomsBeyondItsEdges) {
  // The same white square on black with and without a bright pass (a cutoff
  // of 5 keeps nothing). The square lies out of focus, so the composite
  // shows the blurred scene-plus-bloom; beyond the blur of the scene itself
  // only the bloom lights the background.
  auto glowProfile = [&](float cutoff) {
    gStage->luminanceCutoff = cutoff;
    frame(brightSquare, 0, 0, 0, 0.0f);
    std::vector<uint8_t> row = readPixels(552, 384, 60, 1);
    std::vector<int> profile;
    for (int i = 0; i < 60; ++i) profile.push_back(row[3 * i]);
    return profile;
  };
  std::vector<int> none = glowProfile(5.0f);
  std::vector<int> bloom = glowProfile(0.98f);
  writePng("post-bloom.png", 1024, 768, flipRows(readPixels(0, 0, 1024, 768), 1024, 768));
  gStage->luminanceCutoff = 0.9f;

  EXPECT_GT(readPixel(512, 384).r, 200);  // the square itself stays bright
  for (int d : {2, 4, 6, 8}) EXPECT_GT(bloom[d], none[d] + 10) << d << " pixels beyond the edge";
  EXPECT_GT(bloom[10], 10);
  EXPECT_LT(none[10], 3);
  EXPECT_EQ(bloom[50], 0);

  // Inside the chain: the combined picture carries the bloom past the square.
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, gStage->combinedTarget->framebuffer);
  std::vector<uint8_t> combined(4 * 16);
  glReadPixels(552, 384, 16, 1, GL_RGBA, GL_UNSIGNED_BYTE, combined.data());
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, windowFramebuffer());
  EXPECT_GT(combined[4 * 2], 20);
}

TEST_F(BloomNodeTest, UnitQuadFillsTheViewportInWhite) {
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glUseProgram(0);
  glActiveTexture(GL_TEXTURE2);
  glDisable(GL_TEXTURE_3D);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_DEPTH_TEST);
  pushOrtho();
  drawUnitQuad();
  popOrtho();
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  for (auto [x, y] : {std::pair{0, 0}, {1023, 767}, {512, 384}, {0, 767}}) {
    Rgb p = readPixel(x, y);
    EXPECT_EQ(p.r + p.g + p.b, 3 * 255) << x << "," << y;
  }
  GLfloat m[4];
  for (GLenum face : {GL_FRONT, GL_BACK})
    for (GLenum what : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR}) {
      glGetMaterialfv(face, what, m);
      EXPECT_EQ(std::vector<GLfloat>(m, m + 4), (std::vector<GLfloat>{1, 1, 1, 1}));
    }
}

}  // namespace

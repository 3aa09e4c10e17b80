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

// What the chain's shaders read under `slot` at (u, v), through the slot's
// own texture and filter: one pixel of a quad whose corners all sample the
// same point, drawn into a scratch target and read back.
std::vector<uint8_t> sampleSlot(int slot, float u, float v) {
  RenderTarget probe(1, 1, GL_NEAREST);
  probe.bind();
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glUseProgram(0);
  disableTextureUnits();
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glViewport(0, 0, 1, 1);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, gTextures.texture(slot));
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  pushOrtho(0, 1, 0, 1);
  glBegin(GL_QUADS);
  glTexCoord2f(u, v);
  glVertex2f(0, 0);
  glVertex2f(1, 0);
  glVertex2f(1, 1);
  glVertex2f(0, 1);
  glEnd();
  popOrtho();
  std::vector<uint8_t> rgba(4);
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  glPopAttrib();
  probe.unbind();
  return rgba;
}

// The passes find each picture by its slot, at the size the chain draws it
// and with the filter its reader needs: the scene and the combined picture
// are read back pixel for pixel (nearest), the rest are scaled or blurred
// between passes (linear). Each target is given a pattern of its own, then
// read through its slot: a slot wired to another target, a quarter target
// at full size or a filter swapped shows in the pixels.
TEST_F(BloomNodeTest, EachSlotShowsItsOwnTargetAtItsSizeWithItsFilter) {
  // The render targets' lines are part of what the programs print.
  std::string sevenLines;
  for (int i = 0; i < 7; ++i) sevenLines += "Framebuffer created successfully\n";
  EXPECT_EQ(gConstructionOutput, sevenLines);

  struct Slot {
    int slot;
    RenderTarget* target;
    int width, height;
    bool linear;
  };
  const Slot slots[] = {
      {SceneSlot, gStage->sceneTarget, 1024, 768, false},
      {BrightSlot, gStage->brightTarget, 256, 192, true},
      {RowBlurSlot, gStage->rowBlurTarget, 1024, 768, true},
      {BloomSlot, gStage->bloomTarget, 1024, 768, true},
      {DepthSlot, gStage->depthTarget, 1024, 768, true},
      {SmallBlurSlot, gStage->smallBlurTarget, 256, 192, true},
      {CombinedSlot, gStage->combinedTarget, 1024, 768, false},
  };
  // Every target's first row: white from texel column 1 on, and in column
  // 0 black with a blue marker of its own (30 apart, by its place in the
  // table), so no two targets look alike.
  auto marker = [&slots](const Slot& s) { return 20 + 30 * static_cast<int>(&s - slots); };
  for (const Slot& s : slots) {
    std::vector<uint8_t> row(static_cast<size_t>(s.width) * 4, 255);
    row[0] = row[1] = 0;
    row[2] = static_cast<uint8_t>(marker(s));
    glBindTexture(GL_TEXTURE_2D, s.target->colorTexture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, s.width, 1, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  for (const Slot& s : slots) {
    SCOPED_TRACE(testing::Message() << "slot " << s.slot);
    const float texel = 1.0f / static_cast<float>(s.width);
    const float firstRow = 0.5f / static_cast<float>(s.height);
    // Texel 0's centre: the slot's own marker, whatever the filter.
    const std::vector<uint8_t> own = sampleSlot(s.slot, 0.5f * texel, firstRow);
    EXPECT_EQ(own[0], 0);
    EXPECT_NEAR(own[2], marker(s), 1);
    // Halfway between texels 0 and 1 of this target's width: a blend when
    // linear, one side when nearest. At another width the point falls
    // inside one texel and no blend shows.
    const std::vector<uint8_t> between = sampleSlot(s.slot, texel, firstRow);
    if (s.linear) {
      EXPECT_NEAR(between[0], 128, 2);
    } else {
      EXPECT_TRUE(between[0] == 0 || between[0] == 255) << int(between[0]);
    }
  }
  EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
  EXPECT_FLOAT_EQ(gStage->luminanceCutoff, 0.9f);
  // The stage loads the depth pre-pass's programs too, which no pass of the
  // chain draws with: the library swaps them in by number.
  for (int id : {DepthPassProgram, DepthPassSpriteProgram, DepthPassHeightmapProgram})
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

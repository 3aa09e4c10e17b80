// The frame pipeline with instrumented layers: what is called in which pass
// and in which order, the state between the passes, the letterbox from the
// second frame on, the post sync value, and text over the finished picture.
#include "runtime/Demo.h"

#include <GL/glew.h>
#include <SDL/SDL.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "gpu/RenderTarget.h"
#include "gpu/ShaderLibrary.h"
#include "gpu/TextureTable.h"
#include "post/BloomNode.h"
#include "runtime/DemoClock.h"
#include "runtime/Layer.h"
#include "animation/Transformation.h"
#include "scene/SceneNode.h"
#include "tests/support/ClockDriver.h"
#include "tests/support/GLTest.h"
#include "tests/support/PipelineState.h"
#include "tests/support/StateBreakers.h"
#include "text/Font.h"
#include "text/TextOverlay.h"

namespace {

std::vector<std::string> gLog;

// A root that logs its protocol calls with the pass it saw, and in the colour
// pass can fill the view with a colour or leave line mode behind.
class RecordingNode : public SceneNode {
 public:
  explicit RecordingNode(std::string name) : name(std::move(name)) {}
  void update() override {
    gLog.push_back(name + ".update");
    SceneNode::update();
  }
  void begin() override { gLog.push_back(name + ".begin" + (gShaders.depthPass ? "/depth" : "/colour")); }
  void draw() override {
    if (gShaders.depthPass) return;
    if (fill) {
      disableTextureUnits();
      gShaders.useProgram(0);
      glColor3f(fill[0], fill[1], fill[2]);
      glBegin(GL_QUADS);
      glVertex3f(-5, -5, -1);
      glVertex3f(5, -5, -1);
      glVertex3f(5, 5, -1);
      glVertex3f(-5, 5, -1);
      glEnd();
    }
    if (leaveLineMode) glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  }
  void end() override {
    gLog.push_back(name + ".end");
    SceneNode::end();
  }
  std::string name;
  const float* fill = nullptr;
  bool leaveLineMode = false;
};

class Fixed : public Transformation {
 public:
  Fixed(float x, float y) {
    workMatrix.m[12] = x;
    workMatrix.m[13] = y;
    publish();
  }
  void update() override {}
};

class DemoTest : public GLTest {
 protected:
  static void SetUpTestSuite() {
    ensureGLContext();
    // Solid glyphs, so a line of text is a row of solid quads.
    std::vector<uint8_t> white(64 * 64 * 4, 255);
    GLuint sheet = 0;
    glGenTextures(1, &sheet);
    glBindTexture(GL_TEXTURE_2D, sheet);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    gTextures.registerTexture(FontTextureSlot, sheet);
    gShaders.loadProgram(TextProgram, "swirl.vert", "swirl.frag");
    if (!gFont) gFont = new Font;
  }

  void SetUp() override {
    GLTest::SetUp();
    gLog.clear();
    gHalfBeatCount = 0;
    gBeatCount = 0;
    gShaders.focus = 0;
    testing::internal::CaptureStdout();
    demo = new Demo("data/music.mp3", false);
    construction = testing::internal::GetCapturedStdout();
    FakeTicks::now() = 5000;
    gClock->ticks = FakeTicks::read;
  }
  void TearDown() override {
    delete demo;
    resetPipelineState();
    GLTest::TearDown();
  }

  // One loop turn as the main loop runs it, after a frame of ms.
  void turn(uint32_t ms = 20) {
    demo->update();
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    demo->render();
    FakeTicks::now() += ms;
  }

  template <class L>
  L* layer(const std::string& name, float start, float end) {
    RecordingNode* root = new RecordingNode(name);
    roots.push_back(root);
    L* l = new L(root);
    l->addWindow(start, end);
    return l;
  }

  Demo* demo = nullptr;
  std::string construction;
  std::vector<RecordingNode*> roots;
};

TEST_F(DemoTest, ConstructionPublishesTheClockAndBuildsTheStages) {
  EXPECT_EQ(construction.size(), 7 * std::string("Framebuffer created successfully\n").size());
  ASSERT_TRUE(gClock);
  EXPECT_EQ(gClock->time, 0.0f);
  EXPECT_TRUE(demo->postStage);
  ASSERT_TRUE(demo->textOverlay);
  EXPECT_EQ(demo->textOverlay->font, gFont);
  EXPECT_FALSE(demo->started);
  EXPECT_EQ(demo->musicPath, "data/music.mp3");
  EXPECT_FALSE(demo->soundSystem);
}

TEST_F(DemoTest, PassesRunEveryListInOrderAndSkipInactiveCameras) {
  CameraLayer* cameraA = layer<CameraLayer>("camA", 0, 100);
  CameraLayer* cameraB = layer<CameraLayer>("camB", 50, 60);  // not yet
  demo->cameraLayers = {cameraA, cameraB};
  demo->layers = {layer<Layer>("one", 0, 100), layer<CameraLayer>("camL", 0, 100), layer<Layer>("two", 0, 100)};
  demo->prepare();
  demo->update();
  EXPECT_EQ(gLog, (std::vector<std::string>{"camA.update", "camB.update", "one.update", "camL.update", "two.update"}));

  gLog.clear();
  demo->render();
  std::vector<std::string> expected;
  for (const char* pass : {"/depth", "/colour"}) {
    const std::string p = pass;
    std::vector<std::string> one = {"camA.begin" + p, "one.begin" + p, "one.end",  "camL.begin" + p,
                                    "two.begin" + p,  "two.end",       "camL.end", "camA.end"};
    expected.insert(expected.end(), one.begin(), one.end());
  }
  EXPECT_EQ(gLog, expected);
  EXPECT_FALSE(gShaders.depthPass);
  EXPECT_TRUE(demo->started);
  EXPECT_EQ(gClock->startTicks, 5000.0f);
}

TEST_F(DemoTest, LineModeIsUndoneBeforeTheChainAndTextLandsOverItUnclipped) {
  static const float red[3] = {1, 0, 0};
  Layer* scene = layer<Layer>("scene", 0, 100);
  roots.back()->fill = red;
  roots.back()->leaveLineMode = true;
  demo->layers = {scene};
  Fixed middle(300, 240), band(300, 20);  // overlay units; y 20 is 32 px, in the band
  addText(demo, 0, 10, "M", 1, 0, 1, 0, 1, &middle);
  addText(demo, 0, 10, "B", 1, 0, 0, 1, 1, &band);
  demo->prepare();
  turn(2000);  // the text starts at its first update; progress is 0 there
  gClock->time = 5.0f;
  demo->textOverlay->items[0].age = demo->textOverlay->items[1].age = 5.0f;
  turn();
  writePng("demo-frame.png", 1024, 768, flipRows(readPixels(0, 0, 1024, 768), 1024, 768));

  GLint mode[2];
  glGetIntegerv(GL_POLYGON_MODE, mode);
  EXPECT_EQ(mode[0], GL_FILL);
  // The picture is the filled red scene, not its outline.
  Rgb picture = readPixel(700, 500);
  EXPECT_GT(picture.r, 150);
  EXPECT_LT(picture.g, 30);
  // Text pixels are exactly the line colour: drawn after the chain (the
  // chain would have blurred and vignetted them) and over the letterbox.
  Rgb text = readPixel(300 * 1.6 + 15, 240 * 1.6 + 15);
  EXPECT_EQ(text.r, 0);
  EXPECT_EQ(text.g, 255);
  EXPECT_EQ(text.b, 0);
  Rgb inBand = readPixel(300 * 1.6 + 15, 20 * 1.6 + 15);
  EXPECT_EQ(inBand.r, 0);
  EXPECT_EQ(inBand.g, 0);
  EXPECT_EQ(inBand.b, 255);
  EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(DemoTest, ScenePassesStayInTheLetterboxFromTheSecondFrame) {
  static const float first[3] = {1, 0, 0};
  static const float second[3] = {0, 0, 1};
  Layer* scene = layer<Layer>("scene", 0, 100);
  demo->layers = {scene};
  demo->prepare();
  // The first frame runs with GL's initial scissor box, the whole window.
  glScissor(0, 0, 1024, 768);
  roots.back()->fill = first;
  turn();
  roots.back()->fill = second;
  turn();

  auto targetPixel = [](RenderTarget* target, int y) {
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target->framebuffer);
    uint8_t p[4];
    glReadPixels(512, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, windowFramebuffer());
    return std::vector<int>{p[0], p[1], p[2]};
  };
  RenderTarget* sceneTarget = demo->postStage->sceneTarget;
  EXPECT_EQ(targetPixel(sceneTarget, 50), (std::vector<int>{255, 0, 0})) << "band kept frame 1";
  EXPECT_EQ(targetPixel(sceneTarget, 99), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(targetPixel(sceneTarget, 100), (std::vector<int>{0, 0, 255}));
  EXPECT_EQ(targetPixel(sceneTarget, 667), (std::vector<int>{0, 0, 255}));
  EXPECT_EQ(targetPixel(sceneTarget, 700), (std::vector<int>{255, 0, 0}));
  // The depth target was cleared in frame 1 and only inside the band since.
  GLint box[4];
  glGetIntegerv(GL_SCISSOR_BOX, box);
  EXPECT_EQ(std::vector<GLint>(box, box + 4), (std::vector<GLint>{0, 100, 1024, 568}));
}

TEST_F(DemoTest, PostSyncAtZeroSetsTheCutoffFromTheSecondFrame) {
  demo->layers = {layer<Layer>("scene", 0, 100)};
  gClock->addSyncEvent(0.0f, SyncFlagPost, 0.98f);
  demo->prepare();
  turn();
  EXPECT_FLOAT_EQ(demo->postStage->luminanceCutoff, 0.9f);
  turn();
  EXPECT_FLOAT_EQ(demo->postStage->luminanceCutoff, 0.98f);
  GLuint bright = gShaders.program(BrightPassProgram);
  GLfloat used = 0;
  glGetUniformfv(bright, glGetUniformLocation(bright, "luminanceCutoff"), &used);
  EXPECT_FLOAT_EQ(used, 0.98f);
  turn();
  EXPECT_EQ(gClock->beatFlags & SyncFlagPost, 0);
  EXPECT_FLOAT_EQ(demo->postStage->luminanceCutoff, 0.98f);
}

TEST_F(DemoTest, WithoutLayersUpdateDoesNothingButRenderStillDraws) {
  demo->cameraLayers = {layer<CameraLayer>("cam", 0, 100)};
  Fixed place(10, 10);
  addText(demo, 0, 10, "T", 1, 1, 1, 1, 1, &place);
  gClock->addSyncEvent(0.0f, SyncFlagPost, 0.5f);
  demo->prepare();
  turn();
  turn();
  // No update: not the camera, not the text, not the sync value.
  EXPECT_EQ(gLog, (std::vector<std::string>{"cam.begin/depth", "cam.end", "cam.begin/colour", "cam.end",
                                            "cam.begin/depth", "cam.end", "cam.begin/colour", "cam.end"}));
  EXPECT_FALSE(demo->textOverlay->items[0].visible);
  EXPECT_FLOAT_EQ(demo->postStage->luminanceCutoff, 0.9f);
  // The chain ran.
  EXPECT_EQ(gShaders.currentProgram, TextProgram);
  EXPECT_GT(gClock->time, 0.0f);
}

TEST_F(DemoTest, MusicDisabledMakesNoSoundCall) {
  demo->layers = {layer<Layer>("scene", 0, 100)};
  testing::internal::CaptureStderr();
  demo->prepare();
  turn();
  turn();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  EXPECT_FALSE(demo->soundSystem);
  EXPECT_FALSE(demo->music);
  EXPECT_FALSE(demo->musicChannel);
}

#ifdef DEMO_GL_CHECKS
// The stages around the scene passes are checked one by one, so a fault is
// pinned on the camera layers, the post chain or the text, never on whoever
// happens to draw next. Each case breaks one stage of an otherwise sound
// frame; the last one breaks nothing and must come through.
TEST_F(DemoTest, ChecksNameTheStageThatBrokeTheState) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    std::function<void(Demo*)> sabotage;
    const char* message;  // empty: must pass
  } cases[] = {
      {[](Demo* d) { d->cameraLayers = {new CameraLayer(new PushesWithoutPop)}; },
       "the camera layers of a scene pass changed the modelview stack depth"},
      {[](Demo*) { glDeleteProgram(gShaders.program(BrightPassProgram)); }, "post chain left GL error 0x0501 pending"},
      {[](Demo*) { glDeleteProgram(gShaders.program(TextProgram)); }, "text overlay left GL error 0x0501 pending"},
      {[](Demo*) {}, ""},
  };
  for (const Case& c : cases) {
    auto frames = [&] {
      demo->layers = {layer<Layer>("scene", 0, 100)};
      Fixed place(10, 10);
      addText(demo, 0, 10, "T", 1, 1, 1, 1, 1, &place);
      c.sabotage(demo);
      for (CameraLayer* l : demo->cameraLayers) l->addWindow(0, 100);
      demo->prepare();
      turn();
      turn();
      exit(0);
    };
    if (*c.message)
      EXPECT_DEATH(frames(), c.message) << c.message;
    else
      EXPECT_EXIT(frames(), testing::ExitedWithCode(0), "");
  }
}
#endif

}  // namespace

// Render targets on llvmpipe: the status line, what stays bound, the viewport
// round trip, edge clamping, the recorded window framebuffer and the capture's
// stand-in for it, and incomplete targets ending the process.
#include "gpu/RenderTarget.h"

#include <algorithm>
#include <memory>

#include "tests/support/GLTest.h"
#include "tests/support/Ortho.h"
#include "tests/support/Process.h"

namespace {

using RenderTargetTest = GLTest;

RenderTarget* makeTarget(int w, int h, float filter, std::string* printed) {
  testing::internal::CaptureStdout();
  RenderTarget* t = new RenderTarget(w, h, filter);
  fflush(stdout);
  *printed = testing::internal::GetCapturedStdout();
  return t;
}

void quad(float x0, float y0, float x1, float y1, float s0, float s1) {
  glBegin(GL_QUADS);
  glTexCoord2f(s0, 0.5f);
  glVertex2f(x0, y0);
  glTexCoord2f(s1, 0.5f);
  glVertex2f(x1, y0);
  glTexCoord2f(s1, 0.5f);
  glVertex2f(x1, y1);
  glTexCoord2f(s0, 0.5f);
  glVertex2f(x0, y1);
  glEnd();
}

TEST_F(RenderTargetTest, CreationPrintsOneStatusLineAndLeavesTheWindowBound) {
  glActiveTexture(GL_TEXTURE0);
  std::string printed;
  std::unique_ptr<RenderTarget> t(makeTarget(256, 192, GL_NEAREST, &printed));
  EXPECT_EQ(printed, "Framebuffer created successfully\n");
  EXPECT_EQ(glInteger(GL_FRAMEBUFFER_BINDING_EXT), static_cast<GLint>(windowFramebuffer()));
  EXPECT_EQ(glInteger(GL_TEXTURE_BINDING_2D), static_cast<GLint>(t->colorTexture));
  EXPECT_EQ(t->width, 256);
  EXPECT_EQ(t->height, 192);
  GLint wrapS = 0, wrapT = 0, minFilter = 0, magFilter = 0, w = 0, depthBits = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  EXPECT_EQ(wrapS, GL_CLAMP_TO_EDGE);
  EXPECT_EQ(wrapT, GL_CLAMP_TO_EDGE);
  EXPECT_EQ(minFilter, GL_NEAREST);
  EXPECT_EQ(magFilter, GL_NEAREST);
  EXPECT_EQ(w, 256);
  glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, t->depthBuffer);
  glGetRenderbufferParameterivEXT(GL_RENDERBUFFER_EXT, GL_RENDERBUFFER_DEPTH_SIZE_EXT, &depthBits);
  glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
  EXPECT_GE(depthBits, 24);
  glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(RenderTargetTest, CreationStartsBlackWholeAndLeavesTheCallersClearState) {
  // As the post stage makes its targets: scissor on a letterbox box, a clear
  // colour of the caller's own. The rows outside the box are black all the
  // same, and the caller's state comes back.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 100, 1024, 568);
  glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE);
  std::string printed;
  std::unique_ptr<RenderTarget> t(makeTarget(256, 192, GL_NEAREST, &printed));
  EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
  GLint box[4];
  glGetIntegerv(GL_SCISSOR_BOX, box);
  EXPECT_EQ((std::vector<GLint>(box, box + 4)), (std::vector<GLint>{0, 100, 1024, 568}));
  GLfloat clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  EXPECT_EQ(clear[1], 1.0f);
  GLboolean mask[4];
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  EXPECT_EQ(mask[1], GL_FALSE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 0);
  std::vector<uint8_t> all = readObjectPixels(t->framebuffer, 0, 0, 256, 192);
  EXPECT_EQ(*std::max_element(all.begin(), all.end()), 0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(RenderTargetTest, BindSetsAndClearsItsSizeAndUnbindRestoresTheViewport) {
  std::string printed;
  std::unique_ptr<RenderTarget> t(makeTarget(256, 192, GL_LINEAR, &printed));
  glBindTexture(GL_TEXTURE_2D, 0);
  glViewport(10, 20, 300, 400);
  glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  t->bind();
  glClearColor(0, 0, 0, 0);
  EXPECT_EQ(glInteger(GL_FRAMEBUFFER_BINDING_EXT), static_cast<GLint>(t->framebuffer));
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  EXPECT_EQ((std::vector<GLint>(vp, vp + 4)), (std::vector<GLint>{0, 0, 256, 192}));
  EXPECT_EQ(readObjectPixels(t->framebuffer, 255, 191, 1, 1)[1], 255) << "bind clears the whole target";
  t->unbind();
  glGetIntegerv(GL_VIEWPORT, vp);
  EXPECT_EQ((std::vector<GLint>(vp, vp + 4)), (std::vector<GLint>{10, 20, 300, 400}));
  EXPECT_EQ(glInteger(GL_FRAMEBUFFER_BINDING_EXT), static_cast<GLint>(windowFramebuffer()));
  glViewport(0, 0, 1024, 768);
}

TEST_F(RenderTargetTest, SamplingBeyondTheEdgesRepeatsTheEdgePixels) {
  std::string printed;
  std::unique_ptr<RenderTarget> t(makeTarget(64, 64, GL_NEAREST, &printed));
  pushOrtho();
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  t->bind();
  glColor3f(1, 0, 0);
  quad(0, 0, 0.5f, 1, 0, 0);
  glColor3f(0, 0, 1);
  quad(0.5f, 0, 1, 1, 0, 0);
  t->unbind();

  // Into the window: s from -1 to 2 across 300 pixels; the outer thirds must
  // show the edge colours, not a repeat of the other half.
  glViewport(0, 0, 1024, 768);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, t->colorTexture);
  glColor3f(1, 1, 1);
  quad(0, 0, 300.0f / 1024, 100.0f / 768, -1.0f, 2.0f);
  glBindTexture(GL_TEXTURE_2D, 0);
  glPopAttrib();
  popOrtho();
  std::vector<uint8_t> strip = readPixels(0, 0, 300, 100);
  writePng("render_target_clamp.png", 300, 100, flipRows(strip, 300, 100));
  for (int x : {2, 60, 98}) {
    Rgb p = readPixel(x, 50);
    EXPECT_EQ((std::vector<int>{p.r, p.g, p.b}), (std::vector<int>{255, 0, 0})) << x;
  }
  for (int x : {202, 240, 297}) {
    Rgb p = readPixel(x, 50);
    EXPECT_EQ((std::vector<int>{p.r, p.g, p.b}), (std::vector<int>{0, 0, 255})) << x;
  }
}

// Both tests below record other framebuffers as the window; they put the
// real one back (0 on classic SDL, an object of sdl12-compat's own there),
// or every later test in the process would draw and read the wrong one.
void restoreRealWindow(GLuint real) {
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, real);
  recordWindowFramebuffer();
  glBindTexture(GL_TEXTURE_2D, 0);
  glViewport(0, 0, 1024, 768);
}

TEST_F(RenderTargetTest, WindowFramebufferIsWhateverWasBoundWhenRecorded) {
  const GLuint real = windowFramebuffer();
  // Stands in for sdl12-compat, whose window is not framebuffer 0.
  std::string printed;
  std::unique_ptr<RenderTarget> window(makeTarget(32, 32, GL_NEAREST, &printed));
  std::unique_ptr<RenderTarget> t(makeTarget(16, 16, GL_NEAREST, &printed));
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, window->framebuffer);
  recordWindowFramebuffer();
  EXPECT_EQ(windowFramebuffer(), window->framebuffer);
  std::unique_ptr<RenderTarget> later(makeTarget(16, 16, GL_NEAREST, &printed));
  EXPECT_EQ(glInteger(GL_FRAMEBUFFER_BINDING_EXT), static_cast<GLint>(window->framebuffer));
  t->bind();
  t->unbind();
  EXPECT_EQ(glInteger(GL_FRAMEBUFFER_BINDING_EXT), static_cast<GLint>(window->framebuffer));
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
  recordWindowFramebuffer();
  EXPECT_EQ(windowFramebuffer(), 0u);
  EXPECT_EQ(windowColorBuffer(), static_cast<unsigned>(GL_BACK));
  restoreRealWindow(real);
}

TEST_F(RenderTargetTest, TheOffscreenWindowFramebufferTakesTheWindowsPlaceAndReadsBackWithoutError) {
  const GLuint real = windowFramebuffer();
  glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(0, 0, 0, 0);
  useOffscreenWindowFramebuffer(64, 48);
  const GLuint offscreen = windowFramebuffer();
  EXPECT_NE(offscreen, 0u);
  EXPECT_EQ(glInteger(GL_FRAMEBUFFER_BINDING_EXT), static_cast<GLint>(offscreen));
  EXPECT_EQ(windowColorBuffer(), static_cast<unsigned>(GL_COLOR_ATTACHMENT0_EXT));
  // Cleared when made: no undefined storage and nothing of the real window.
  EXPECT_EQ(readPixel(10, 10).b, 0);

  std::string printed;
  std::unique_ptr<RenderTarget> t(makeTarget(16, 16, GL_NEAREST, &printed));
  EXPECT_EQ(glInteger(GL_FRAMEBUFFER_BINDING_EXT), static_cast<GLint>(offscreen));
  t->bind();
  t->unbind();
  EXPECT_EQ(glInteger(GL_FRAMEBUFFER_BINDING_EXT), static_cast<GLint>(offscreen));
  glViewport(0, 0, 64, 48);
  glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  while (glGetError() != GL_NO_ERROR) {
  }
  Rgb p = readPixel(63, 47);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ((std::vector<int>{p.r, p.g, p.b}), (std::vector<int>{255, 128, 0}));
  // GL_BACK is no read buffer of a framebuffer object: the trap this avoids.
  glReadBuffer(GL_BACK);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_OPERATION));

  glClearColor(0, 0, 0, 0);
  restoreRealWindow(real);
  glReadBuffer(windowColorBuffer());
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the real window's buffer " << windowColorBuffer();
}

// In a child process, since the process ends: the status line stays as it is
// on stdout, one line on stderr says what it means, and the status is 1.
TEST(RenderTargetChild, AnIncompleteTargetPrintsItsStatusAndEndsTheProcess) {
  struct Case {
    const char* width;
    const char* height;
    int exitCode;
    const char* out;
  };
  const Case cases[] = {
      {"64", "64", 0, "Framebuffer created successfully\nmade\n"},
      {"0", "0", 1, "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT\n"},
      {"1048576", "4", 1, "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT\n"},  // beyond any size limit
  };
  for (const Case& c : cases) {
    ProcessResult r = runProcess({GPU_CHILD, "target", c.width, c.height}, {"ASAN_OPTIONS=detect_leaks=0"}, "", 60.0);
    const std::string size = std::string(c.width) + "x" + c.height;
    ASSERT_TRUE(r.exited) << size << ": signal " << r.signal << "\n" << r.err;
    EXPECT_EQ(r.exitCode, c.exitCode) << size << "\n" << r.err;
    EXPECT_EQ(r.out, c.out) << size;
    if (c.exitCode == 0) {
      EXPECT_EQ(r.err, "") << size;
    } else {
      EXPECT_EQ(r.err, "Error: the driver cannot draw into a " + size +
                           " render target (status 0x8cd6); the show stops\n");
    }
  }
}

}  // namespace

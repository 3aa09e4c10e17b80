#include "runtime/Window.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/support/GLTest.h"
#include "tests/support/Process.h"

namespace {

class WindowStateTest : public GLTest {};

TEST_F(WindowStateTest, FixedStateMatchesWhatEveryPassAssumes) {
  initGLState();
  EXPECT_EQ(glInteger(GL_MATRIX_MODE), GL_MODELVIEW);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  EXPECT_EQ(vp[2], 1024);
  EXPECT_EQ(vp[3], 768);

  // gluPerspective(60, 4/3, 0.01, 1000): m[5] = cot(30 deg), m[0] = m[5] / aspect.
  GLfloat p[16];
  glGetFloatv(GL_PROJECTION_MATRIX, p);
  float f = 1.0f / std::tan(30.0f * 3.14159265f / 180.0f);
  EXPECT_NEAR(p[5], f, 1e-5);
  EXPECT_NEAR(p[0], f / (4.0f / 3.0f), 1e-5);
  EXPECT_NEAR(p[11], -1.0f, 1e-6);
  GLfloat env = 0;
  glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
  EXPECT_EQ(static_cast<GLenum>(env), static_cast<GLenum>(GL_MODULATE));
}

// The demo program itself, in a child process: set-up failures print their
// one line and end with status 1, before any render target is made. (The
// missing and unreachable X display are rows of the end-to-end bad-data
// tables.)
struct FailureCase {
  const char* name;
  std::vector<std::string> env;
  const char* message;
};

// SDL's reason for refusing the mode under env, as the SDL in use words it
// (classic SDL: "OpenGL not available"; sdl12-compat over SDL 2 and 3 say it
// at length, each differently).
std::string videoModeRefusal(const std::vector<std::string>& env) {
  ProcessResult r = runProcess({VIDEO_MODE_ERROR}, env, "", 60);
  EXPECT_TRUE(r.exited && r.exitCode == 0) << "the probe's SDL set the mode: " << r.out << r.err;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  EXPECT_GT(r.out.size(), 1u) << "the SDL gave no reason";
  return r.out;
}

TEST(WindowFailure, SetUpFailuresPrintOneLineAndExitOne) {
  const std::string dummy = "Couldn't set video mode: " + videoModeRefusal({"SDL_VIDEODRIVER=dummy"});
  const FailureCase cases[] = {
      {"dummy video driver", {"SDL_VIDEODRIVER=dummy"}, dummy.c_str()},
      {"OpenGL 1.5 only", {"MESA_GL_VERSION_OVERRIDE=1.5"}, "Error: OpenGL 2.0 not supported\n"},
      {"2.0 without framebuffer objects",
       {"LD_PRELOAD=" NO_FBO_PRELOAD},
       "Error: OpenGL extension GL_EXT_framebuffer_object not supported (needed for render targets)\n"},
  };
  for (const FailureCase& c : cases) {
    ProcessResult r = runProcess({DEMO_EXE}, c.env, BUILD_DIR, 60);
    ASSERT_TRUE(r.exited) << c.name;
    EXPECT_EQ(r.exitCode, 1) << c.name;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": stderr was: " << r.err;
    EXPECT_EQ(r.out.find("Framebuffer"), std::string::npos) << c.name << ": stdout was: " << r.out;
  }
}

}  // namespace

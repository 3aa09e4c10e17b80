/*
 * Turns the demo's program tables into linked GL programs and gives tests fixtures to draw with
 * and pixels to check. An id is looked up in the joined table, its two files are expanded through
 * gShaders, compiled and linked, and the logs are gathered in one LinkResult. A picture then goes
 * through drawInViewport, which sets up a window region for the callback, and grab, which copies
 * that region out. All of it works on the current GL context, so the fixtures' TearDown resets the
 * bindings and flags that would otherwise reach the next test.
 */
#include "tests/shaders/ShaderHarness.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <iterator>

#include "content/Manifest.h"
#include "gpu/ShaderLibrary.h"
#include "gpu/TextureTable.h"
#include "post/BloomNode.h"
#include "tests/support/Files.h"
#include "tests/support/GLTest.h"
#include "tests/support/Ortho.h"

const std::vector<ProgramFiles>& demoPrograms() {
  // Built on the first call and kept for the whole run, so the references that programFiles hands
  // out stay valid.
  static const std::vector<ProgramFiles> table = [] {
    std::vector<ProgramFiles> all(std::begin(StartupPrograms), std::end(StartupPrograms));
    all.insert(all.end(), std::begin(PostPrograms), std::end(PostPrograms));
    return all;
  }();
  return table;
}

const ProgramFiles& programFiles(int id) {
  for (const ProgramFiles& p : demoPrograms())
    if (p.id == id) return p;
  // ADD_FAILURE does not stop the test, and a reference must be returned, so an unknown id carries
  // on with the first entry.
  ADD_FAILURE() << "no program " << id << " in the table";
  return demoPrograms().front();
}

std::vector<ShaderFile> shaderFiles() {
  std::vector<ShaderFile> files;
  // A linear search keeps table order and drops repeats: a file shared by several programs is
  // listed once, with the stage of its first use.
  auto add = [&](const std::string& name, GLenum stage) {
    for (const ShaderFile& f : files)
      if (f.name == name) return;
    files.push_back({name, stage});
  };
  for (const ProgramFiles& p : demoPrograms()) {
    add(p.vertexFile, GL_VERTEX_SHADER);
    add(p.fragmentFile, GL_FRAGMENT_SHADER);
  }
  return files;
}

// Returns 0 when the stage fails to compile and appends the reason to r.log, so the messages of
// both stages and of the link add up.
static GLuint compile(GLenum stage, const std::string& file, LinkResult& r) {
  // The text the demo compiles: includes expanded, the defines in front.
  std::string text = gShaders.expandedSource(file.c_str());
  if (text.empty()) r.log += file + ": missing or empty\n";
  GLuint s = glCreateShader(stage);
  const char* src = text.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
    r.log += file + ": " + log + "\n";
  }
  return ok ? s : 0;
}

LinkResult linkFiles(const std::string& vertexFile, const std::string& fragmentFile) {
  LinkResult r;
  GLuint vs = compile(GL_VERTEX_SHADER, vertexFile, r);
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentFile, r);
  // Tested only after both stages have been compiled, so one run reports the errors of both files.
  r.compiled = vs && fs;
  if (!r.compiled) return r;
  r.program = glCreateProgram();
  glAttachShader(r.program, vs);
  glAttachShader(r.program, fs);
  glLinkProgram(r.program);
  GLint ok = 0;
  glGetProgramiv(r.program, GL_LINK_STATUS, &ok);
  // After a failed link r.program is still non-zero; callers must go by linked, as loadDemoProgram
  // does.
  r.linked = ok;
  if (!ok) {
    char log[2048] = {0};
    glGetProgramInfoLog(r.program, sizeof log - 1, nullptr, log);
    r.log += std::string("link: ") + log + "\n";
  }
  return r;
}

GLuint loadDemoProgram(int id) {
  const ProgramFiles& p = programFiles(id);
  LinkResult r = linkFiles(p.vertexFile, p.fragmentFile);
  // Records the failure but lets the test go on; the 0 returned is what callers stop on with
  // ASSERT_NE.
  EXPECT_TRUE(r.linked) << "program " << id << ":\n" << r.log;
  return r.linked ? r.program : 0;
}

// glUniform writes to the program in use, not to the one named here, so call glUseProgram(program)
// first. A name the linked program lacks gives location -1, which GL silently ignores.
void setUniform1f(GLuint program, const char* name, float v) { glUniform1f(glGetUniformLocation(program, name), v); }
void setUniform1i(GLuint program, const char* name, int v) { glUniform1i(glGetUniformLocation(program, name), v); }
void setUniform4f(GLuint program, const char* name, float x, float y, float z, float w) {
  glUniform4f(glGetUniformLocation(program, name), x, y, z, w);
}

GLuint makeTexture(int w, int h, const std::function<void(int, int, float*)>& f, bool clamp) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float c[3] = {0, 0, 0};
      // Channels f leaves alone stay black. Values are clamped, then rounded: 0.5 becomes 127.5
      // and is stored as 128, 1.2 is stored as 255.
      f(x, y, c);
      for (int k = 0; k < 3; ++k)
        px[(static_cast<size_t>(y) * w + x) * 3 + k] =
            static_cast<uint8_t>(std::lround(std::fmin(std::fmax(c[k], 0.0f), 1.0f) * 255.0f));
    }
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  // Rows are packed at three bytes a pixel. With the default alignment of 4, a 5-pixel row of 15
  // bytes would be read as 16 and the image would shear; the default is put back after the upload.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLint wrap = clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  gluBuild2DMipmaps(GL_TEXTURE_2D, 3, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  return t;
}

GLuint makeNoiseVolume() {
  const int n = 32;
  std::vector<uint8_t> px(static_cast<size_t>(n) * n * n * 4);
  // A fixed seed makes the volume the same on every run. The top byte of the state is used because
  // the low bits of such a generator repeat after short cycles.
  uint32_t state = 1337;
  for (uint8_t& b : px) {
    state = state * 1664525u + 1013904223u;
    b = static_cast<uint8_t>((state >> 24) / 2);  // about the 0..128 of the real red channel
  }
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_3D, t);
  // Only level 0 is uploaded, and the default minifying filter would need mipmaps, leaving the
  // texture incomplete.
  glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_REPEAT);
  glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA, n, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glBindTexture(GL_TEXTURE_3D, 0);
  return t;
}

void drawInViewport(int x, int y, int w, int h, const std::function<void()>& draw) {
  // The colour-buffer group covers the blend function and clear colour, the depth group the depth
  // function and mask, so the callback may change these freely.
  glPushAttrib(GL_VIEWPORT_BIT | GL_SCISSOR_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
  // The viewport does not limit glClear, the scissor box does: without it a clear in one picture
  // would wipe its neighbours in the window.
  glEnable(GL_SCISSOR_TEST);
  // Flat pictures draw in one plane, often several times: no depth test
  // unless the drawing asks for it.
  glDisable(GL_DEPTH_TEST);
  glClear(GL_DEPTH_BUFFER_BIT);
  pushOrtho();
  draw();
  popOrtho();
  glPopAttrib();
  // The current program is not part of the attribute stack, so it is reset by hand.
  glUseProgram(0);
}

void lookThroughLens(double fovyDeg, double aspect, double nearZ, double farZ) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(fovyDeg, aspect, nearZ, farZ);
  // Modelview is left as the current matrix, so the transforms a caller issues next move the scene
  // and not the lens.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void unitQuad() {
  glBegin(GL_QUADS);
  glColor3f(1, 1, 1);
  glTexCoord2f(0, 0);
  glVertex2f(0, 0);
  glTexCoord2f(1, 0);
  glVertex2f(1, 0);
  glTexCoord2f(1, 1);
  glVertex2f(1, 1);
  glTexCoord2f(0, 1);
  glVertex2f(0, 1);
  glEnd();
}

Picture grab(int x, int y, int w, int h) {
  Picture p;
  p.w = w;
  p.h = h;
  p.rgb = readPixels(x, y, w, h);
  return p;
}

void savePicture(const Picture& p, const std::string& name) {
  std::string dir = std::string(BUILD_DIR) + "/shader-pictures";
  // The result is ignored because the directory usually exists already from an earlier picture.
  mkdir(dir.c_str(), 0755);
  // PNG rows run top-down while the picture's run bottom-up, hence the flip.
  writePng(dir + "/" + name + ".png", p.w, p.h, flipRows(p.rgb, p.w, p.h));
}

void bindUnit(int unit, GLenum target, GLuint texture) {
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(target, texture);
  glActiveTexture(GL_TEXTURE0);
}

void ShaderTest::TearDown() {
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_3D, 0);
  // Counts down so that unit 0 is the active one at the end.
  for (GLenum unit : {GL_TEXTURE2, GL_TEXTURE1, GL_TEXTURE0}) {
    glActiveTexture(unit);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  glDisable(GL_BLEND);
  GLTest::TearDown();
}

void SpriteShaderTest::SetUp() {
  ShaderTest::SetUp();
  gShaders.depthPass = false;
}

void SpriteShaderTest::TearDown() {
  gShaders.depthPass = false;
  glUseProgram(0);
  glDisable(GL_BLEND);
  // A depth clear obeys the depth mask; left off, it would turn the clear in the next
  // drawInViewport into a no-op.
  glDepthMask(GL_TRUE);
  unbindTextures();
  ShaderTest::TearDown();
}

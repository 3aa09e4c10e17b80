// Small GL scaffolding for the shader tests: every program the demo links
// (id and its two files, from the tables the demo loads them from), a
// compile-and-link helper with plain GL calls that reports the info logs,
// procedural textures, a way to draw a quad with a program into a corner of
// the back buffer and read it back, and the fixture the picture tests share.
// It takes from the engine's shader library only the text the compiler gets
// (includes expanded, the defines in front) and compiles it with plain GL:
// these tests check the GLSL itself, not the library's bookkeeping.
#pragma once

#include <GL/glew.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gpu/ResourceIds.h"
#include "tests/support/GLTest.h"

// Every program the demo loads: the start-up script's manifest, then the post
// stage's table.
const std::vector<ProgramFiles>& demoPrograms();
const ProgramFiles& programFiles(int id);

// Every shader file once, with its stage (GL_VERTEX_SHADER or GL_FRAGMENT_SHADER).
struct ShaderFile {
  std::string name;
  GLenum stage;
};
std::vector<ShaderFile> shaderFiles();

struct LinkResult {
  GLuint program = 0;
  bool compiled = false;
  bool linked = false;
  std::string log;  // compile and link logs, empty when all is well
};

// Compiles data/shaders/<vertexFile> and <fragmentFile> (relative to the
// working directory, the build tree), expanded, and links them.
LinkResult linkFiles(const std::string& vertexFile, const std::string& fragmentFile);

// Links the program of `id` from demoPrograms(); fails the test on error.
GLuint loadDemoProgram(int id);

void setUniform1f(GLuint program, const char* name, float v);
void setUniform1i(GLuint program, const char* name, int v);
void setUniform4f(GLuint program, const char* name, float x, float y, float z, float w);

// RGB texture from a generator f(x, y) -> (r, g, b) in 0..1, mipmapped and
// repeating unless `clamp`.
GLuint makeTexture(int w, int h, const std::function<void(int, int, float*)>& f, bool clamp = false);
// 32^3 RGBA value noise, repeating, linear: a stand-in for the noise volume.
GLuint makeNoiseVolume();

// Sets a 640x480-style orthographic view over the viewport (x, y, w, h) of
// the window and restores everything afterwards. Inside `draw` the unit
// square (0..1) fills the viewport, as in the post chain.
void drawInViewport(int x, int y, int w, int h, const std::function<void()>& draw);
void unitQuad();
// Replaces both matrices: the projection by gluPerspective's lens, the
// modelview by the identity (the eye at the origin, looking down -z). It
// saves nothing: call it inside drawInViewport, which restores them.
void lookThroughLens(double fovyDeg, double aspect, double nearZ, double farZ);

struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;  // bottom-up rows, as glReadPixels gives them
  const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
  float lum(int x, int y) const {
    const uint8_t* p = at(x, y);
    return (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / 255.0f;
  }
};
Picture grab(int x, int y, int w, int h);
// Writes the picture as build-tree shader-pictures/<name>.png to be looked at.
void savePicture(const Picture& p, const std::string& name);

// Binds `texture` to `unit` and makes unit 0 active again, where the
// fixed-function texture coordinates of the test quads go.
void bindUnit(int unit, GLenum target, GLuint texture);

// Base fixture of the picture tests: TearDown unbinds what they left on units
// 0 to 2 (a volume on unit 2 included) and turns blending off, so the next
// test's program samples only what it binds itself.
class ShaderTest : public GLTest {
 protected:
  void TearDown() override;
};

// Base fixture of the tests that draw through the engine's sprite programs:
// both start in the colour pass, and TearDown puts back what a sprite draw
// leaves (the depth-pass flag, its program, depth writes off, the table's
// textures), so that a failed expectation mid-draw does not leak into the
// next test. Derived fixtures load the sprite images they use in SetUp.
class SpriteShaderTest : public ShaderTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

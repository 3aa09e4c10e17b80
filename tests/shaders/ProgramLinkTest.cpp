// Every program of the demo compiles and links on Mesa, and offers the
// inputs the engine feeds it: a uniform or attribute that is misspelt or
// optimised away turns the engine's set into a silent no-op, so each name the
// code sets must be active in the program it is set on.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/shaders/ShaderHarness.h"
#include "tests/support/GLTest.h"

namespace {

class ProgramLink : public GLTest {};

// Every active uniform's name with its type.
std::map<std::string, GLenum> activeUniforms(GLuint program) {
  std::map<std::string, GLenum> uniforms;
  GLint count = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  for (GLint i = 0; i < count; ++i) {
    char name[128] = {0};
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program, i, sizeof name - 1, nullptr, &size, &type, name);
    uniforms[name] = type;
  }
  return uniforms;
}

TEST_F(ProgramLink, EveryProgramCompilesAndLinks) {
  for (const ProgramFiles& p : demoPrograms()) {
    LinkResult r = linkFiles(p.vertexFile, p.fragmentFile);
    EXPECT_TRUE(r.compiled && r.linked) << "program " << p.id << " (" << p.vertexFile << ", " << p.fragmentFile
                                        << "):\n" << r.log;
  }
}

// What the engine sets on each program (the binders' samplers, the
// materials' and the post stage's uniforms). Lighting uniforms are listed
// only where the program is meant to use them.
TEST_F(ProgramLink, EveryUniformTheEngineSetsIsActive) {
  struct Case {
    int id;
    std::vector<std::string> uniforms;
  };
  const Case cases[] = {
      {SpriteProgram, {"colorMap", "alphaMap"}},
      {LitSolidProgram, {"colorMap", "lightPosition", "lightColor"}},
      {TextProgram, {"colorMap", "time"}},
      {TerrainProgram,
       {"colorMap", "normalMap", "heightMap", "time", "waveFreq", "waveAmp", "lightPosition", "lightColor"}},
      {SkyProgram, {"colorMap"}},
      {HeightmapProgram, {"colorMap", "alphaMap", "noiseMap", "time", "riverness", "winterness"}},
      {HeightmapLineProgram, {"alphaMap", "riverness", "alpha"}},
      {BrightPassProgram, {"colorMap", "luminanceCutoff"}},
      {BlurRowsProgram, {"colorMap"}},
      {BlurColsProgram, {"colorMap"}},
      {CopyProgram, {"colorMap"}},
      {DepthPassProgram, {"focus"}},
      {DofCompositeProgram, {"colorMap", "normalMap", "heightMap"}},
      {DepthPassSpriteProgram, {"focus", "alphaMap"}},
      {DepthPassHeightmapProgram, {"focus", "alphaMap", "riverness"}},
      // The final pass's binder also hands it the slot 4 image and the noise
      // volume; it reads neither (a fetch there is paid on every pixel of
      // the picture), so those two sets are no-ops.
      {FinalPassProgram, {"colorMap", "time"}},
  };
  for (const Case& c : cases) {
    GLuint program = loadDemoProgram(c.id);
    if (!program) continue;
    std::map<std::string, GLenum> active = activeUniforms(program);
    for (const std::string& name : c.uniforms)
      EXPECT_TRUE(active.count(name)) << "program " << c.id << " does not use \"" << name << "\"";
  }
}

// The meshes send "Tangent" with glVertexAttrib3f between glBegin and glEnd.
// It must be active (location -1 is an error there), and never location 0,
// which aliases the vertex position and would emit a vertex per tangent.
TEST_F(ProgramLink, TangentIsAnActiveAttributeAwayFromTheVertexSlot) {
  for (int id : {LitSolidProgram, TerrainProgram}) {
    GLuint program = loadDemoProgram(id);
    if (!program) continue;
    GLint location = glGetAttribLocation(program, "Tangent");
    EXPECT_GT(location, 0) << "program " << id;
  }
}

// The wireframe terrain binds only unit 0 and sets no sampler, so every
// sampler of HeightmapLineProgram reads unit 0; two sampler types on one unit
// make every draw fail. It may only have 2D samplers.
TEST_F(ProgramLink, WireframeTerrainHasOnly2DSamplers) {
  GLuint program = loadDemoProgram(HeightmapLineProgram);
  ASSERT_NE(program, 0u);
  for (const auto& [name, type] : activeUniforms(program))
    EXPECT_TRUE(type != GL_SAMPLER_3D && type != GL_SAMPLER_CUBE) << name;
}

}  // namespace

// Every program of the demo compiles and links on Mesa, and offers the
// inputs the engine feeds it: a uniform or attribute that is misspelt or
// optimised away turns the engine's set into a silent no-op, so each name the
// code sets must be active in the program it is set on.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "gpu/ShaderLibrary.h"
#include "tests/shaders/ShaderHarness.h"
#include "tests/support/GLTest.h"
#include "tests/support/ShaderDir.h"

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

// Components of the varyings a vertex stage writes: GL 2.0 counts every one
// of them (and of the built-in outputs it writes) against the 32 varying
// floats it guarantees, whether or not the fragment stage reads it.
int writtenVaryingFloats(const std::string& file) {
  std::string text = gShaders.expandedSource(file.c_str());
  text = std::regex_replace(text, std::regex(R"(//[^\n]*)"), "");
  const std::map<std::string, int> sizes = {{"float", 1}, {"vec2", 2}, {"vec3", 3}, {"vec4", 4},
                                            {"mat2", 4},  {"mat3", 9}, {"mat4", 16}};
  int floats = 0;
  const std::regex declaration(R"(\bvarying\s+(\w+)\s+([^;]+);)");
  for (std::sregex_iterator m(text.begin(), text.end(), declaration), end; m != end; ++m) {
    const std::string names = (*m)[2].str();
    const std::regex name(R"((\w+)\s*(?:\[\s*(\d+)\s*\])?)");
    for (std::sregex_iterator n(names.begin(), names.end(), name); n != end; ++n)
      floats += sizes.at((*m)[1].str()) * ((*n)[2].matched ? std::stoi((*n)[2].str()) : 1);
  }
  for (const char* colour : {"gl_FrontColor", "gl_BackColor", "gl_FrontSecondaryColor", "gl_BackSecondaryColor"})
    if (text.find(colour) != std::string::npos) floats += 4;
  std::set<std::string> units;
  const std::regex texCoord(R"(gl_TexCoord\s*\[\s*(\d+)\s*\])");
  for (std::sregex_iterator m(text.begin(), text.end(), texCoord), end; m != end; ++m) units.insert((*m)[1].str());
  floats += 4 * static_cast<int>(units.size());
  if (text.find("gl_FogFragCoord") != std::string::npos) floats += 1;
  return floats;
}

TEST_F(ProgramLink, EveryVertexStageWritesAtMostTheVaryingFloatsGL20Guarantees) {
  // The check counts right: a stage of one vec3 array, a vec2 and the colour.
  {
    ShaderDir probe;  // not the build tree's data/shaders
    probe.write("varying-probe.vert",
                "varying vec3 a[3]; varying vec2 b, c; // varying vec4 commented;\n"
                "void main() { gl_FrontColor = gl_Color; gl_Position = ftransform(); }\n");
    EXPECT_EQ(writtenVaryingFloats("varying-probe.vert"), 9 + 4 + 4);
  }
  for (const ProgramFiles& p : demoPrograms())
    EXPECT_LE(writtenVaryingFloats(p.vertexFile), 32) << "program " << p.id << "'s " << p.vertexFile;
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
      {DofCompositeProgram, {"sharpScene", "blurredScene", "sharpnessMap"}},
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

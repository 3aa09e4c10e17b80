// Every shader stage against Khronos' reference compiler, as desktop GLSL of
// its own #version and as the demo compiles it (includes expanded, the
// defines in front): catches what Mesa lets through and stricter drivers
// reject (missing extensions, implicit conversions, wrong stage built-ins).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "gpu/ShaderLibrary.h"
#include "gpu/WebShaderPrelude.h"
#include "runtime/ShaderFacts.h"
#include "tests/shaders/ShaderHarness.h"
#include "tests/support/Files.h"
#include "tests/support/Process.h"

namespace {

ProcessResult validate(const std::string& path, GLenum stage) {
  // -S because .shader names do not tell glslang the stage.
  return runProcess({"/usr/bin/glslangValidator", "-S", stage == GL_VERTEX_SHADER ? "vert" : "frag", path});
}

TEST(Glslang, EveryShaderStageCompilesAsDesktopGlslOfItsVersion) {
  defineShaderFacts();
  for (const ShaderFile& f : shaderFiles()) {
    std::string text = readFile(std::string(SOURCE_DIR) + "/data/shaders/" + f.name);
    ASSERT_FALSE(text.empty()) << f.name << " is missing";
    EXPECT_TRUE(text.rfind("#version 110", 0) == 0 || text.rfind("#version 120", 0) == 0)
        << f.name << " must start with #version 110 or 120 (OpenGL 2.0/2.1 desktop GLSL)";
    const std::string expanded = std::string(BUILD_DIR) + "/glslang-expanded-" + f.name;
    std::ofstream(expanded) << gShaders.expandedSource(f.name.c_str());
    ProcessResult r = validate(expanded, f.stage);
    EXPECT_TRUE(r.exited && r.exitCode == 0) << f.name << " (expanded in " << expanded << "):\n" << r.out << r.err;
    if (r.exited && r.exitCode == 0) std::remove(expanded.c_str());
  }
}

// The web build compiles the same sources as GLSL ES 3.00 behind the
// prelude: every program's two stages, as the browser gets them, must
// compile and link there (a varying one stage lacks, a 1.10 word the prelude
// does not map, an ES rule such as no implicit int-to-float all fail here).
TEST(Glslang, EveryProgramCompilesAndLinksAsGlslEs300BehindTheWebPrelude) {
  defineShaderFacts();
  for (const ProgramFiles& p : demoPrograms()) {
    const std::string base = std::string(BUILD_DIR) + "/glslang-es-" + std::to_string(p.id);
    const std::string vertex = base + ".vert", fragment = base + ".frag";
    std::ofstream(vertex) << withWebPrelude(gShaders.expandedSource(p.vertexFile), ShaderStage::Vertex);
    std::ofstream(fragment) << withWebPrelude(gShaders.expandedSource(p.fragmentFile), ShaderStage::Fragment);
    ProcessResult r = runProcess({"/usr/bin/glslangValidator", "-l", vertex, fragment});
    EXPECT_TRUE(r.exited && r.exitCode == 0)
        << p.vertexFile << " + " << p.fragmentFile << " (in " << base << ".*):\n" << r.out << r.err;
    EXPECT_NE(readFile(vertex).rfind("#version 300 es\n", 0), std::string::npos) << "the prelude must come first";
    if (r.exited && r.exitCode == 0) {
      std::remove(vertex.c_str());
      std::remove(fragment.c_str());
    }
  }
}

// Without the prelude the same sources are no GLSL ES at all: the check
// above sees what the prelude does.
TEST(Glslang, TheWebPreludeIsWhatMakesThemGlslEs) {
  const std::string path = std::string(BUILD_DIR) + "/glslang-es-bare.frag";
  std::ofstream(path) << "#version 300 es\n" << gShaders.expandedSource("simple.frag").substr(13);
  ProcessResult r = runProcess({"/usr/bin/glslangValidator", path});
  EXPECT_TRUE(r.exited);
  EXPECT_NE(r.exitCode, 0) << r.out;
  std::remove(path.c_str());
}

// The check above is only worth something if the validator really rejects
// what a desktop 1.10 driver rejects; here it must refuse a 1.30 built-in.
TEST(Glslang, RejectsAFragmentShaderThatUsesNewerBuiltIns) {
  std::string path = std::string(BUILD_DIR) + "/glslang-negative.frag";
  std::ofstream(path) << "#version 110\nuniform sampler2D colorMap;\n"
                         "void main() { gl_FragColor = vec4(textureSize(colorMap, 0), 0.0, 1.0); }\n";
  ProcessResult r = validate(path, GL_FRAGMENT_SHADER);
  EXPECT_TRUE(r.exited);
  EXPECT_NE(r.exitCode, 0) << r.out;
  std::remove(path.c_str());
}

}  // namespace

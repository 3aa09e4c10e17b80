// Every shader stage against Khronos' reference compiler, as desktop GLSL of
// its own #version and as the demo compiles it (includes expanded, the
// defines in front): catches what Mesa lets through and stricter drivers
// reject (missing extensions, implicit conversions, wrong stage built-ins).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "gpu/ShaderLibrary.h"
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

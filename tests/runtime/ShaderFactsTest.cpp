// The defines that carry the engine's numbers into GLSL, against the engine
// itself: a real post stage's targets and letterbox, the vertex marks the
// nodes send and the camera cuts. A define that drifts from its number shows
// as a one-texel blur offset, sprites grown by the wrong pixel, or a tear
// where no cut is; here it fails by name. Then one program compiled with
// them, to show the fold over the cuts gives the values GLSL computes.
#include "runtime/ShaderFacts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "content/CameraCuts.h"
#include "gpu/RenderTarget.h"
#include "gpu/VertexMark.h"
#include "post/BloomNode.h"
#include "tests/support/GLTest.h"
#include "tests/support/Ortho.h"
#include "tests/support/TestProgram.h"

namespace {

class ShaderFacts : public GLTest {};

// NAME -> value text, from "#define NAME value" lines.
std::map<std::string, std::string> definesByName(const std::string& text) {
  std::map<std::string, std::string> out;
  const std::regex line(R"(#define ([A-Z_]+(?:\([^)]*\))?) (.*))");
  for (std::sregex_iterator m(text.begin(), text.end(), line), end; m != end; ++m)
    out[(*m)[1].str()] = (*m)[2].str();
  return out;
}

TEST_F(ShaderFacts, DefinesHoldThePostStagesSizesTheMarksAndTheCuts) {
  const std::map<std::string, std::string> defines = definesByName(shaderFactDefines());
  BloomNode post;  // the real stage: its targets are what the shaders sample
  const struct {
    const char* name;
    float engine;
  } numbers[] = {
      {"WINDOW_WIDTH", static_cast<float>(post.width)},
      {"WINDOW_HEIGHT", static_cast<float>(post.height)},
      {"LETTERBOX_ROWS", static_cast<float>(post.letterbox)},
      {"FULL_TARGET_WIDTH", static_cast<float>(post.sceneTarget->width)},
      {"FULL_TARGET_HEIGHT", static_cast<float>(post.depthTarget->height)},
      {"QUARTER_TARGET_WIDTH", static_cast<float>(post.brightTarget->width)},
      {"QUARTER_TARGET_HEIGHT", static_cast<float>(post.smallBlurTarget->height)},
      {"VERTEX_MARK_NONE", markValue(VertexMark::None)},
      {"VERTEX_MARK_SPRITE_CORNER", markValue(VertexMark::SpriteCorner)},
      {"VERTEX_MARK_BEAM_ALONG_X", markValue(VertexMark::BeamAlongX)},
      {"VERTEX_MARK_BEAM_ALONG_Y", markValue(VertexMark::BeamAlongY)},
  };
  glDisable(GL_SCISSOR_TEST);  // the stage turns it on for good
  // One define per target size stands for both scene targets and both
  // quarter-size ones.
  EXPECT_EQ(post.sceneTarget->height, post.depthTarget->height);
  EXPECT_EQ(post.smallBlurTarget->width, post.brightTarget->width);
  for (const auto& n : numbers) {
    auto found = defines.find(n.name);
    ASSERT_TRUE(found != defines.end()) << "no define " << n.name;
    // A GLSL float: GLSL 1.10 refuses an int where a float is expected.
    EXPECT_NE(found->second.find('.'), std::string::npos) << n.name << " " << found->second;
    EXPECT_EQ(std::strtof(found->second.c_str(), nullptr), n.engine) << n.name << " is " << found->second;
  }

  auto fold = defines.find("CAMERA_CUTS_MAX(f, t)");
  ASSERT_TRUE(fold != defines.end());
  std::vector<float> cuts;
  const std::regex term(R"(f\(t, ([0-9.]+)\))");
  for (std::sregex_iterator m(fold->second.begin(), fold->second.end(), term), end; m != end; ++m)
    cuts.push_back(std::strtof((*m)[1].str().c_str(), nullptr));
  EXPECT_EQ(cuts, std::vector<float>(std::begin(CameraCuts), std::end(CameraCuts))) << fold->second;
}

TEST_F(ShaderFacts, ProgramSeesTheCutsAndTheSizes) {
  // A fragment stage that writes the strongest pulse over the cuts at the
  // time "at": 1 on a cut, a half an eighth of a second off it, 0 far from
  // all of them; and two sizes as fractions of 1024, which show whether the
  // defines are floats of the right value.
  const std::string full =
      "#version 110\n" + shaderFactDefines() +
      "uniform float at;\n"
      "float pulse(float t, float cut) { return max(0.0, 1.0 - abs(t - cut) * 4.0); }\n"
      "void main() { gl_FragColor = vec4(CAMERA_CUTS_MAX(pulse, at), WINDOW_HEIGHT / 1024.0, "
      "QUARTER_TARGET_WIDTH / 1024.0, 1.0); }\n";
  const GLuint program = buildTestProgram("void main() { gl_Position = ftransform(); }\n", full.c_str());
  ASSERT_NE(program, 0u);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glUseProgram(program);
  pushOrtho(-1, 1, -1, 1);  // clip space: the rectangle below fills the viewport
  const struct {
    float at;
    int red;
  } times[] = {{TitleCut, 255}, {TrackerSwitchCut, 255}, {SmokeCut, 255}, {TitleCut + 0.125f, 128}, {60.0f, 0}};
  for (const auto& t : times) {
    SCOPED_TRACE(t.at);
    glUniform1f(glGetUniformLocation(program, "at"), t.at);
    glClear(GL_COLOR_BUFFER_BIT);
    glRectf(-1, -1, 1, 1);
    unsigned char pixel[4] = {};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_NEAR(pixel[0], t.red, 1);
    EXPECT_NEAR(pixel[1], 191, 1);  // 768 / 1024
    EXPECT_NEAR(pixel[2], 64, 1);   // 256 / 1024
  }
  popOrtho();
  glEnable(GL_DEPTH_TEST);
  glUseProgram(0);
  glDeleteProgram(program);
}

}  // namespace

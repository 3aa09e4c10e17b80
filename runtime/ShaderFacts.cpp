#include "runtime/ShaderFacts.h"

#include <cstdio>
#include <cstdlib>

#include "content/CameraCuts.h"
#include "gpu/ShaderLibrary.h"
#include "gpu/VertexMark.h"
#include "post/BloomNode.h"
#include "runtime/Window.h"

namespace {

// The shortest decimal that reads back as the same float, with a point so
// GLSL takes it for a float: the shaders' constants fold to exactly the
// values they had as literals ("22.15", "90.0").
std::string glslFloat(float value) {
  char text[64];
  for (int decimals = 0; decimals <= 9; ++decimals) {
    snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  std::string out = text;
  if (out.find('.') == std::string::npos) out += ".0";
  return out;
}

std::string define(const char* name, const std::string& value) { return "#define " + std::string(name) + " " + value + "\n"; }

std::string define(const char* name, float value) { return define(name, glslFloat(value)); }

}  // namespace

std::string shaderFactDefines() {
  std::string out;
  out += define("WINDOW_WIDTH", static_cast<float>(WindowWidth));
  out += define("WINDOW_HEIGHT", static_cast<float>(WindowHeight));
  out += define("LETTERBOX_ROWS", static_cast<float>(LetterboxRows));
  // The post stage's targets: full size is the window's, quarter size a
  // PostDownscale-th of it each way.
  out += define("FULL_TARGET_WIDTH", static_cast<float>(WindowWidth));
  out += define("FULL_TARGET_HEIGHT", static_cast<float>(WindowHeight));
  out += define("QUARTER_TARGET_WIDTH", static_cast<float>(WindowWidth / PostDownscale));
  out += define("QUARTER_TARGET_HEIGHT", static_cast<float>(WindowHeight / PostDownscale));
  out += define("VERTEX_MARK_NONE", markValue(VertexMark::None));
  out += define("VERTEX_MARK_SPRITE_CORNER", markValue(VertexMark::SpriteCorner));
  out += define("VERTEX_MARK_BEAM_ALONG_X", markValue(VertexMark::BeamAlongX));
  out += define("VERTEX_MARK_BEAM_ALONG_Y", markValue(VertexMark::BeamAlongY));
  // GLSL 1.10 has no constant arrays: the cuts come as a fold,
  // CAMERA_CUTS_MAX(f, t) = max(...max(f(t, cut0), f(t, cut1))..., f(t, cutN)).
  std::string fold;
  for (float cut : CameraCuts) {
    const std::string term = "f(t, " + glslFloat(cut) + ")";
    fold = fold.empty() ? term : "max(" + fold + ", " + term + ")";
  }
  out += define("CAMERA_CUTS_MAX(f, t)", fold);
  return out;
}

void defineShaderFacts() { gShaders.defines = shaderFactDefines(); }

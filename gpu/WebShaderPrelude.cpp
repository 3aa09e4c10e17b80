#include "gpu/WebShaderPrelude.h"

namespace {

// Both stages declare the same uniforms (same types and precisions, as GLSL
// ES wants for a uniform seen by both); what a stage does not use costs
// nothing.
const char* const Common =
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler3D;\n"
    "uniform mat4 shim_ModelViewMatrix;\n"
    "uniform mat4 shim_ProjectionMatrix;\n"
    "uniform mat4 shim_ModelViewProjectionMatrix;\n"
    "uniform mat3 shim_NormalMatrix;\n"
    "struct shim_MaterialParameters { vec4 emission; vec4 ambient; vec4 diffuse; vec4 specular; float shininess; };\n"
    "uniform shim_MaterialParameters shim_FrontMaterial;\n"
    "#define gl_ModelViewMatrix shim_ModelViewMatrix\n"
    "#define gl_ProjectionMatrix shim_ProjectionMatrix\n"
    "#define gl_ModelViewProjectionMatrix shim_ModelViewProjectionMatrix\n"
    "#define gl_NormalMatrix shim_NormalMatrix\n"
    "#define gl_FrontMaterial shim_FrontMaterial\n"
    "#define texture2D texture\n"
    "#define texture3D texture\n"
    // GL_EXT_gpu_shader4's fetches are core in GLSL ES 3.00.
    "#define texelFetch2D texelFetch\n"
    "#define textureSize2D textureSize\n";

const char* const VertexOnly =
    "#define attribute in\n"
    "#define varying out\n"
    "in vec4 shim_Vertex;\n"
    "in vec4 shim_Color;\n"
    "in vec3 shim_Normal;\n"
    "in vec4 shim_MultiTexCoord0;\n"
    "out vec4 shim_FrontColor;\n"
    "#define gl_Vertex shim_Vertex\n"
    "#define gl_Color shim_Color\n"
    "#define gl_Normal shim_Normal\n"
    "#define gl_MultiTexCoord0 shim_MultiTexCoord0\n"
    "#define gl_FrontColor shim_FrontColor\n";

// GL 2.0 clamps the front colour on its way to the fragments (vertex colour
// clamping is on by default); ES interpolates what it is given.
const char* const FragmentOnly =
    "#define varying in\n"
    "in vec4 shim_FrontColor;\n"
    "out vec4 shim_FragColor;\n"
    "#define gl_Color clamp(shim_FrontColor, 0.0, 1.0)\n"
    "#define gl_FragColor shim_FragColor\n";

bool isDirective(const std::string& text, size_t begin, size_t end, const char* word) {
  size_t i = begin;
  while (i < end && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i >= end || text[i] != '#') return false;
  ++i;
  while (i < end && (text[i] == ' ' || text[i] == '\t')) ++i;
  const std::string w = word;
  return text.compare(i, w.size(), w) == 0;
}

// GLSL ES takes #extension only before any other token, so after the
// prelude the gpu_shader4 line would be an error; it is blanked, keeping
// the line count.
std::string withoutGpuShader4(std::string text) {
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    if (isDirective(text, begin, end, "extension") && text.find("GL_EXT_gpu_shader4", begin) < end)
      text.replace(begin, end - begin, "");
    else
      begin = end;
    begin = text.find('\n', begin);
    if (begin == std::string::npos) break;
    ++begin;
  }
  return text;
}

}  // namespace

std::string withWebPrelude(const std::string& source, ShaderStage stage) {
  const std::string expanded = withoutGpuShader4(source);
  std::string prelude = "#version 300 es\n";
  prelude += Common;
  prelude += stage == ShaderStage::Vertex ? VertexOnly : FragmentOnly;
  // Comments may stand before #version; anything else ends the search.
  size_t begin = 0;
  while (begin < expanded.size()) {
    size_t end = expanded.find('\n', begin);
    if (end == std::string::npos) end = expanded.size();
    if (isDirective(expanded, begin, end, "version"))
      return expanded.substr(0, begin) + prelude + expanded.substr(end == expanded.size() ? end : end + 1);
    size_t i = begin;
    while (i < end && (expanded[i] == ' ' || expanded[i] == '\t' || expanded[i] == '\r')) ++i;
    if (i < end && expanded.compare(i, 2, "//") != 0) break;
    begin = end + 1;
  }
  return prelude + expanded;
}

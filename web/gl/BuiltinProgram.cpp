/*
 * Stands in for the fixed-function pipeline with one small shader pair, built on the first request
 * and kept for later ones. builtinProgram also looks up the uniform locations that
 * feedBuiltinProgram writes to, so it has to run first. The feed reads texture unit 0 and the
 * texture matrix afresh each time, so it is needed again whenever they change.
 */
#include "web/gl/BuiltinProgram.h"

#include <webgl/webgl1.h>
#include <webgl/webgl2.h>

#include <cstdio>

#include "gpu/WebShaderPrelude.h"
#include "web/gl/FixedState.h"
#include "web/gl/MatrixStacks.h"

extern "C" void glLinkProgram(GLuint program);

namespace {

// Written against the prelude, as the engine's own shaders are.
const char* const VertexSource =
    "#version 110\n"
    "uniform mat4 shim_TextureMatrix;\n"
    "varying vec4 coord;\n"
    "void main() {\n"
    "  gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;\n"
    "  gl_FrontColor = gl_Color;\n"
    "  coord = shim_TextureMatrix * gl_MultiTexCoord0;\n"
    "}\n";

// shim_TexturingMode: 0 untextured, 1 modulate, 2 replace.
const char* const FragmentSource =
    "#version 110\n"
    "uniform sampler2D shim_Texture;\n"
    "uniform int shim_TexturingMode;\n"
    "varying vec4 coord;\n"
    "void main() {\n"
    "  vec4 c = gl_Color;\n"
    "  if (shim_TexturingMode != 0) {\n"
    "    vec4 t = texture2D(shim_Texture, coord.xy / coord.w);\n"
    "    c = shim_TexturingMode == 1 ? c * t : t;\n"
    "  }\n"
    "  gl_FragColor = c;\n"
    "}\n";

// 0 means not built yet, as GL never gives that name to a program.
GLuint gProgram = 0;
GLint gTextureMatrix = -1, gMode = -1, gSampler = -1;

GLuint compile(GLenum type, const char* source) {
  const std::string text = withWebPrelude(source, type == GL_VERTEX_SHADER ? ShaderStage::Vertex : ShaderStage::Fragment);
  const GLchar* s = text.c_str();
  GLuint shader = emscripten_glCreateShader(type);
  emscripten_glShaderSource(shader, 1, &s, nullptr);
  emscripten_glCompileShader(shader);
  GLint ok = 0;
  emscripten_glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  // A failure is only printed; the shader is returned all the same and the link goes ahead with
  // it.
  if (!ok) {
    char log[512] = {};
    emscripten_glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    fprintf(stderr, "GL shim: the built-in program does not compile: %s\n", log);
  }
  return shader;
}

}  // namespace

GLuint builtinProgram() {
  if (gProgram) return gProgram;
  gProgram = emscripten_glCreateProgram();
  emscripten_glAttachShader(gProgram, compile(GL_VERTEX_SHADER, VertexSource));
  emscripten_glAttachShader(gProgram, compile(GL_FRAGMENT_SHADER, FragmentSource));
  glLinkProgram(gProgram);
  // Uniform locations exist only after the link, so these lookups must follow it.
  gTextureMatrix = emscripten_glGetUniformLocation(gProgram, "shim_TextureMatrix");
  gMode = emscripten_glGetUniformLocation(gProgram, "shim_TexturingMode");
  gSampler = emscripten_glGetUniformLocation(gProgram, "shim_Texture");
  return gProgram;
}

void feedBuiltinProgram() {
  const TextureUnitState& unit = gFixed.units[0];
  int mode = 0;
  // Texturing needs both the switch and a bound texture: enabled with texture 0 stays at mode 0
  // and draws the plain colour. GL_REPLACE gives 2, and every other environment mode counts as
  // modulate, 1.
  if (unit.enabled2D && unit.bound2D != 0) mode = gFixed.texEnvMode == GL_REPLACE ? 2 : 1;
  emscripten_glUniform1i(gMode, mode);
  // The sampler takes a unit index, not a texture name; 0 matches units[0] above.
  emscripten_glUniform1i(gSampler, 0);
  emscripten_glUniformMatrix4fv(gTextureMatrix, 1, GL_FALSE, gMatrices.top(GL_TEXTURE).m);
}

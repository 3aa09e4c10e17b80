/*
 * Picks the program for a draw and loads the matrices and material into it. glUseProgram notes the
 * engine's choice in gFixed.program, while gInUse tracks what WebGL really has current; the two
 * differ when the engine's program is 0. useForDraw brings them together, then sets the uniforms
 * the program has, through locations cached in gLocations until the program is relinked or
 * deleted.
 */
#include "web/gl/ProgramFeed.h"

#include <webgl/webgl1.h>
#include <webgl/webgl2.h>

#include <unordered_map>

#include "gpu/WebShaderPrelude.h"
#include "web/gl/BuiltinProgram.h"
#include "web/gl/FixedState.h"
#include "web/gl/MatrixStacks.h"
#include "web/gl/ShimVertex.h"

namespace {

struct ImplicitUniforms {
  GLint modelView, projection, modelViewProjection, normal;
  GLint ambient, diffuse, specular, emission, shininess;
};

std::unordered_map<GLuint, ImplicitUniforms> gLocations;
std::unordered_map<GLuint, int> gOrdinals;
GLuint gInUse = 0;  // WebGL's current program

// Asks WebGL for the nine locations on the first draw after a link and serves them from the map
// afterwards. A uniform the program lacks is stored as -1, which useForDraw tests for. The program
// must be linked by then.
const ImplicitUniforms& locationsOf(GLuint program) {
  auto found = gLocations.find(program);
  if (found != gLocations.end()) return found->second;
  namespace n = WebPreludeNames;
  auto at = [program](const char* name) { return emscripten_glGetUniformLocation(program, name); };
  ImplicitUniforms u{at(n::ModelViewMatrix), at(n::ProjectionMatrix), at(n::ModelViewProjectionMatrix),
                     at(n::NormalMatrix),    at(n::MaterialAmbient),  at(n::MaterialDiffuse),
                     at(n::MaterialSpecular), at(n::MaterialEmission), at(n::MaterialShininess)};
  return gLocations.emplace(program, u).first->second;
}

void useReally(GLuint program) {
  // Skips the WebGL call when nothing changes, so every switch must pass through here for gInUse
  // to stay true.
  if (program == gInUse) return;
  emscripten_glUseProgram(program);
  gInUse = program;
}

}  // namespace

GLuint useForDraw() {
  const GLuint program = gFixed.program ? gFixed.program : builtinProgram();
  // Must come before the uniform calls, since they write to whichever program is current.
  useReally(program);
  const ImplicitUniforms& u = locationsOf(program);
  const ShimMatrix& modelView = gMatrices.top(GL_MODELVIEW);
  const ShimMatrix& projection = gMatrices.top(GL_PROJECTION);
  if (u.modelView >= 0) emscripten_glUniformMatrix4fv(u.modelView, 1, GL_FALSE, modelView.m);
  if (u.projection >= 0) emscripten_glUniformMatrix4fv(u.projection, 1, GL_FALSE, projection.m);
  // Modelview stands on the right so that it reaches the vertex before projection does.
  if (u.modelViewProjection >= 0)
    emscripten_glUniformMatrix4fv(u.modelViewProjection, 1, GL_FALSE, projection.times(modelView).m);
  if (u.normal >= 0) {
    float n[9];
    gMatrices.normalMatrix(n);
    emscripten_glUniformMatrix3fv(u.normal, 1, GL_FALSE, n);
  }
  const FrontMaterial& m = gFixed.material;
  if (u.ambient >= 0) emscripten_glUniform4fv(u.ambient, 1, m.ambient);
  if (u.diffuse >= 0) emscripten_glUniform4fv(u.diffuse, 1, m.diffuse);
  if (u.specular >= 0) emscripten_glUniform4fv(u.specular, 1, m.specular);
  if (u.emission >= 0) emscripten_glUniform4fv(u.emission, 1, m.emission);
  if (u.shininess >= 0) emscripten_glUniform1f(u.shininess, m.shininess);
  // The two differ only when the engine's program is 0 and the built-in one was chosen.
  if (program != gFixed.program) feedBuiltinProgram();
  return program;
}

int programOrdinal(GLuint program) {
  // Uses find, not [], so that asking about an unknown name adds no entry to the map whose size
  // numbers the next program.
  auto found = gOrdinals.find(program);
  return found == gOrdinals.end() ? 0 : found->second;
}

extern "C" {

GLuint glCreateProgram() {
  const GLuint program = emscripten_glCreateProgram();
  gOrdinals[program] = static_cast<int>(gOrdinals.size()) + 1;
  return program;
}

void glUseProgram(GLuint program) {
  gFixed.program = program;
  // For 0 WebGL keeps its current program; the built-in one is put in place at the next draw.
  if (program) useReally(program);
}

// The built-ins' attributes go where the shim's draws put them, before the
// link that fixes the locations.
void glLinkProgram(GLuint program) {
  namespace n = WebPreludeNames;
  emscripten_glBindAttribLocation(program, PositionAttribute, n::Vertex);
  emscripten_glBindAttribLocation(program, ColorAttribute, n::Color);
  emscripten_glBindAttribLocation(program, NormalAttribute, n::Normal);
  emscripten_glBindAttribLocation(program, TexCoordAttribute, n::MultiTexCoord0);
  emscripten_glLinkProgram(program);
  // A link may move uniforms, so the cached locations are dropped and looked up again at the next
  // draw.
  gLocations.erase(program);
}

void glDeleteProgram(GLuint program) {
  gLocations.erase(program);
  // WebGL may hand the same name out again; a stale gInUse would then make useReally skip the
  // switch to the new program.
  if (program == gInUse) gInUse = 0;
  emscripten_glDeleteProgram(program);
}

}  // extern "C"

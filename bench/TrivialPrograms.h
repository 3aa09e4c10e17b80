// Floors for the frame benchmarks: trivial GLSL programs and a scoped swap of
// the shader library's table, so that the production's own calls draw the
// same geometry, blending and passes with next to no shader work.
// The swap only rewrites gShaders.programs (id -> GL program); no production
// code path changes, and every useProgram, binder and uniform set still runs
// (a set whose name the trivial program lacks finds location -1 and is
// dropped, as for any program without that uniform).
// Header only: every .cpp in bench/ becomes an executable of its own.
#pragma once

#include <GL/glew.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string>

#include "gpu/ResourceIds.h"
#include "gpu/ShaderLibrary.h"
#include "tests/support/TestProgram.h"

namespace trivial {

// The tests' program builder (Tangent bound as in production, so display
// lists that send tangents meet the same attribute slot). A stand-in that
// does not build would draw nothing and make a floor far too low to compare
// with, so the benchmark stops.
inline unsigned link(const char* vs, const char* fs) {
  unsigned p = buildTestProgram(vs, fs);
  if (!p) {
    fprintf(stderr, "trivial program does not build (its log is above):\n%s\n", fs);
    exit(1);
  }
  return p;
}

// The vertex stage of a screen quad: position and texture coordinate.
const char* const QuadVertex =
    "#version 110\nvarying vec2 texCoord;\n"
    "void main() { texCoord = gl_MultiTexCoord0.xy; gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex; }\n";

// One fetch of "colorMap" on unit 0, opaque: what the post chain's passes
// cost when each is a copy.
inline unsigned passThroughProgram() {
  return link(
      QuadVertex,
      "#version 110\nuniform sampler2D colorMap;\nvarying vec2 texCoord;\n"
      "void main() { gl_FragColor = vec4(texture2D(colorMap, texCoord).rgb, 1.0); }\n");
}

// The show's floor: each program replaced by the cheapest one of its
// interface, the position transformed and the vertex colour passed on (alpha
// kept, so blended geometry still blends), times one fetch from the first
// sampler the replaced program declares, under the same name and type (so
// the binders' sets reach it and it reads the same texture unit, size and
// filter); a program that samples nothing (the depth pre-pass) gets the flat
// colour. The floor is then never dearer than what it replaces.
class Floor {
 public:
  unsigned standIn(unsigned program) {
    GLchar name[64] = "";
    GLenum type = 0;
    firstSampler(program, name, sizeof name, &type);
    const std::string key = std::string(name) + "/" + std::to_string(type);
    auto found = programs.find(key);
    if (found != programs.end()) return found->second;
    std::string fragment = "#version 110\nvarying vec2 texCoord;\n";
    if (type == GL_SAMPLER_3D)
      fragment += std::string("uniform sampler3D ") + name + ";\nvoid main() { gl_FragColor = texture3D(" + name +
                  ", vec3(texCoord, 0.5)) * gl_Color; }\n";
    else if (type == GL_SAMPLER_2D)
      fragment += std::string("uniform sampler2D ") + name + ";\nvoid main() { gl_FragColor = texture2D(" + name +
                  ", texCoord) * gl_Color; }\n";
    else
      fragment += "void main() { gl_FragColor = gl_Color; }\n";
    const unsigned standIn = link(
        "#version 110\nvarying vec2 texCoord;\n"
        "void main() { texCoord = gl_MultiTexCoord0.xy; gl_FrontColor = gl_Color;\n"
        "  gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex; }\n",
        fragment.c_str());
    programs[key] = standIn;
    return standIn;
  }

 private:
  // The first active uniform of a 2D or 3D sampler type; type 0 when none.
  static void firstSampler(unsigned program, GLchar* name, GLsizei size, GLenum* type) {
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
      GLint elements = 0;
      GLenum t = 0;
      glGetActiveUniform(program, static_cast<GLuint>(i), size, nullptr, &elements, &t, name);
      if (t == GL_SAMPLER_2D || t == GL_SAMPLER_3D) {
        *type = t;
        return;
      }
    }
    name[0] = 0;
    *type = 0;
  }

  std::map<std::string, unsigned> programs;  // by sampler name and type
};

// The post chain's programs, the ones the pass-through chain replaces.
const std::initializer_list<int> PostChainPrograms = {BrightPassProgram, BlurRowsProgram, BlurColsProgram,
                                                      CopyProgram,       DofCompositeProgram, FinalPassProgram};

// Replaces the GL programs of the given ids (all loaded ids when `ids` is
// empty) for the lifetime of the object; the table is restored as it was.
class ProgramSwap {
 public:
  // Every program by the same one.
  ProgramSwap(unsigned program, std::initializer_list<int> ids = {}) : saved(gShaders.programs) {
    for (auto& entry : gShaders.programs)
      if (inScope(entry, ids)) entry.second = program;
  }
  // Every program by its stand-in of the floor.
  ProgramSwap(Floor& floor, std::initializer_list<int> ids = {}) : saved(gShaders.programs) {
    for (auto& entry : gShaders.programs)
      if (inScope(entry, ids)) entry.second = floor.standIn(entry.second);
  }
  ProgramSwap(const ProgramSwap&) = delete;
  ProgramSwap& operator=(const ProgramSwap&) = delete;
  ~ProgramSwap() { gShaders.programs = saved; }

 private:
  static bool inScope(const std::pair<const int, unsigned>& entry, std::initializer_list<int> ids) {
    if (entry.first == 0 || entry.second == 0) return false;
    if (ids.size() == 0) return true;
    for (int id : ids)
      if (id == entry.first) return true;
    return false;
  }

  std::map<int, unsigned> saved;
};

}  // namespace trivial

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

#include <map>

#include "gpu/ShaderLibrary.h"

namespace trivial {

inline unsigned compile(GLenum stage, const char* source) {
  unsigned s = glCreateShader(stage);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  return s;
}

inline unsigned link(const char* vs, const char* fs) {
  unsigned p = glCreateProgram();
  glAttachShader(p, compile(GL_VERTEX_SHADER, vs));
  glAttachShader(p, compile(GL_FRAGMENT_SHADER, fs));
  // Same binding as every production program, so display lists that send
  // tangents meet the same attribute slot.
  glBindAttribLocation(p, TangentAttribIndex, "Tangent");
  glLinkProgram(p);
  return p;
}

// One fetch of "colorMap" on unit 0, opaque: what the post chain's passes
// cost when each is a copy.
inline unsigned passThroughProgram() {
  return link(
      "#version 110\nvarying vec2 texCoord;\n"
      "void main() { texCoord = gl_MultiTexCoord0.xy; gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex; }\n",
      "#version 110\nuniform sampler2D colorMap;\nvarying vec2 texCoord;\n"
      "void main() { gl_FragColor = vec4(texture2D(colorMap, texCoord).rgb, 1.0); }\n");
}

// The position transformed, one fetch of "colorMap" times the vertex colour
// (alpha kept, so blended geometry still blends): the cheapest program with
// the interface every scene and post program has.
inline unsigned sceneFloorProgram() {
  return link(
      "#version 110\nvarying vec2 texCoord;\n"
      "void main() { texCoord = gl_MultiTexCoord0.xy; gl_FrontColor = gl_Color;\n"
      "  gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex; }\n",
      "#version 110\nuniform sampler2D colorMap;\nvarying vec2 texCoord;\n"
      "void main() { gl_FragColor = texture2D(colorMap, texCoord) * gl_Color; }\n");
}

// Replaces the GL programs of the given ids (all loaded ids when `ids` is
// empty) for the lifetime of the object; the table is restored as it was.
class ProgramSwap {
 public:
  ProgramSwap(unsigned program, std::initializer_list<int> ids = {}) : saved(gShaders.programs) {
    if (ids.size() == 0) {
      for (auto& entry : gShaders.programs)
        if (entry.first != 0 && entry.second != 0) entry.second = program;
    } else {
      for (int id : ids) gShaders.programs[id] = program;
    }
  }
  ProgramSwap(const ProgramSwap&) = delete;
  ProgramSwap& operator=(const ProgramSwap&) = delete;
  ~ProgramSwap() { gShaders.programs = saved; }

 private:
  std::map<int, unsigned> saved;
};

}  // namespace trivial

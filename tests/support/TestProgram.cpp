/*
 * Compiles and links GLSL given as strings, stores the program name in gShaders under an id, and
 * reads uniforms back through that same table. A stage that fails to compile yields 0, which
 * passes up through the build, so a failed program is also stored as 0 under its id.
 */
#include "tests/support/TestProgram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gpu/ShaderLibrary.h"

namespace {

GLuint compileStage(GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
    ADD_FAILURE() << "test shader does not compile: " << log;
    return 0;
  }
  return shader;
}

}  // namespace

GLuint buildTestProgram(const char* vertexSource, const char* fragmentSource) {
  GLuint vs = compileStage(GL_VERTEX_SHADER, vertexSource);
  GLuint fs = compileStage(GL_FRAGMENT_SHADER, fragmentSource);
  // Tested only after both compiles, so one run reports the errors of both stages.
  if (!vs || !fs) return 0;
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glBindAttribLocation(program, TangentAttribIndex, "Tangent");
  glLinkProgram(program);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log - 1, nullptr, log);
    ADD_FAILURE() << "test program does not link: " << log;
    return 0;
  }
  return program;
}

GLuint registerTestProgram(int id, const char* vertexSource, const char* fragmentSource) {
  GLuint program = buildTestProgram(vertexSource, fragmentSource);
  gShaders.programs[id] = program;
  return program;
}

float uniformValue(int id, const char* name) {
  GLuint program = gShaders.programs[id];
  GLint location = glGetUniformLocation(program, name);
  // The location is also -1 for a uniform the linker dropped as unused, so NaN does not prove the
  // name is missing from the source.
  if (location < 0) return NAN;
  GLfloat value = NAN;
  glGetUniformfv(program, location, &value);
  return value;
}

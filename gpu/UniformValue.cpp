#include "gpu/UniformValue.h"

bool isIntegerUniform(GLenum type) {
  switch (type) {
    case GL_INT: case GL_INT_VEC2: case GL_INT_VEC3: case GL_INT_VEC4:
    case GL_BOOL: case GL_BOOL_VEC2: case GL_BOOL_VEC3: case GL_BOOL_VEC4:
    case GL_SAMPLER_1D: case GL_SAMPLER_2D: case GL_SAMPLER_3D: case GL_SAMPLER_CUBE:
    case GL_SAMPLER_1D_SHADOW: case GL_SAMPLER_2D_SHADOW:
      return true;
    default:
      return false;
  }
}

void readUniformValue(GLuint program, GLint location, GLenum type, GLfloat* floats, GLint* ints) {
  if (isIntegerUniform(type))
    glGetUniformiv(program, location, ints);
  else
    glGetUniformfv(program, location, floats);
}

void setUniformValue(GLint location, GLenum type, const GLfloat* floats, const GLint* ints) {
  if (isIntegerUniform(type)) {
    switch (type) {
      case GL_INT_VEC2: case GL_BOOL_VEC2: glUniform2iv(location, 1, ints); break;
      case GL_INT_VEC3: case GL_BOOL_VEC3: glUniform3iv(location, 1, ints); break;
      case GL_INT_VEC4: case GL_BOOL_VEC4: glUniform4iv(location, 1, ints); break;
      default: glUniform1iv(location, 1, ints); break;  // int, bool and the samplers
    }
    return;
  }
  switch (type) {
    case GL_FLOAT: glUniform1fv(location, 1, floats); break;
    case GL_FLOAT_VEC2: glUniform2fv(location, 1, floats); break;
    case GL_FLOAT_VEC3: glUniform3fv(location, 1, floats); break;
    case GL_FLOAT_VEC4: glUniform4fv(location, 1, floats); break;
    case GL_FLOAT_MAT2: glUniformMatrix2fv(location, 1, GL_FALSE, floats); break;
    case GL_FLOAT_MAT3: glUniformMatrix3fv(location, 1, GL_FALSE, floats); break;
    case GL_FLOAT_MAT4: glUniformMatrix4fv(location, 1, GL_FALSE, floats); break;
    default: break;
  }
}

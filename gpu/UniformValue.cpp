/*
 * Sorts GL uniform types into an integer family and a float family and makes both reading and
 * writing follow that split, so a value read into one array is set again from the same array. The
 * enumeration supplies the element names and types such a copy needs; the caller turns a name into
 * a location. Nothing is kept between calls.
 */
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
    // GL_FALSE because glGetUniformfv returns matrices column by column, the order these calls
    // expect, so a matrix read back goes in untransposed.
    case GL_FLOAT_MAT2: glUniformMatrix2fv(location, 1, GL_FALSE, floats); break;
    case GL_FLOAT_MAT3: glUniformMatrix3fv(location, 1, GL_FALSE, floats); break;
    case GL_FLOAT_MAT4: glUniformMatrix4fv(location, 1, GL_FALSE, floats); break;
    default: break;
  }
}

void forEachUniformElement(GLuint program,
                           const std::function<void(const char* active, const std::string& element, GLenum type)>& each) {
  GLint count = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  for (GLint k = 0; k < count; ++k) {
    char name[256];
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program, static_cast<GLuint>(k), sizeof name, nullptr, &size, &type, name);
    // An array reports its first element; each element is named by index.
    std::string base(name);
    // The length test comes first because size() - 3 is unsigned: for a name like "a" it would
    // wrap and compare() would throw.
    const bool array = base.size() > 3 && base.compare(base.size() - 3, 3, "[0]") == 0;
    if (array) base.resize(base.size() - 3);
    // "a[0]" with size 3 yields a[0], a[1] and a[2]; an array of one still yields a[0], and a size
    // above 1 gets indices even when the name came without "[0]".
    for (GLint e = 0; e < size; ++e)
      each(name, array || size > 1 ? base + "[" + std::to_string(e) + "]" : base, type);
  }
}

// One element of a uniform, of any type these shaders declare, read back
// from a program and set again on the program in use: what a rebuilt
// program takes over from the old one and what a state snapshot puts back.
// GL 2.0 reads and sets integers (int, bool, the samplers) and floats
// (float, vectors, matrices) through separate calls; a value is held as both
// arrays and only the one its type uses is read or written.
// It does not look up locations.
#pragma once

#include <GL/glew.h>

#include <functional>
#include <string>

// Enough for a mat4 and an ivec4.
const int UniformFloats = 16, UniformInts = 4;

// int, bool and sampler types: the ones glGetUniformiv and glUniform*iv take.
bool isIntegerUniform(GLenum type);

// Reads the value at `location` of `program` into `floats` or `ints`,
// whichever `type` uses; the other array is left as it was.
void readUniformValue(GLuint program, GLint location, GLenum type, GLfloat* floats, GLint* ints);

// Sets `location` of the program in use (GL 2.0 sets uniforms on that one
// only) from `floats` or `ints`. A float type these shaders do not use (the
// non-square matrices) is left alone rather than set through the wrong call.
void setUniformValue(GLint location, GLenum type, const GLfloat* floats, const GLint* ints);

// Calls `each` for every element of every active uniform of `program`: the
// name GL reports for the uniform ("a[0]" for an array), the element's own
// name ("a[2]", or the plain name of a single value) and the type. Built-in
// state (gl_ModelViewMatrix and the like) is among them; it has no location.
void forEachUniformElement(GLuint program,
                           const std::function<void(const char* active, const std::string& element, GLenum type)>& each);

// Small GLSL programs built by tests, registered in the shader library under a
// chosen id so that production code selecting that id draws with them.
// "Tangent" is bound to the fixed attribute index before linking, as every
// production program is. Compile or link failures fail the calling test.
#pragma once

#include <GL/glew.h>

// Builds and links; returns 0 (after ADD_FAILURE) if either stage fails.
GLuint buildTestProgram(const char* vertexSource, const char* fragmentSource);

// Builds a program and stores it under `id` in gShaders.
GLuint registerTestProgram(int id, const char* vertexSource, const char* fragmentSource);

// A uniform of the program of `id` read back from GL (NaN if absent).
float uniformValue(int id, const char* name);

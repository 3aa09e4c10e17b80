// The engine's numbers that the shaders need, as the "#define" lines the
// shader library puts in front of every source, so GLSL never types them a
// second time: the window and its letterbox rows, the post stage's target
// sizes, the vertex marks that tell a beam from a sprite, and the camera cuts
// at which the final pass tears the picture.
// It makes the text and hands it to the library; it loads no program.
#pragma once

#include <string>

// The lines, one "#define NAME VALUE" each. Numbers are GLSL floats ("768.0"):
// GLSL 1.10 converts no int to a float.
std::string shaderFactDefines();

// gShaders.defines = shaderFactDefines(). The start-up calls it before the
// first program is loaded; every program compiled afterwards sees the facts.
void defineShaderFacts();

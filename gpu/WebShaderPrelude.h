// The per-stage prelude that lets the one set of GLSL 1.10 sources compile
// as GLSL ES 3.00 in the web build: the #version line, precisions, the
// 1.10 storage words, texture2D/texture3D, and the fixed-function built-ins
// (gl_ModelViewMatrix, gl_Vertex, gl_FrontMaterial, gl_FragColor...) turned
// into uniforms, attributes and outputs of the names below, which the web
// build's GL shim feeds before every draw.
// It does not change a source's own text past its #version line, and the
// desktop build never calls it (it is a plain string function, so the
// desktop tests can compile its output with glslang).
#pragma once

#include <string>

enum class ShaderStage { Vertex, Fragment };

// `source` (expanded, includes and defines in) with its #version line (or,
// without one, its front) replaced by the prelude for `stage`, and any
// `#extension GL_EXT_gpu_shader4` line blanked (its texelFetch2D and
// textureSize2D are ES 3.00's texelFetch and textureSize). Line numbers after
// it are the caller's #line.
std::string withWebPrelude(const std::string& source, ShaderStage stage);

// The names the shim feeds. Attribute locations are bound by the shim.
namespace WebPreludeNames {
const char* const ModelViewMatrix = "shim_ModelViewMatrix";
const char* const ProjectionMatrix = "shim_ProjectionMatrix";
const char* const ModelViewProjectionMatrix = "shim_ModelViewProjectionMatrix";
const char* const NormalMatrix = "shim_NormalMatrix";
const char* const MaterialAmbient = "shim_FrontMaterial.ambient";
const char* const MaterialDiffuse = "shim_FrontMaterial.diffuse";
const char* const MaterialSpecular = "shim_FrontMaterial.specular";
const char* const MaterialEmission = "shim_FrontMaterial.emission";
const char* const MaterialShininess = "shim_FrontMaterial.shininess";
const char* const Vertex = "shim_Vertex";
const char* const Color = "shim_Color";
const char* const Normal = "shim_Normal";
const char* const MultiTexCoord0 = "shim_MultiTexCoord0";
}  // namespace WebPreludeNames

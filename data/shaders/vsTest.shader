#version 110
// Lit, textured solids (pulsing spheres, planet, tumbling cubes, houses):
// eye-space position, normal and tangent for per-pixel lighting.
// "Tangent" must stay an active attribute: the meshes look its location up
// and send it per vertex.
attribute vec3 Tangent;
varying vec3 eyePos;
varying vec3 eyeNormal;
varying vec3 eyeTangent;
varying vec2 texCoord;

void main() {
  eyePos = (gl_ModelViewMatrix * gl_Vertex).xyz;
  eyeNormal = gl_NormalMatrix * gl_Normal;
  eyeTangent = gl_NormalMatrix * Tangent;
  texCoord = gl_MultiTexCoord0.xy;
  gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}

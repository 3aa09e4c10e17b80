#version 110
// Depth pre-pass stand-in for the solid terrain: the same displacement as
// heightmap.vert (terrainHeight.glsl), and the eye depth that
// dofPrePass.frag turns into a blur amount.
#include "terrainHeight.glsl"

varying vec2 texCoord;
varying float eyeDepth;

void main() {
  vec4 p = gl_Vertex;
  p.y += terrainHeight(gl_MultiTexCoord0.xy);
  texCoord = gl_MultiTexCoord0.xy;
  eyeDepth = -(gl_ModelViewMatrix * p).z;
  gl_Position = gl_ModelViewProjectionMatrix * p;
}

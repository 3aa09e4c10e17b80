#version 110
// Vertex stage of the depth pre-pass and of the checker planes: transform,
// texture coordinate and the eye-space distance along the view axis, which
// both the blur amount and the checker's distance fade need.
varying vec2 texCoord;
varying float eyeDepth;

void main() {
  texCoord = gl_MultiTexCoord0.xy;
  eyeDepth = -(gl_ModelViewMatrix * gl_Vertex).z;
  gl_FrontColor = gl_Color;
  gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}

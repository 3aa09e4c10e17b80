#version 110
// Pass-through vertex stage shared by the sky spheres, the screen quads and
// every full-screen post pass: fixed-function transform, texture unit 0 and
// the vertex colour forwarded. Post quads rely on it doing nothing else.
varying vec2 texCoord;

void main() {
  texCoord = gl_MultiTexCoord0.xy;
  gl_FrontColor = gl_Color;
  gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}

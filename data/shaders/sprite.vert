#version 110
// Camera-facing sprites (particles, star sphere, beams): the quads are built
// on the CPU, so this only transforms and forwards texture and colour.
varying vec2 texCoord;

void main() {
  texCoord = gl_MultiTexCoord0.xy;
  gl_FrontColor = gl_Color;
  gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}

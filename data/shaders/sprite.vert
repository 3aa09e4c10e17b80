#version 110
// Camera-facing sprites (particles, star sphere, beams): the quads are built
// on the CPU; this transforms them, forwards texture and colour, and grows
// every quad by a fixed margin on screen. Motes, stars and snow are a pixel
// or two wide at their distance: left alone they fall between pixel centres
// and flicker or vanish, so each corner moves one pixel further out (a large
// sprite does not notice). The texture coordinate says which corner a vertex
// is; the CPU sends no sprite size, so the margin is added, not a minimum.
// Black sprites are the dark smoke (black would add nothing additively), and
// grow further so the smoke reads as soft puffs rather than pellets.
varying vec2 texCoord;

void main() {
  texCoord = gl_MultiTexCoord0.xy;
  gl_FrontColor = gl_Color;
  vec4 eye = gl_ModelViewMatrix * gl_Vertex;
  // Eye units per pixel at this depth, for the 768-row scene targets; works
  // for orthographic views too (w = 1).
  float w = max((gl_ProjectionMatrix * eye).w, 0.0);
  float unitsPerPixel = 2.0 * w / (gl_ProjectionMatrix[1][1] * 768.0);
  float smoke = 1.0 - step(0.004, max(gl_Color.r, max(gl_Color.g, gl_Color.b)));
  vec2 corner = gl_MultiTexCoord0.xy * 2.0 - 1.0;
  eye.xy += corner * (unitsPerPixel + smoke * 0.35);
  gl_Position = gl_ProjectionMatrix * eye;
}

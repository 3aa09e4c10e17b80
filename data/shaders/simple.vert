#version 110
// Pass-through vertex stage shared by the sky spheres, the screen quads and
// every full-screen post pass: fixed-function transform, texture unit 0 and
// the vertex colour forwarded, plus the eye distance. Post quads rely on it
// doing nothing else: their unit quad under an identity modelview is never
// further than 1.5 from the eye, which is how simple.frag tells a plain copy
// from a sky sphere hundreds of units away.
varying vec2 texCoord;
varying float eyeDist;

void main() {
  texCoord = gl_MultiTexCoord0.xy;
  gl_FrontColor = gl_Color;
  eyeDist = length((gl_ModelViewMatrix * gl_Vertex).xyz);
  gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}

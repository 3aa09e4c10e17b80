#version 110
// Text lines. "time" is the line's progress through its window, 0 to 1.
// Over the first tenth each glyph spirals in from a scattered, enlarged,
// spinning start to its place; over the last tenth it spirals out the other
// way. In between the vertices are left exactly where the font put them.
// Every glyph is its own quad whose modelview already carries the pen
// position, so the glyph's centre comes from the matrix, not from the vertex.
uniform float time;
varying vec2 texCoord;

void main() {
  float swirlIn = 1.0 - smoothstep(0.0, 0.1, time);
  float swirlOut = smoothstep(0.9, 1.0, time);
  float e = max(swirlIn, swirlOut);
  float turn = swirlIn > swirlOut ? 1.0 : -1.0;

  vec4 p = gl_ModelViewMatrix * gl_Vertex;
  vec2 centre = (gl_ModelViewMatrix * vec4(12.0, 12.0, 0.0, 1.0)).xy;
  vec2 local = p.xy - centre;

  // Each glyph gets its own phase from its place on the line.
  float phase = centre.x * 0.031 + centre.y * 0.017;
  float spin = turn * e * (4.0 + 2.0 * sin(phase * 7.0));
  float cs = cos(spin);
  float sn = sin(spin);
  local = vec2(cs * local.x - sn * local.y, sn * local.x + cs * local.y) * (1.0 + 1.5 * e);

  float orbit = phase + turn * e * 5.0;
  vec2 away = vec2(cos(orbit), sin(orbit)) * (e * e * 160.0);
  p.xy = centre + away + local;

  texCoord = gl_MultiTexCoord0.xy;
  gl_FrontColor = gl_Color;
  gl_Position = gl_ProjectionMatrix * p;
}

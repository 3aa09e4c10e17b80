#version 110
// Texture times the material's diffuse colour: the sky spheres, and the plain
// copy of the post chain (whose quads set the material to white).
// A sky (far away) gets a shoulder on its bright clouds: the pale dome filling
// the whole frame would otherwise sit at the bright pass's knee and glare.
// Above 0.5 the brightest channel rises at 0.45 of its slope and the others
// keep their ratio to it (the pale dome stays blue); the dim space sky is
// below and stays as it is, and the post copy (base far above 1, set per vertex by
// simple.vert with the material colour) is left exact.
// Alpha is always 1: the copy can run while the scene's blending is still on,
// and anything less would let the cleared target show through.
uniform sampler2D colorMap;
varying vec2 texCoord;
varying vec4 tint;

void main() {
  vec3 c = texture2D(colorMap, texCoord).rgb * tint.rgb;
  float peak = max(c.r, max(c.g, c.b));
  c *= min(1.0, (tint.a + 0.45 * peak) / max(peak, 0.001));
  gl_FragColor = vec4(c, 1.0);
}

#version 110
// Texture times the material's diffuse colour: the sky spheres, and the plain
// copy of the post chain (whose quads set the material to white).
// A sky (far away) gets a shoulder on its bright clouds: the pale dome filling
// the whole frame would otherwise sit at the bright pass's knee and glare.
// The dim space sky is below the shoulder and stays as it is; the post copy
// (eyeDist under 1.5) is left exact.
// Alpha is always 1: the copy can run while the scene's blending is still on,
// and anything less would let the cleared target show through.
uniform sampler2D colorMap;
varying vec2 texCoord;
varying float eyeDist;

void main() {
  vec3 c = texture2D(colorMap, texCoord).rgb * gl_FrontMaterial.diffuse.rgb;
  float peak = max(c.r, max(c.g, c.b));
  float sky = step(2.0, eyeDist);
  float shoulder = 0.5 + (peak - 0.5) * 0.45;
  c *= mix(1.0, shoulder / max(peak, 0.001), sky * step(0.5, peak));
  gl_FragColor = vec4(c, 1.0);
}

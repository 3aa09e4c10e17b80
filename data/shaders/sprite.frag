#version 110
// Sprite colour = colour map x vertex colour; coverage = luminance of the
// alpha map (24-bit images carry no alpha of their own). Most systems blend
// additively (SRC_ALPHA, ONE), the dark smoke with SRC_ALPHA,
// ONE_MINUS_SRC_ALPHA, so the colour is not premultiplied here.
// The rim mask forces coverage to zero at the quad's border: an alpha map
// whose edge is not black (the clouds used for the galaxies) must never show
// the square.
uniform sampler2D colorMap;
uniform sampler2D alphaMap;
varying vec2 texCoord;

void main() {
  float coverage = dot(texture2D(alphaMap, texCoord).rgb, vec3(0.299, 0.587, 0.114));
  vec2 edge = min(texCoord, 1.0 - texCoord);
  coverage *= smoothstep(0.0, 0.12, edge.x) * smoothstep(0.0, 0.12, edge.y);
  vec3 c = texture2D(colorMap, texCoord).rgb * gl_Color.rgb;
  // A hot core: the densest part of a glow runs past white into the bloom.
  c *= 1.0 + 0.6 * coverage * coverage;
  gl_FragColor = vec4(c, coverage);
}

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
  // Sprites near the viewer cover the screen many times over and, added up,
  // burn to a flat white; far ones are a few pixels and vanish. So the glow
  // follows the sprite's size on screen (the texture footprint per pixel):
  // big sprites are softened, small ones get a hot core that reaches the
  // bloom.
  float small = smoothstep(0.004, 0.05, fwidth(texCoord.x));
  c *= mix(0.5, 1.0, small) + small * coverage * coverage;
  gl_FragColor = vec4(c, coverage * mix(coverage, 1.0, small));
}

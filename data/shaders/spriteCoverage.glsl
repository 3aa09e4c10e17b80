// How much of a pixel a sprite or a beam covers: the luminance of its alpha
// map (24-bit images carry no alpha of their own), forced to zero at the
// quad's border, so that a map whose edge is not black (the clouds used for
// the galaxies) never shows the square. A beam's coordinates read its map's
// middle row (spriteGeometry.glsl), so its coverage is the map's profile
// across the shaft. The colour pass and the depth pre-pass read the same
// coverage: a soft glow claims the same pixels in both.
float spriteCoverage(sampler2D alphaMap, vec2 coverageCoord, vec2 rimCoord) {
  float coverage = dot(texture2D(alphaMap, coverageCoord).rgb, vec3(0.299, 0.587, 0.114));
  vec2 edge = min(rimCoord, 1.0 - rimCoord);
  coverage *= smoothstep(0.0, 0.12, edge.x) * smoothstep(0.0, 0.12, edge.y);
  return coverage;
}

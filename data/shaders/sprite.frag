#version 110
// Sprite colour = colour map x vertex colour; coverage = luminance of the
// alpha map (24-bit images carry no alpha of their own). Most systems blend
// additively (SRC_ALPHA, ONE), the dark smoke and the beams with SRC_ALPHA,
// ONE_MINUS_SRC_ALPHA, so the colour is not premultiplied here.
// Coverage, rim mask included, is spriteCoverage.glsl, which the depth
// pre-pass reads too.
// Sprites and beams share every instruction (llvmpipe runs both sides of a
// branch anyway); the beam flag only moves the knobs.
#include "spriteCoverage.glsl"

uniform sampler2D colorMap;
uniform sampler2D alphaMap;
varying vec2 texCoord;
varying vec2 coverageCoord;
varying vec2 rimCoord;
varying vec3 beamWeight;  // x: 1 on beams; y: a beam quad's share of the light; z: eye units per pixel (sprite.vert)

void main() {
  float beam = beamWeight.x;
  float coverage = spriteCoverage(alphaMap, coverageCoord, rimCoord);
  vec3 texel = texture2D(colorMap, texCoord).rgb;
  vec3 c = texel * gl_Color.rgb;
  // Sprites near the viewer cover the screen many times over and, added up,
  // burn to a flat white; far ones are a few pixels and vanish. So the glow
  // follows the sprite's size on screen (the texture footprint per pixel):
  // big sprites are softened, small ones get a hot core that reaches the
  // bloom. A beam is never softened: it is a shaft of light.
  float footprint = fwidth(texCoord.x);  // 1 / the sprite's width in pixels
  float small = max(smoothstep(0.004, 0.05, footprint), beam);
  // The beam's core is a pale blue rather than white: where a shaft passes
  // close it fills much of the picture, and white would glare in the bloom.
  c *= mix(mix(0.5, 1.0, small) + small * coverage * coverage, 0.75 + 0.45 * coverage * coverage, beam);
  float alpha = coverage * mix(coverage, 1.0, small);
  // A few pixels wide, the mipmapped maps are their averages: a dim smudge
  // (the hot-cored sprite map averages to a tenth). Such a sprite is drawn
  // as what it stands for, a bright point with a round falloff in the
  // vertex colour. Never a beam: its narrow side is no size.
  float tiny = smoothstep(0.05, 0.17, footprint) * (1.0 - beam);
  vec2 q = texCoord * 2.0 - 1.0;
  float point = clamp(1.0 - dot(q, q), 0.0, 1.0);
  c = mix(c, gl_Color.rgb, tiny);
  alpha = mix(alpha, point, tiny);
  // A shaft of light is translucent, and where it passes the viewer (from
  // some thirty pixels wide on) it thins out instead of walling off the
  // picture. Units per pixel are linear in eye space, so they interpolate
  // exactly.
  float nearFade = smoothstep(0.008, 0.035, beamWeight.z);
  alpha *= mix(1.0, 0.5 * beamWeight.y * nearFade, beam);
  // The smoke is black; give it the cloud map's texture in a dim, cool grey
  // and let the sky show through, so its puffs read as smoke against the
  // dark backdrop, not as one black hole.
  float smoke = 1.0 - step(0.004, max(gl_Color.r, max(gl_Color.g, gl_Color.b)));
  c += smoke * texel * vec3(0.16, 0.14, 0.19);
  gl_FragColor = vec4(c, alpha * mix(1.0, 0.65, smoke));
}

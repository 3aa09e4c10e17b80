#version 110
#extension GL_EXT_gpu_shader4 : enable
// Depth-of-field composite, drawn to the window: the sharp scene where the
// pre-pass says "in focus", the quarter-size blurred scene-plus-bloom where it
// says "blurred". The bloom must show in focus too, so the sharp side gets
// back the part of the blurred picture that is brighter than the scene,
// weighted towards bright light so ordinary edges do not haze over.
// Also the lens: a soft vignette and faint scan lines. Alpha is 1.
// The pre-pass picture is as large as the window this pass covers, so every
// fragment sits on one of its texel centres, where a bilinear fetch gives
// that texel at five times a plain fetch's cost on llvmpipe: it is fetched
// as the texel that holds the coordinate (GL_NEAREST's choice). Where the
// context has no integer fetch (a bare GL 2.0 one), the filter does it.
uniform sampler2D sharpScene;    // the scene as drawn
uniform sampler2D blurredScene;  // scene plus bloom, blurred at quarter size
uniform sampler2D sharpnessMap;  // the depth pre-pass: 1 in focus, 0 fully blurred
varying vec2 texCoord;
varying vec2 softTap0, softTap1;  // from dof.vert

void main() {
  vec3 sharp = texture2D(sharpScene, texCoord).rgb;
  // The blurred picture is 256 x 192: one bilinear tap magnifies it with
  // visible creases every 4 pixels. Two taps two window pixels apart along the
  // diagonal straddle both the row and the column creases and round them
  // off; each linear fetch costs as much as the rest of this pass, so two.
  vec3 soft = (texture2D(blurredScene, softTap0).rgb + texture2D(blurredScene, softTap1).rgb) * 0.5;
#ifdef GL_EXT_gpu_shader4
  ivec2 texel = ivec2(texCoord * vec2(textureSize2D(sharpnessMap, 0)));
  float blur = 1.0 - texelFetch2D(sharpnessMap, texel, 0).r;
#else
  float blur = 1.0 - texture2D(sharpnessMap, texCoord).r;
#endif
  float softPeak = max(soft.r, max(soft.g, soft.b));
  // A point of light far brighter than its blurred surroundings (a star, a
  // mote, a spark) is spread to nothing by the small blur, where a lens would
  // make it a disc; it keeps most of its sharp self instead.
  float point = smoothstep(0.25, 0.7, max(sharp.r, max(sharp.g, sharp.b)) - softPeak);
  blur *= 1.0 - 0.7 * point;
  vec3 glow = max(soft - sharp, 0.0) * smoothstep(0.35, 0.9, softPeak);
  vec3 c = mix(sharp + glow, soft, blur);
  vec2 v = texCoord - 0.5;
  c *= 1.0 - 0.45 * dot(v, v);
  c *= 0.96 + 0.04 * step(0.5, fract(gl_FragCoord.y * 0.5));
  gl_FragColor = vec4(c, 1.0);
}

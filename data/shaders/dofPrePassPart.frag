#version 110
// Depth pre-pass for sprites: the same sharpness as dofPrePass.frag, laid
// over what is behind with the sprite's coverage as alpha (the particle
// nodes blend SRC_ALPHA, ONE_MINUS_SRC_ALPHA in this pass), so a soft glow
// only claims the pixels it really covers.
uniform sampler2D alphaMap;
uniform float focus;
varying vec2 texCoord;
varying float eyeDepth;

void main() {
  float coverage = dot(texture2D(alphaMap, texCoord).rgb, vec3(0.299, 0.587, 0.114));
  vec2 edge = min(texCoord, 1.0 - texCoord);
  coverage *= smoothstep(0.0, 0.12, edge.x) * smoothstep(0.0, 0.12, edge.y);
  float d = max(eyeDepth, 0.01);
  float blur = clamp((abs(d - focus) / d - 0.12) * 1.3, 0.0, 1.0);
  gl_FragColor = vec4(vec3(1.0 - blur), coverage);
}

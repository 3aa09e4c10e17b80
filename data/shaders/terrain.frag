#version 110
// Waving parallax walls: a wave of frequency waveFreq (per unit along the
// corridor) and amplitude waveAmp rolls down the walls with time, warping the
// texture and tilting the lighting normal with its slope; the height map
// shifts the texture against the view (parallax) and the normal map's
// colours bump the surface. Distance fades to the dusk of the space backdrop.
// The height map is clamped at its edges, so it is read mirrored to tile.
uniform sampler2D colorMap;
uniform sampler2D normalMap;
uniform sampler2D heightMap;
uniform float time;
uniform float waveFreq;
uniform float waveAmp;
uniform vec4 lightColor;
varying vec2 texCoord;
varying vec3 viewDir;
varying vec3 lightDir;
varying float along;
varying float eyeDist;

void main() {
  float phase = along * waveFreq - time * 2.0;
  vec2 uv = texCoord + vec2(0.0, sin(phase) * waveAmp / 16.0);

  vec3 v = normalize(viewDir);
  float h = texture2D(heightMap, abs(fract(uv * 0.5) * 2.0 - 1.0)).r;
  uv += v.xy / max(v.z, 0.35) * (h - 0.5) * 0.08;

  vec3 albedo = texture2D(colorMap, uv).rgb * gl_FrontMaterial.diffuse.rgb;
  vec3 bump = texture2D(normalMap, uv * 1.7).rgb * 2.0 - 1.0;
  vec3 n = normalize(vec3(bump.xy * 0.7 + vec2(0.0, -cos(phase) * waveAmp * waveFreq * 2.0), 1.0));

  vec3 l = normalize(lightDir);
  float diffuse = max(dot(n, l), 0.0);
  float specular = diffuse > 0.0 ? pow(max(dot(reflect(-l, n), v), 0.0), gl_FrontMaterial.shininess) : 0.0;

  vec3 c = albedo * (gl_FrontMaterial.ambient.rgb * 0.55 + lightColor.rgb * diffuse * 0.9);
  c += lightColor.rgb * specular * 0.5 * h;
  c *= 0.75 + 0.5 * h;
  float fog = smoothstep(60.0, 190.0, eyeDist);
  c = mix(c, vec3(0.16, 0.08, 0.15), fog);
  gl_FragColor = vec4(c, 1.0);
}

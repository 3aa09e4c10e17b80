#version 110
// Solid terrain: grass on the gentle slopes, rock on the steep ones and the
// heights, water in the valley below the rising river level, and snow that
// creeps down from the peaks and settles on flat ground as winterness grows.
// Detail comes from the cloud map (colorMap) and the 3D noise; a fixed sun
// lights it (the light table's light sits near the viewer, far too low for a
// landscape 50 units below), and distance fades into the pale sky.
uniform sampler2D colorMap;
uniform sampler3D noiseMap;
uniform float time;
uniform float riverness;
uniform float winterness;
varying vec2 texCoord;
varying vec3 terrainPos;
varying vec3 terrainNormal;
varying float height;
varying float eyeDist;

void main() {
  vec3 n = normalize(terrainNormal);
  float detail = texture2D(colorMap, texCoord * 9.0).r;
  vec4 noise = texture3D(noiseMap, vec3(terrainPos.xz * 0.006, 0.5));
  float variation = noise.r * 2.0 + noise.g * 2.0 - 0.75;  // about -0.5 .. 0.5

  float steep = smoothstep(0.55, 0.8, 1.0 - n.y);
  vec3 grass = mix(vec3(0.16, 0.3, 0.09), vec3(0.36, 0.42, 0.16), 0.5 + variation);
  grass *= gl_FrontMaterial.diffuse.rgb * 1.6;
  vec3 rock = mix(vec3(0.36, 0.33, 0.3), vec3(0.5, 0.46, 0.4), detail);
  vec3 ground = mix(grass, rock, max(steep, smoothstep(0.55, 0.8, height + variation * 0.2)));
  ground *= 0.65 + 0.55 * detail;

  float snowLine = mix(1.1, -0.05, winterness);
  float snow = smoothstep(snowLine, snowLine + 0.1, height + variation * 0.25) * smoothstep(0.25, 0.6, n.y);
  snow = max(snow, winterness * winterness * smoothstep(0.7, 0.95, n.y) * 0.8);
  // Snow a little below white and still shaded by the sun, so the relief
  // reads and the bright pass does not turn a snowfield into glare.
  ground = mix(ground, vec3(0.74, 0.78, 0.86), snow);

  vec3 sun = normalize(vec3(0.5, 0.75, 0.35));
  float light = max(dot(n, sun), 0.0);
  vec3 c = ground * (0.3 + 0.8 * light);

  float level = riverness * 0.2 - 0.03;
  // The map falls to black at its rim; water only in the valley, not there.
  vec2 rim = min(texCoord, 1.0 - texCoord);
  float water = smoothstep(level + 0.012, level, height) * smoothstep(0.04, 0.1, min(rim.x, rim.y));
  vec3 ripple = texture3D(noiseMap, vec3(terrainPos.xz * 0.03, time * 0.05)).rgb;
  vec3 waterColor = mix(vec3(0.1, 0.22, 0.35), vec3(0.55, 0.7, 0.85), ripple.r * 1.6 + ripple.g * 0.8);
  // Winter freezes the river over.
  waterColor = mix(waterColor, vec3(0.55, 0.64, 0.74), winterness * 0.7);
  c = mix(c, waterColor, water);

  float fog = smoothstep(120.0, 420.0, eyeDist);
  c = mix(c, vec3(0.72, 0.75, 0.84), fog);
  gl_FragColor = vec4(c, 1.0);
}

// Probe programs for the geometry tests: a vertex shader that routes one
// vertex input into the colour that feedback captures (encoded as v*0.5+0.5
// because colours clamp to [0, 1]) and passes texture unit 0 through.
#pragma once

// Ids under which the probes are registered in the shader library.
const int NormalProbe = 41;
const int TangentProbe = 42;

// Registers both probes (again) in gShaders.
void registerProbes();

// Decodes a captured colour channel back to the vector component.
inline float decode(float channel) { return channel * 2.0f - 1.0f; }

// Classic gradient noise (permutation table, random unit gradients, s-curve
// interpolation) and the 64x64x64 RGBA volume built from it once at start-up:
// one octave per channel, red lowest, each octave one whole period across the
// texture so it tiles without seams.
// It does not seed rand(): the tables draw from whatever sequence is running
// (the entry point seeds it with 1337), so call order matters.
#pragma once

// The noise state is one global set, rebuilt lazily after a frequency change.
extern int noiseSize;   // lattice size B, a power of two up to 256
extern int noiseMask;   // B - 1
extern bool noiseStale; // tables must be rebuilt before the next evaluation
extern int permutation[514];
extern double gradients1[514];
extern double gradients2[514][2];
extern double gradients3[514][3];

void setNoiseFrequency(int frequency);

// Refills the tables for noiseSize from rand(); gradientNoise calls it when
// noiseStale is set.
void buildNoiseTables();

// Noise at point (three doubles), about in [-1, 1]; 0 on lattice points.
double gradientNoise(const double point[3]);

// Fills the 64^3 RGBA8 texel block (z slowest, x fastest) the texture is made
// from; texels must hold 1,048,576 bytes.
void computeNoiseTexels(unsigned char* texels);

// Builds the GL_TEXTURE_3D noise volume and returns its name. Leaves texture
// unit 6 active with the volume bound to it.
unsigned createNoiseTexture();

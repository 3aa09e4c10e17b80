// The one table of GL textures, by small integer slot, and the texture-set
// binders that put slots on fixed units and tell the current program which
// unit each sampler reads ("colorMap" 0, "alphaMap"/"normalMap" 1,
// "noiseMap"/"heightMap" 2; the depth-of-field composite's "sharpScene" 0,
// "blurredScene" 1, "sharpnessMap" 2).
// It does not load image files (gpu/ImageLoader does), check surfaces, or
// delete textures: every texture lives until the process ends.
#pragma once

#include <map>

#include "gpu/ResourceIds.h"

struct SDL_Surface;

class TextureTable {
 public:
  std::map<int, unsigned> textures;

  // The GL texture of slot; an empty slot is added as 0 (GL's default).
  unsigned texture(int slot);

  // A mipmapped 2D texture from a 24-bit BGR surface as SDL's BMP loader
  // gives it (rows top-down, each padded to 4 bytes); the top row becomes
  // t = 0. wrapMode is GL_REPEAT or GL_CLAMP_TO_EDGE. The texture stays
  // bound on the active unit; the surface is neither kept nor freed.
  void uploadTexture(int slot, SDL_Surface* surface, float wrapMode);

  void registerTexture(int slot, unsigned glName);
};

extern TextureTable gTextures;

// The binders act on the program selected last (gShaders.currentProgram), so
// call useProgram first. Each leaves a fixed unit active, which later code
// relies on: bindTexture 0, bindTexturePair 1, the other two 2.
void bindTexture(int slot);
void bindTexturePair(int colorSlot, int alphaSlot);
void bindTexturePairWithNoise(int colorSlot, int alphaSlot);
void bindBumpTextures(int colorSlot, int normalSlot, int heightSlot);
// The depth-of-field composite's three pictures, on the bump set's units.
void bindDepthOfFieldTextures(int sharpSlot, int blurredSlot, int sharpnessSlot);

// Texture 0 on the 2D target of units 2, 1, 0, GL_TEXTURE_2D disabled on the
// unit active on entry, unit 0 left active. The 3D noise on unit 2 stays.
void unbindTextures();

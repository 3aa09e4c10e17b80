#include "gpu/TextureTable.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <SDL/SDL.h>

#include "gpu/ShaderLibrary.h"

// A static object: constructed before main, before any context, no GL work.
TextureTable gTextures;

namespace {
bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }
}  // namespace

unsigned TextureTable::texture(int slot) { return textures[slot]; }

void TextureTable::uploadTexture(int slot, SDL_Surface* surface, float wrapMode) {
  glEnable(GL_TEXTURE_2D);
  // SDL pads every 24-bit row to 4 bytes; alignment 1 would shear images
  // whose width is not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode);
  // SDL's first row is the image's top row; it becomes t = 0, so content
  // that wants the top at the top of a quad maps t = 0 there.
  if (isPowerOfTwo(surface->w) && isPowerOfTwo(surface->h)) {
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, surface->w, surface->h, GL_BGR_EXT, GL_UNSIGNED_BYTE, surface->pixels);
  } else {
    // GLU rescales other sizes to a power of two and, measured with Mesa's
    // GLU, leaves the last row black when it stretches the width. GL 2.0
    // takes any size, so the image goes in as it is and GL builds the chain.
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, surface->w, surface->h, 0, GL_BGR_EXT, GL_UNSIGNED_BYTE, surface->pixels);
  }
  textures[slot] = name;
}

void TextureTable::registerTexture(int slot, unsigned glName) { textures[slot] = glName; }

namespace {

void bindOn(GLenum unit, int slot) {
  glActiveTexture(unit);
  glBindTexture(GL_TEXTURE_2D, gTextures.texture(slot));
}

void clearUnit(GLenum unit) {
  glActiveTexture(unit);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void sampler(const char* name, int unit) { gShaders.setProgramUniform1i(gShaders.currentProgram, name, unit); }

}  // namespace

// Each binder enables GL_TEXTURE_2D on whatever unit is active when it is
// called (not necessarily unit 0): fixed-function draws after it rely on that.

void bindTexture(int slot) {
  glEnable(GL_TEXTURE_2D);
  // A pair or bump set drawn before must not leak into a one-texture draw.
  clearUnit(GL_TEXTURE1);
  clearUnit(GL_TEXTURE2);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, gTextures.texture(slot));
  sampler("colorMap", 0);
}

void bindTexturePair(int colorSlot, int alphaSlot) {
  glEnable(GL_TEXTURE_2D);
  clearUnit(GL_TEXTURE2);
  bindOn(GL_TEXTURE0, colorSlot);
  bindOn(GL_TEXTURE1, alphaSlot);
  sampler("colorMap", 0);
  sampler("alphaMap", 1);
}

void bindTexturePairWithNoise(int colorSlot, int alphaSlot) {
  glEnable(GL_TEXTURE_2D);
  clearUnit(GL_TEXTURE2);
  bindOn(GL_TEXTURE0, colorSlot);
  bindOn(GL_TEXTURE1, alphaSlot);
  glActiveTexture(GL_TEXTURE2);
  glEnable(GL_TEXTURE_3D);
  glBindTexture(GL_TEXTURE_3D, gTextures.texture(NoiseTextureSlot));
  sampler("colorMap", 0);
  sampler("alphaMap", 1);
  sampler("noiseMap", 2);
}

namespace {

// Three slots on units 0, 1 and 2, the samplers named told their units.
void bindThree(const int (&slots)[3], const char* const (&names)[3]) {
  glEnable(GL_TEXTURE_2D);
  for (int unit = 0; unit < 3; ++unit) bindOn(GL_TEXTURE0 + static_cast<GLenum>(unit), slots[unit]);
  for (int unit = 0; unit < 3; ++unit) sampler(names[unit], unit);
}

}  // namespace

void bindBumpTextures(int colorSlot, int normalSlot, int heightSlot) {
  bindThree({colorSlot, normalSlot, heightSlot}, {"colorMap", "normalMap", "heightMap"});
}

void bindDepthOfFieldTextures(int sharpSlot, int blurredSlot, int sharpnessSlot) {
  bindThree({sharpSlot, blurredSlot, sharpnessSlot}, {"sharpScene", "blurredScene", "sharpnessMap"});
}

void unbindTextures() {
  glDisable(GL_TEXTURE_2D);
  clearUnit(GL_TEXTURE2);
  clearUnit(GL_TEXTURE1);
  clearUnit(GL_TEXTURE0);
  // The noise volume stays bound and enabled on unit 2's 3D target.
}

/*
 * Reads files for the data tests: one function turns a BMP into tightly packed RGB through an SDL
 * surface, the other returns a file's raw bytes for exact comparison. Failure is reported in the
 * result: `loaded` stays false with SDL's message in `error`, or the byte string is empty.
 */
#include "tests/data/BmpImage.h"

#include <SDL/SDL.h>

#include <fstream>
#include <sstream>

BmpImage loadBmp(const std::string& path) {
  BmpImage img;
  // The 1 makes SDL close the stream itself.
  SDL_Surface* s = SDL_LoadBMP_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
  if (!s) {
    img.error = SDL_GetError();
    return img;
  }
  img.loaded = true;
  img.width = s->w;
  img.height = s->h;
  img.bitsPerPixel = s->format->BitsPerPixel;
  img.rgb.resize(static_cast<size_t>(s->w) * s->h * 3);
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      // Rows are stepped by pitch, since a surface may pad them; the output has no padding.
      const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
      Uint32 v = 0;
      for (int k = 0; k < s->format->BytesPerPixel; ++k) v |= static_cast<Uint32>(p[k]) << (8 * k);
      Uint8 r, g, b;
      SDL_GetRGB(v, s->format, &r, &g, &b);
      size_t i = (static_cast<size_t>(y) * s->w + x) * 3;
      img.rgb[i] = r;
      img.rgb[i + 1] = g;
      img.rgb[i + 2] = b;
    }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return img;
}

// A missing file and an empty one both give an empty string.
std::string readFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

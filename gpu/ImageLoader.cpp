#include "gpu/ImageLoader.h"

#include <GL/glew.h>
#include <SDL/SDL.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/DataFile.h"
#include "gpu/TextureTable.h"

namespace {

// SDL 1.2's decoder trusts parts of the header: bit depths of 256 and more
// give surfaces with pitch 0, a height of INT_MIN is negated, and a truncated
// header leaves fields unread. So the header is checked here first, against
// the real file size.
const int FileHeaderSize = 14;
const int MinimumFileSize = 54;  // file header + the 40-byte info header

uint32_t readU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
uint16_t readU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

bool fail(std::string* error, const std::string& reason) {
  *error = reason;
  return false;
}

struct BmpHeader {
  int width = 0;
  int height = 0;  // absolute value; rows are bottom-up unless topDown
  int bitsPerPixel = 0;
  std::vector<SDL_Color> palette;  // only where SDL would read the wrong one
};

// fileSize comes from fstat: SDL 1.2 seeks with int offsets, so its own
// end-of-file position wraps for files of 2 GiB and more.
bool checkHeader(SDL_RWops* rw, int64_t fileSize, int maxSize, BmpHeader* header, std::string* error) {
  if (fileSize < MinimumFileSize)
    return fail(error, "file too short for a BMP header (" + std::to_string(fileSize) + " bytes)");

  uint8_t h[MinimumFileSize];
  if (SDL_RWread(rw, h, 1, MinimumFileSize) != MinimumFileSize) return fail(error, "cannot read the BMP header");
  if (h[0] != 'B' || h[1] != 'M') return fail(error, "not a BMP file (no \"BM\" signature)");

  const uint32_t dataOffset = readU32(h + 10);
  const uint32_t infoSize = readU32(h + 14);
  const int32_t width = static_cast<int32_t>(readU32(h + 18));
  const int32_t height = static_cast<int32_t>(readU32(h + 22));
  const uint16_t planes = readU16(h + 26);
  const uint16_t bits = readU16(h + 28);
  const uint32_t compression = readU32(h + 30);
  const uint32_t colorsUsed = readU32(h + 46);

  if (infoSize != 40 && infoSize != 108 && infoSize != 124)
    return fail(error, "unsupported BMP info header size " + std::to_string(infoSize));
  if (planes != 1) return fail(error, "BMP plane count " + std::to_string(planes) + " is not 1");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return fail(error, "unsupported bit depth " + std::to_string(bits));
  // Bit fields only describe 16- and 32-bit pixels; RLE is not decoded.
  const bool bitFields = compression == 3 && (bits == 16 || bits == 32);
  if (compression != 0 && !bitFields)
    return fail(error, "compressed BMP (method " + std::to_string(compression) + ") not supported");
  if (height == INT_MIN) return fail(error, "invalid height");
  const int64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
  if (width < 1 || width > maxSize || rows < 1 || rows > maxSize)
    return fail(error, "size " + std::to_string(width) + "x" + std::to_string(rows) + " outside 1 to " +
                           std::to_string(maxSize));

  // Everything SDL reads must lie inside the file: the masks or the palette
  // after the info header, and every pixel row (64-bit: no overflow).
  const int64_t infoEnd = static_cast<int64_t>(FileHeaderSize) + infoSize;
  int64_t tableEnd = infoEnd;
  if (bitFields && infoSize == 40) tableEnd += 12;
  int64_t colors = 0;
  if (bits <= 8) {
    const int64_t maxColors = int64_t(1) << bits;
    if (colorsUsed > maxColors) return fail(error, "palette of " + std::to_string(colorsUsed) + " colours too big");
    colors = colorsUsed ? colorsUsed : maxColors;
    tableEnd += colors * 4;
  }
  const int64_t rowBytes = (static_cast<int64_t>(width) * bits + 31) / 32 * 4;
  const int64_t dataEnd = static_cast<int64_t>(dataOffset) + rowBytes * rows;
  const std::string ofSize = " of " + std::to_string(fileSize) + ")";
  if (infoEnd > fileSize)
    return fail(error, "truncated file (the " + std::to_string(infoSize) + "-byte info header ends at byte " +
                           std::to_string(infoEnd) + ofSize);
  if (tableEnd > fileSize)
    return fail(error, std::string("truncated file (the ") + (bits <= 8 ? "palette" : "colour masks") +
                           " ends at byte " + std::to_string(tableEnd) + ofSize);
  if (dataOffset < tableEnd)
    return fail(error, "pixel data offset " + std::to_string(dataOffset) + " points into the header" +
                           (bits <= 8 ? " or palette" : "") + ", which end" + (bits <= 8 ? "" : "s") + " at byte " +
                           std::to_string(tableEnd));
  if (dataEnd > fileSize)
    return fail(error, "truncated file (pixel data ends at byte " + std::to_string(dataEnd) + ofSize);

  // SDL 1.2 reads the palette straight after the first 40 bytes of the info
  // header, whatever its size: with a 108- or 124-byte header it takes the
  // colour space fields for colours. The real palette is kept here and put
  // back over SDL's after decoding.
  if (colors > 0 && infoSize != 40) {
    uint8_t table[256 * 4];
    if (SDL_RWseek(rw, static_cast<int>(infoEnd), RW_SEEK_SET) != infoEnd ||
        SDL_RWread(rw, table, 4, static_cast<int>(colors)) != colors)
      return fail(error, "cannot read the palette");
    header->palette.resize(static_cast<size_t>(colors));
    for (size_t i = 0; i < header->palette.size(); ++i) {
      SDL_Color& c = header->palette[i];
      c.b = table[4 * i];
      c.g = table[4 * i + 1];
      c.r = table[4 * i + 2];
      c.unused = 0;
    }
  }

  if (SDL_RWseek(rw, 0, RW_SEEK_SET) != 0) return fail(error, "cannot seek in the file");
  header->width = width;
  header->height = static_cast<int>(rows);
  header->bitsPerPixel = bits;
  return true;
}

bool isBgr24(const SDL_PixelFormat* f) {
  return f->BitsPerPixel == 24 && f->Rmask == 0x00FF0000 && f->Gmask == 0x0000FF00 && f->Bmask == 0x000000FF;
}

int paddedPitch24(int width) { return (width * 3 + 3) & ~3; }

}  // namespace

SDL_Surface* loadBmp24(const char* path, int maxSize, std::string* error) {
  // Not SDL_RWFromFile: its fopen would wait for ever on a FIFO.
  DataFile file(path);
  if (!file.ok()) {
    *error = file.whyNot();
    return nullptr;
  }
  const int64_t fileSize = file.size();
  FILE* stream = file.releaseAsStream();
  SDL_RWops* rw = stream ? SDL_RWFromFP(stream, 1) : nullptr;
  if (!rw) {
    if (stream) fclose(stream);
    *error = stream ? SDL_GetError() : file.whyNot();
    return nullptr;
  }
  BmpHeader header;
  if (!checkHeader(rw, fileSize, maxSize, &header, error)) {
    SDL_RWclose(rw);
    return nullptr;
  }
  SDL_Surface* surface = SDL_LoadBMP_RW(rw, 1);  // closes rw and the stream
  if (!surface) {
    *error = SDL_GetError();
    return nullptr;
  }
  // SDL widens 1- and 4-bit images to 8 bits a pixel.
  // sdl12-compat reports 16-bit x1r5g5b5 pixels as 15 bits.
  const int decodedBits = header.bitsPerPixel < 8 ? 8 : header.bitsPerPixel;
  const SDL_PixelFormat* format = surface->format;
  const bool bitsMatch = format->BitsPerPixel == decodedBits ||
                         (decodedBits == 16 && format->BitsPerPixel == 15 && format->BytesPerPixel == 2);
  if (surface->w != header.width || surface->h != header.height || !bitsMatch ||
      !surface->pixels || surface->pitch < surface->w * format->BytesPerPixel) {
    SDL_FreeSurface(surface);
    *error = "decoded image does not match its header";
    return nullptr;
  }
  if (!header.palette.empty()) {
    SDL_Palette* palette = format->palette;
    if (!palette || palette->ncolors != static_cast<int>(header.palette.size())) {
      SDL_FreeSurface(surface);
      *error = "decoded palette does not match its header";
      return nullptr;
    }
    for (int i = 0; i < palette->ncolors; ++i) palette->colors[i] = header.palette[static_cast<size_t>(i)];
  }
  if (isBgr24(format) && surface->pitch == paddedPitch24(surface->w)) return surface;

  SDL_PixelFormat bgr = {};
  bgr.BitsPerPixel = 24;
  bgr.BytesPerPixel = 3;
  bgr.Rmask = 0x00FF0000;
  bgr.Gmask = 0x0000FF00;
  bgr.Bmask = 0x000000FF;
  bgr.Rshift = 16;
  bgr.Gshift = 8;
  bgr.Bshift = 0;
  bgr.alpha = 255;
  SDL_Surface* converted = SDL_ConvertSurface(surface, &bgr, SDL_SWSURFACE);
  SDL_FreeSurface(surface);
  if (!converted || !isBgr24(converted->format) || converted->w != header.width ||
      converted->h != header.height || converted->pitch != paddedPitch24(converted->w)) {
    if (converted) SDL_FreeSurface(converted);
    *error = "cannot convert the image to 24-bit BGR";
    return nullptr;
  }
  return converted;
}

void loadTextureImage(int slot, const char* path, float wrapMode) {
  GLint glMax = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &glMax);
  const int maxSize = glMax > 0 && glMax < MaxImageSize ? glMax : MaxImageSize;
  std::string error;
  SDL_Surface* surface = loadBmp24(path, maxSize, &error);
  if (!surface) {
    fprintf(stderr, "Couldn't load image %s: %s\n", path, error.c_str());
    exit(1);
  }
  gTextures.uploadTexture(slot, surface, wrapMode);
  SDL_FreeSurface(surface);
}

// The image loader of the web build: the page's file system holds the BMP
// files the desktop reads, but emscripten's SDL decodes images only through
// the browser, asynchronously. So the file is read into memory and its
// pixels taken from there: 24-bit uncompressed BMPs, the only kind the
// production ships (the generators write them). The header is checked
// against the file's size before a pixel is read, and anything else is
// refused with the desktop's one line, "Couldn't load image <path>: <why>".
#include <GL/glew.h>
#include <SDL/SDL.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gpu/ImageLoader.h"
#include "gpu/TextureTable.h"
#include "base/DataFile.h"

namespace {

uint32_t u32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

bool readAll(const char* path, std::vector<uint8_t>* bytes, std::string* error) {
  DataFile file(path);
  if (!file.ok()) {
    *error = file.whyNot();
    return false;
  }
  bytes->resize(static_cast<size_t>(file.size()));
  size_t done = 0;
  while (done < bytes->size()) {
    const ssize_t n = read(file.fd(), bytes->data() + done, bytes->size() - done);
    if (n <= 0) {
      *error = "read error";
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Rows top first, each padded to 4 bytes, as SDL hands a 24-bit surface over.
bool decode(const std::vector<uint8_t>& b, int maxSize, int* width, int* height, std::vector<uint8_t>* rows,
            std::string* error) {
  if (b.size() < 54) {
    *error = "file too short for a BMP header (" + std::to_string(b.size()) + " bytes)";
    return false;
  }
  if (b[0] != 'B' || b[1] != 'M') {
    *error = "not a BMP file (no \"BM\" signature)";
    return false;
  }
  const uint32_t offset = u32(&b[10]);
  const int32_t w = static_cast<int32_t>(u32(&b[18]));
  const int32_t h = static_cast<int32_t>(u32(&b[22]));
  const uint16_t bits = u16(&b[28]);
  const uint32_t compression = u32(&b[30]);
  if (bits != 24 || compression != 0) {
    *error = "the web build reads uncompressed 24-bit BMPs only (this one has " + std::to_string(bits) + " bits)";
    return false;
  }
  const int64_t absHeight = h < 0 ? -static_cast<int64_t>(h) : h;
  if (w <= 0 || absHeight == 0 || w > maxSize || absHeight > maxSize) {
    *error = "image size " + std::to_string(w) + "x" + std::to_string(absHeight) + " out of range";
    return false;
  }
  const size_t pitch = (static_cast<size_t>(w) * 3 + 3) & ~size_t(3);
  if (offset > b.size() || pitch * static_cast<size_t>(absHeight) > b.size() - offset) {
    *error = "pixel data runs past the end of the file";
    return false;
  }
  rows->resize(pitch * static_cast<size_t>(absHeight));
  for (int64_t y = 0; y < absHeight; ++y) {
    const int64_t from = h < 0 ? y : absHeight - 1 - y;  // bottom-up unless the height is negative
    std::memcpy(rows->data() + static_cast<size_t>(y) * pitch, &b[offset + static_cast<size_t>(from) * pitch], pitch);
  }
  *width = w;
  *height = static_cast<int>(absHeight);
  return true;
}

}  // namespace

void loadTextureImage(int slot, const char* path, float wrapMode) {
  GLint glMax = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &glMax);
  const int maxSize = glMax > 0 && glMax < MaxImageSize ? glMax : MaxImageSize;
  std::vector<uint8_t> bytes, rows;
  std::string error;
  int width = 0, height = 0;
  if (!readAll(path, &bytes, &error) || !decode(bytes, maxSize, &width, &height, &rows, &error)) {
    fprintf(stderr, "Couldn't load image %s: %s\n", path, error.c_str());
    exit(1);
  }
  // Only what uploadTexture reads: the size, the pitch and the pixels.
  SDL_Surface surface;
  std::memset(&surface, 0, sizeof surface);
  surface.w = width;
  surface.h = height;
  surface.pitch = static_cast<int>((static_cast<size_t>(width) * 3 + 3) & ~size_t(3));
  surface.pixels = rows.data();
  gTextures.uploadTexture(slot, &surface, wrapMode);
}

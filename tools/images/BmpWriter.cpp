/*
 * Builds the complete BMP in memory, headers first and pixel rows after, then writes it with a
 * single call. The put helpers append integers low byte first whatever the host's byte order.
 * Sizes are checked before the file is opened, so a mismatched pixel block leaves an existing file
 * untouched.
 */
#include "tools/images/BmpWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(v & 0xff);
  out.push_back((v >> 8) & 0xff);
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

}  // namespace

bool writeBmp24(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
                std::string& error) {
  // The exact size match keeps the row indexing below inside rgb.
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height * 3) {
    error = "cannot write " + path + ": pixel block does not match " + std::to_string(width) + "x" +
            std::to_string(height);
    return false;
  }
  // Each stored row is padded to a multiple of 4 bytes; readers rely on it.
  const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  const uint32_t pixelBytes = rowBytes * static_cast<uint32_t>(height);
  const uint32_t headerBytes = 14 + 40;

  std::vector<uint8_t> out;
  out.reserve(headerBytes + pixelBytes);
  out.push_back('B');
  out.push_back('M');
  put32(out, headerBytes + pixelBytes);
  put32(out, 0);  // reserved
  // Pixels start at byte 54, straight after both headers, since there is no palette.
  put32(out, headerBytes);
  put32(out, 40);  // BITMAPINFOHEADER
  put32(out, static_cast<uint32_t>(width));
  put32(out, static_cast<uint32_t>(height));  // positive: bottom row stored first
  put16(out, 1);                              // planes
  put16(out, 24);
  put32(out, 0);  // BI_RGB, uncompressed
  put32(out, pixelBytes);
  put32(out, 2835);  // 72 dpi, fixed so the bytes never vary
  put32(out, 2835);
  put32(out, 0);
  put32(out, 0);

  for (int y = height - 1; y >= 0; --y) {
    const uint8_t* row = &rgb[static_cast<size_t>(y) * width * 3];
    for (int x = 0; x < width; ++x) {
      // BMP stores blue first, the reverse of the input.
      out.push_back(row[x * 3 + 2]);
      out.push_back(row[x * 3 + 1]);
      out.push_back(row[x * 3 + 0]);
    }
    // At width 5 the pixels take 15 bytes and rowBytes is 16, so one zero is added; widths
    // divisible by 4 add none.
    for (uint32_t pad = static_cast<uint32_t>(width) * 3; pad < rowBytes; ++pad) out.push_back(0);
  }

  FILE* f = fopen(path.c_str(), "wb");
  if (!f) {
    error = "cannot write " + path + ": " + strerror(errno) + " (is the folder there and writable?)";
    return false;
  }
  size_t written = fwrite(out.data(), 1, out.size(), f);
  // Buffered bytes may fail only when flushed here, so the result of closing counts too.
  int closed = fclose(f);
  if (written != out.size() || closed != 0) {
    error = "cannot write " + path + ": short write (is the disk full?)";
    return false;
  }
  return true;
}

// Builds BMP files byte by byte for the image-loader tests: a valid image of
// any depth the format allows, which a test then corrupts field by field.
// It is not a general encoder: no RLE, no OS/2 headers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

struct BmpLayout {
  int width = 4;
  int height = 4;  // negative: rows stored top-down
  int bits = 24;
  uint32_t infoSize = 40;
  uint32_t compression = 0;
  // Pixel index or packed value of image pixel (x, y), y = 0 the top row.
  // For 24/32 bits: 0xRRGGBB.
  std::function<uint32_t(int x, int y)> pixel = [](int x, int y) { return uint32_t(x * 40) << 16 | uint32_t(y * 40) << 8 | 0x80; };
  std::vector<uint32_t> palette;  // 0xRRGGBB entries for depths up to 8
};

inline void putU16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = v & 0xFF;
  b[at + 1] = (v >> 8) & 0xFF;
}
inline void putU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

// Field offsets that the corruption cases patch.
enum BmpField : size_t {
  BmpFileSize = 2,
  BmpDataOffset = 10,
  BmpInfoSize = 14,
  BmpWidth = 18,
  BmpHeight = 22,
  BmpPlanes = 26,
  BmpBits = 28,
  BmpCompression = 30,
  BmpColorsUsed = 46,
};

inline std::vector<uint8_t> makeBmp(const BmpLayout& s) {
  const int rows = s.height < 0 ? -s.height : s.height;
  const size_t rowBytes = (static_cast<size_t>(s.width) * s.bits + 31) / 32 * 4;
  const size_t paletteBytes = s.bits <= 8 ? s.palette.size() * 4 : 0;
  const size_t dataOffset = 14 + s.infoSize + paletteBytes;
  std::vector<uint8_t> b(dataOffset + rowBytes * rows, 0);
  b[0] = 'B';
  b[1] = 'M';
  putU32(b, BmpFileSize, static_cast<uint32_t>(b.size()));
  putU32(b, BmpDataOffset, static_cast<uint32_t>(dataOffset));
  putU32(b, BmpInfoSize, s.infoSize);
  putU32(b, BmpWidth, static_cast<uint32_t>(s.width));
  putU32(b, BmpHeight, static_cast<uint32_t>(s.height));
  putU16(b, BmpPlanes, 1);
  putU16(b, BmpBits, static_cast<uint32_t>(s.bits));
  putU32(b, BmpCompression, s.compression);
  putU32(b, 34, static_cast<uint32_t>(rowBytes * rows));
  putU32(b, BmpColorsUsed, s.bits <= 8 ? static_cast<uint32_t>(s.palette.size()) : 0);
  for (size_t i = 0; i < s.palette.size() && s.bits <= 8; ++i) putU32(b, 14 + s.infoSize + 4 * i, s.palette[i]);
  for (int r = 0; r < rows; ++r) {
    // Stored bottom-up unless the height is negative.
    const int y = s.height < 0 ? r : rows - 1 - r;
    uint8_t* row = &b[dataOffset + r * rowBytes];
    for (int x = 0; x < s.width; ++x) {
      const uint32_t v = s.pixel(x, y);
      switch (s.bits) {
        case 1: row[x / 8] |= (v & 1) << (7 - x % 8); break;
        case 4: row[x / 2] |= (v & 0xF) << (x % 2 ? 0 : 4); break;
        case 8: row[x] = v & 0xFF; break;
        case 16: row[2 * x] = v & 0xFF; row[2 * x + 1] = (v >> 8) & 0xFF; break;
        case 24: row[3 * x] = v & 0xFF; row[3 * x + 1] = (v >> 8) & 0xFF; row[3 * x + 2] = (v >> 16) & 0xFF; break;
        case 32: putU32(b, dataOffset + r * rowBytes + 4 * x, v); break;
      }
    }
  }
  return b;
}

inline void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return;
  if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

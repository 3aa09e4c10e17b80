/*
 * Writes tightly packed 8-bit RGB rows, top row first, to a PNG through libpng, returning false on
 * failure.
 */
#include "tools/capture/PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

bool writePngFile(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
  // Checked before fopen truncates anything: 640 x 480 needs exactly 921,600 bytes.
  if (rgb.size() != static_cast<size_t>(width) * height * 3) return false;
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // An error in a later libpng call jumps back here with setjmp non-zero, sharing this cleanup.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    fclose(f);
    return false;
  }
  png_init_io(png, f);
  // Fast compression: the capture writes thousands of frames.
  png_set_compression_level(png, 3);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(&rgb[static_cast<size_t>(y) * width * 3]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes buffered bytes, so a full disk may only show here.
  return fclose(f) == 0;
}

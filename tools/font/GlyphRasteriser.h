// FreeType front end for the font tool: opens one outline font and renders
// single characters to 8-bit anti-aliased coverage, at a fractional pixel
// size and an optional extra scale about the glyph origin.
// It knows nothing of the glyph grid; the sheet decides where glyphs go.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GlyphBitmap {
  int width = 0, rows = 0;
  int left = 0;  // pixels from the pen origin to the bitmap's left column
  int top = 0;   // pixels from the baseline up to the bitmap's top row
  float advance = 0.0f;  // pen advance in pixels at the unscaled size
  std::vector<uint8_t> coverage;  // rows top-down, width bytes each
};

class GlyphRasteriser {
 public:
  GlyphRasteriser();
  ~GlyphRasteriser();
  GlyphRasteriser(const GlyphRasteriser&) = delete;
  GlyphRasteriser& operator=(const GlyphRasteriser&) = delete;

  // Returns false with a one-line reason if the font cannot be opened.
  bool open(const std::string& path, std::string& error);
  void setPixelSize(float emPixels);
  // True if the font maps the character to a glyph of its own.
  bool hasGlyph(uint32_t charCode) const;
  // Renders at the current size, scaled by `scale` about the origin and then
  // shifted right by `shiftX` pixels. Returns false if FreeType refuses.
  bool render(uint32_t charCode, float scale, float shiftX, GlyphBitmap& out);

 private:
  struct FT_LibraryRec_* library = nullptr;
  struct FT_FaceRec_* face = nullptr;
};

// Lays out the glyph image the text overlay reads: 16 x 16 cells of 32
// pixels, cell g in column g % 16 and row g / 16 from the top, character c
// (32..255, Latin-1) in cell c - 32, the last 32 cells left empty. White
// coverage on black. Every glyph keeps 2 pixels clear of its cell's edges so
// that mipmaps do not bleed one cell into the next.
//
// Sizing: the overlay advances its pen 0.6 of a cell, which is exactly this
// monospaced font's advance in em, so the em would ideally fill the cell. But
// ascenders and descenders of even plain ASCII span about 1.0 em and the cell
// leaves 28 pixels inside its margins, so the em is the largest size at which
// every printable ASCII glyph fits on one common baseline; the pen step then
// leaves a little extra letter spacing. Latin-1 glyphs that still do not fit
// (accented capitals) are shrunk about their baseline, centred on their
// advance.
#pragma once

#include <string>

#include "tools/font/GlyphRasteriser.h"
#include "tools/images/Raster.h"

struct FontSheetLayout {
  float emPixels = 0.0f;
  int baselineRow = 0;  // pixel row of the baseline inside a cell, from its top
  int originColumn = 0; // pixel column of the pen origin inside a cell
};

class FontSheet {
 public:
  static const int CellPixels = 32;
  static const int Cells = 16;
  static const int Margin = 2;

  explicit FontSheet(GlyphRasteriser& rasteriser) : rasteriser(rasteriser) {}

  // Picks the size and placement; false with a one-line reason if even the
  // smallest size tried cannot fit ASCII into the cells.
  bool chooseLayout(std::string& error);
  // Renders every character into its cell. False with a reason on failure.
  bool paint(Raster& sheet, std::string& error);

  // Set by chooseLayout.
  FontSheetLayout layout;

 private:
  bool fits(const GlyphBitmap& g) const;

  GlyphRasteriser& rasteriser;
};

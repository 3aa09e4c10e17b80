#include "tools/font/FontSheet.h"

#include <algorithm>

namespace {

// Printable characters that get a glyph: ASCII 33..126 and Latin-1 160..255.
// 127..159 are control codes and stay empty like the space.
bool isPrintable(int c) { return (c >= 33 && c <= 126) || (c >= 160 && c <= 255); }

}  // namespace

bool FontSheet::fits(const GlyphBitmap& g) const {
  const int lo = Margin, hi = CellPixels - Margin;  // ink may cover [lo, hi)
  int left = layout.originColumn + g.left;
  int top = layout.baselineRow - g.top;
  return left >= lo && left + g.width <= hi && top >= lo && top + g.rows <= hi;
}

bool FontSheet::chooseLayout(std::string& error) {
  const int inside = CellPixels - 2 * Margin;
  for (float em = static_cast<float>(CellPixels); em >= 16.0f; em -= 0.25f) {
    rasteriser.setPixelSize(em);
    int maxTop = -1000, minBottom = 1000, minLeft = 1000, maxRight = -1000;
    for (int c = 33; c <= 126; ++c) {
      GlyphBitmap g;
      if (!rasteriser.render(static_cast<uint32_t>(c), 1.0f, 0.0f, g)) continue;
      if (g.width == 0 || g.rows == 0) continue;
      maxTop = std::max(maxTop, g.top);
      minBottom = std::min(minBottom, g.top - g.rows);
      minLeft = std::min(minLeft, g.left);
      maxRight = std::max(maxRight, g.left + g.width);
    }
    if (maxTop - minBottom > inside || maxRight - minLeft > inside) continue;
    layout.emPixels = em;
    // Spare rows go evenly above and below, so the baseline stays put for
    // every glyph and descenders keep their room.
    int spare = inside - (maxTop - minBottom);
    layout.baselineRow = Margin + spare / 2 + maxTop;
    layout.originColumn = Margin - minLeft;
    return true;
  }
  error = "no font size between 32 and 16 pixels fits ASCII into 32-pixel cells with 2-pixel margins";
  return false;
}

bool FontSheet::paint(Raster& sheet, std::string& error) {
  rasteriser.setPixelSize(layout.emPixels);
  for (int c = 32; c <= 255; ++c) {
    if (!isPrintable(c) || !rasteriser.hasGlyph(static_cast<uint32_t>(c))) continue;
    GlyphBitmap g;
    float scale = 1.0f;
    bool ok = rasteriser.render(static_cast<uint32_t>(c), 1.0f, 0.0f, g);
    // Shrink about the baseline, keeping the glyph centred on its advance.
    while (ok && !fits(g) && scale > 0.5f) {
      scale -= 0.02f;
      ok = rasteriser.render(static_cast<uint32_t>(c), scale, g.advance * (1.0f - scale) * 0.5f, g);
    }
    if (!ok || !fits(g)) {
      error = "glyph for character " + std::to_string(c) + " cannot be rendered inside its cell";
      return false;
    }
    int cell = c - 32;
    int x0 = (cell % Cells) * CellPixels + layout.originColumn + g.left;
    int y0 = (cell / Cells) * CellPixels + layout.baselineRow - g.top;
    for (int y = 0; y < g.rows; ++y)
      for (int x = 0; x < g.width; ++x)
        sheet.setGrey(x0 + x, y0 + y, g.coverage[static_cast<size_t>(y) * g.width + x] / 255.0f);
  }
  return true;
}

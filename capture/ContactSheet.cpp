/*
 * Lays stills out in a labelled grid, either whole in memory or one band of tiles at a time while
 * the PNG is written. Both routes take their geometry from layoutFor and their pixels from
 * drawTile. When streaming, the PNG writer asks a callback for picture rows, and the callback
 * reads and draws the stills of a band when a row of it is first wanted.
 */
#include "capture/ContactSheet.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "capture/CapturePlan.h"
#include "capture/PngFile.h"
#include "runtime/Window.h"

namespace {

const int Columns = 5;
const int Shrink = 4;
const int Margin = 8;
const int LabelHeight = 22;
const int GlyphScale = 2;  // 5x7 glyphs drawn at twice their size

// 5x7 glyphs, one byte per row, bit 4 the leftmost pixel.
struct Glyph {
  char c;
  uint8_t rows[7];
};
const Glyph Glyphs[] = {
    {'0', {0x0e, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0e}}, {'1', {0x04, 0x0c, 0x04, 0x04, 0x04, 0x04, 0x0e}},
    {'2', {0x0e, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1f}}, {'3', {0x1f, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0e}},
    {'4', {0x02, 0x06, 0x0a, 0x12, 0x1f, 0x02, 0x02}}, {'5', {0x1f, 0x10, 0x1e, 0x01, 0x01, 0x11, 0x0e}},
    {'6', {0x06, 0x08, 0x10, 0x1e, 0x11, 0x11, 0x0e}}, {'7', {0x1f, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0e, 0x11, 0x11, 0x0e, 0x11, 0x11, 0x0e}}, {'9', {0x0e, 0x11, 0x11, 0x0f, 0x01, 0x02, 0x0c}},
    {':', {0x00, 0x0c, 0x0c, 0x00, 0x0c, 0x0c, 0x00}}, {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0c, 0x0c}},
    {'s', {0x00, 0x00, 0x0e, 0x10, 0x0e, 0x01, 0x1e}}, {' ', {0, 0, 0, 0, 0, 0, 0}},
};

void drawText(RgbPicture& p, int x, int y, const std::string& text) {
  for (char c : text) {
    const Glyph* g = nullptr;
    for (const Glyph& candidate : Glyphs)
      if (candidate.c == c) g = &candidate;
    if (g)
      for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col) {
          if (!(g->rows[row] & (0x10 >> col))) continue;
          for (int dy = 0; dy < GlyphScale; ++dy)
            for (int dx = 0; dx < GlyphScale; ++dx) {
              int px = x + col * GlyphScale + dx, py = y + row * GlyphScale + dy;
              if (px < 0 || py < 0 || px >= p.width || py >= p.height) continue;
              uint8_t* q = &p.rgb[(static_cast<size_t>(py) * p.width + px) * 3];
              q[0] = q[1] = q[2] = 255;
            }
        }
    // Five glyph columns and one of gap make 12 pixels a character; one without a glyph still
    // advances and leaves a blank.
    x += 6 * GlyphScale;
  }
}

}  // namespace

// Minutes and seconds come from the truncated time, the tenths from t itself: 75.5 gives "1:15
// 75.5 s".
std::string sheetLabel(double t) {
  char text[64];
  const int whole = static_cast<int>(t);
  snprintf(text, sizeof text, "%d:%02d  %.1f s", whole / 60, whole % 60, t);
  return text;
}

namespace {

// One margin precedes the first column and row, and each cell carries its own trailing one, so
// cells repeat at a fixed stride.
struct SheetLayout {
  int tileW = 0, tileH = 0, rows = 0, width = 0, height = 0;
  int cellH() const { return tileH + LabelHeight + Margin; }
};

SheetLayout layoutFor(int stillWidth, int stillHeight, size_t count) {
  SheetLayout l;
  l.tileW = stillWidth / Shrink;
  l.tileH = (stillHeight - 2 * LetterboxRows) / Shrink;
  // Rounds up so a part-filled last row counts: 12 stills give 16 / 5 = 3 rows.
  l.rows = static_cast<int>((count + Columns - 1) / Columns);
  // For stills 1920 wide, tiles are 480 and the sheet is 8 + 5 * 488 = 2448.
  l.width = Margin + Columns * (l.tileW + Margin);
  l.height = Margin + l.rows * l.cellH();
  return l;
}

// Still i's tile and label, drawn into `p` with the tile's top at y0.
void drawTile(RgbPicture& p, const SheetLayout& l, size_t i, int y0, const RgbPicture& s, const std::string* label) {
  const int x0 = Margin + static_cast<int>(i % Columns) * (l.tileW + Margin);
  for (int y = 0; y < l.tileH; ++y)
    for (int x = 0; x < l.tileW; ++x) {
      // A box filter over the Shrink x Shrink block: no aliasing sparkle
      // from the final pass's grain.
      int sum[3] = {0, 0, 0};
      for (int dy = 0; dy < Shrink; ++dy)
        for (int dx = 0; dx < Shrink; ++dx) {
          // Skips the top letterbox band; layoutFor took both bands off the tile height, so the
          // bottom one is not reached either.
          const uint8_t* q = &s.rgb[(static_cast<size_t>(LetterboxRows + y * Shrink + dy) * s.width + x * Shrink + dx) * 3];
          for (int c = 0; c < 3; ++c) sum[c] += q[c];
        }
      uint8_t* q = &p.rgb[(static_cast<size_t>(y0 + y) * p.width + x0 + x) * 3];
      for (int c = 0; c < 3; ++c) q[c] = static_cast<uint8_t>(sum[c] / (Shrink * Shrink));
    }
  // Glyphs are 14 pixels high, so starting 4 below the tile they end within LabelHeight.
  if (label) drawText(p, x0 + 2, y0 + l.tileH + 4, *label);
}

}  // namespace

RgbPicture composeContactSheet(const std::vector<RgbPicture>& stills, const std::vector<std::string>& labels) {
  RgbPicture sheet;
  if (stills.empty()) return sheet;
  // The first still sets the tile size for all, so the others must be at least as large for
  // drawTile to stay inside their pixels.
  const SheetLayout l = layoutFor(stills[0].width, stills[0].height, stills.size());
  sheet.width = l.width;
  sheet.height = l.height;
  sheet.rgb.assign(static_cast<size_t>(sheet.width) * sheet.height * 3, 24);
  for (size_t i = 0; i < stills.size(); ++i)
    drawTile(sheet, l, i, Margin + static_cast<int>(i / Columns) * l.cellH(), stills[i],
             i < labels.size() ? &labels[i] : nullptr);
  return sheet;
}

bool writeContactSheet(const CapturePlan& plan, const std::string& folder, const std::string& file,
                       std::string& error) {
  const size_t count = plan.stillList.size();
  RgbPicture still;
  // Zero width accepts any size: still 0 is read that way and fixes the size the rest must match.
  // A still no taller than its two bands is refused, as no picture would be left.
  auto readStill = [&](size_t i, int width, int height) {
    const std::string path = folder + "/" + plan.stillList[i].name;
    if (!readPngFile(path, still.width, still.height, still.rgb) || still.height <= 2 * LetterboxRows ||
        (width && (still.width != width || still.height != height))) {
      error = "cannot read the still " + path + " for the contact sheet";
      return false;
    }
    return true;
  };
  if (count == 0 || !readStill(0, 0, 0)) {
    if (count == 0) error = "no still for the contact sheet";
    return false;
  }
  const int stillW = still.width, stillH = still.height;
  const SheetLayout l = layoutFor(stillW, stillH, count);
  // One row of tiles with their labels and the margin under them.
  RgbPicture band;
  band.width = l.width;
  band.height = l.cellH();
  const std::vector<uint8_t> background(static_cast<size_t>(l.width) * 3, 24);
  int bandRow = -1;
  bool failed = false;
  // The pointer returned for a tile row points into `band` and holds only until another band is
  // built.
  auto row = [&](int y) -> const uint8_t* {
    if (y < Margin) return background.data();
    const int r = (y - Margin) / l.cellH();
    if (r != bandRow) {
      // Clears the previous band's tiles, which would otherwise show through where the last row
      // has fewer than five stills.
      band.rgb.assign(static_cast<size_t>(band.width) * band.height * 3, 24);
      for (size_t i = static_cast<size_t>(r) * Columns; i < count && i < static_cast<size_t>(r + 1) * Columns; ++i) {
        // Still 0 is already in `still` from the size check, which holds because band 0 is built
        // before later reads replace it.
        if (i > 0 && !readStill(i, stillW, stillH)) {
          failed = true;
          return nullptr;
        }
        const std::string label = sheetLabel(plan.stillList[i].time);
        drawTile(band, l, i, 0, still, &label);
      }
      bandRow = r;
    }
    return &band.rgb[static_cast<size_t>((y - Margin) % l.cellH()) * band.width * 3];
  };
  if (!writePngFile(file, l.width, l.height, row)) {
    // After a failed read, `error` already names the still, so the errno text must not replace it.
    if (!failed) error = "cannot write " + file + ": " + strerror(errno);
    return false;
  }
  return true;
}

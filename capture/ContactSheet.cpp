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
    x += 6 * GlyphScale;
  }
}

}  // namespace

std::string sheetLabel(double t) {
  char text[64];
  const int whole = static_cast<int>(t);
  snprintf(text, sizeof text, "%d:%02d  %.1f s", whole / 60, whole % 60, t);
  return text;
}

RgbPicture composeContactSheet(const std::vector<RgbPicture>& stills, const std::vector<std::string>& labels) {
  RgbPicture sheet;
  if (stills.empty()) return sheet;
  const int sourceW = stills[0].width, sourceH = stills[0].height - 2 * LetterboxRows;
  const int tileW = sourceW / Shrink, tileH = sourceH / Shrink;
  const int rows = (static_cast<int>(stills.size()) + Columns - 1) / Columns;
  sheet.width = Margin + Columns * (tileW + Margin);
  sheet.height = Margin + rows * (tileH + LabelHeight + Margin);
  sheet.rgb.assign(static_cast<size_t>(sheet.width) * sheet.height * 3, 24);
  for (size_t i = 0; i < stills.size(); ++i) {
    const RgbPicture& s = stills[i];
    const int x0 = Margin + static_cast<int>(i % Columns) * (tileW + Margin);
    const int y0 = Margin + static_cast<int>(i / Columns) * (tileH + LabelHeight + Margin);
    for (int y = 0; y < tileH; ++y)
      for (int x = 0; x < tileW; ++x) {
        // A box filter over the Shrink x Shrink block: no aliasing sparkle
        // from the final pass's grain.
        int sum[3] = {0, 0, 0};
        for (int dy = 0; dy < Shrink; ++dy)
          for (int dx = 0; dx < Shrink; ++dx) {
            const uint8_t* p =
                &s.rgb[(static_cast<size_t>(LetterboxRows + y * Shrink + dy) * s.width + x * Shrink + dx) * 3];
            for (int c = 0; c < 3; ++c) sum[c] += p[c];
          }
        uint8_t* q = &sheet.rgb[(static_cast<size_t>(y0 + y) * sheet.width + x0 + x) * 3];
        for (int c = 0; c < 3; ++c) q[c] = static_cast<uint8_t>(sum[c] / (Shrink * Shrink));
      }
    if (i < labels.size()) drawText(sheet, x0 + 2, y0 + tileH + 4, labels[i]);
  }
  return sheet;
}

bool writeContactSheet(const CapturePlan& plan, const std::string& folder, const std::string& file,
                       std::string& error) {
  std::vector<RgbPicture> stills(plan.stillList.size());
  std::vector<std::string> labels;
  for (size_t i = 0; i < plan.stillList.size(); ++i) {
    const std::string path = folder + "/" + plan.stillList[i].name;
    if (!readPngFile(path, stills[i].width, stills[i].height, stills[i].rgb) || stills[i].width != stills[0].width || stills[i].height != stills[0].height ||
        stills[i].height <= 2 * LetterboxRows) {
      error = "cannot read the still " + path + " for the contact sheet";
      return false;
    }
    labels.push_back(sheetLabel(plan.stillList[i].time));
  }
  RgbPicture sheet = composeContactSheet(stills, labels);
  const std::string part = folder + "/sheet.png";
  if (!writePngFile(part, sheet.width, sheet.height, sheet.rgb)) {
    error = "cannot write " + part + ": " + strerror(errno);
    return false;
  }
  if (rename(part.c_str(), file.c_str()) != 0) {
    error = "cannot move the contact sheet to " + file + ": " + strerror(errno);
    return false;
  }
  return true;
}

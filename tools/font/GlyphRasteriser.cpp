/*
 * Renders single characters of one outline font into 8-bit coverage bitmaps through FreeType. open
 * must succeed before the other methods are called, because they use the face unchecked, and
 * setPixelSize fixes the size at which later render calls work.
 */
#include "tools/font/GlyphRasteriser.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

GlyphRasteriser::GlyphRasteriser() {
  // A constructor cannot return the failure, so null marks it and open reports it.
  if (FT_Init_FreeType(&library) != 0) library = nullptr;
}

GlyphRasteriser::~GlyphRasteriser() {
  // The face goes first: FT_Done_FreeType also destroys the library's faces, which would leave
  // this pointer dangling.
  if (face) FT_Done_Face(face);
  if (library) FT_Done_FreeType(library);
}

bool GlyphRasteriser::open(const std::string& path, std::string& error) {
  if (!library) {
    error = "FreeType failed to initialise (is libfreetype installed?)";
    return false;
  }
  if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
    face = nullptr;
    error = "cannot open font " + path + " (install fonts-dejavu-core or pass a .ttf path)";
    return false;
  }
  if (!FT_IS_SCALABLE(face)) {
    error = "font " + path + " has no outlines; an outline (.ttf) font is needed";
    return false;
  }
  return true;
}

void GlyphRasteriser::setPixelSize(float emPixels) {
  // Sizes are in 1/64 point, and at 72 dpi a point is one pixel: 27.25 becomes 1744.
  FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(emPixels * 64.0f)), 72, 72);
}

bool GlyphRasteriser::hasGlyph(uint32_t charCode) const { return FT_Get_Char_Index(face, charCode) != 0; }

bool GlyphRasteriser::render(uint32_t charCode, float scale, float shiftX, GlyphBitmap& out) {
  FT_Matrix m;
  m.xx = m.yy = static_cast<FT_Fixed>(std::lround(scale * 65536.0f));
  m.xy = m.yx = 0;
  FT_Vector delta;
  delta.x = static_cast<FT_Pos>(std::lround(shiftX * 64.0f));
  delta.y = 0;
  FT_Set_Transform(face, &m, &delta);
  // Unhinted outlines: the sheet is scaled and mipmapped on screen, so true
  // shapes matter more than snapping to this one pixel grid.
  FT_Error err = FT_Load_Char(face, charCode, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_RENDER);
  // The transform stays on the face, so it is reset before the error check, on failure as well.
  FT_Set_Transform(face, nullptr, nullptr);
  if (err != 0) return false;
  FT_GlyphSlot g = face->glyph;
  out.width = static_cast<int>(g->bitmap.width);
  out.rows = static_cast<int>(g->bitmap.rows);
  out.left = g->bitmap_left;
  out.top = g->bitmap_top;
  out.advance = g->linearHoriAdvance / 65536.0f;  // 16.16, untouched by the transform
  out.coverage.assign(static_cast<size_t>(out.width) * out.rows, 0);
  // Copied row by row because pitch may exceed width, and copied at all because the next load
  // overwrites the slot. A blank glyph leaves coverage empty and still succeeds.
  for (int y = 0; y < out.rows; ++y)
    for (int x = 0; x < out.width; ++x)
      out.coverage[static_cast<size_t>(y) * out.width + x] = g->bitmap.buffer[y * g->bitmap.pitch + x];
  return true;
}

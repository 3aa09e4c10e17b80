#include "text/Font.h"

#include <GL/glew.h>

#include <cstring>

#include "gpu/OverlayProjection.h"
#include "gpu/TextureTable.h"

Font* gFont = nullptr;

namespace {
const int GlyphCells = 256;
const float CellSize = 0.0625f;  // 1/16 of the image in s and t
const int GlyphUnits = 24;       // quad side in overlay units at scale 1
const double Advance = 14.4;     // fixed pen step: 0.6 of a cell, quads overlap
}  // namespace

Font::Font() {
  textureSlot = FontTextureSlot;
  listBase = glGenLists(GlyphCells);
  bindTexture(textureSlot);
  for (int g = 0; g < GlyphCells; ++g) {
    const int col = g % 16;
    const int row = g / 16;
    const float s0 = col * CellSize;
    const float s1 = s0 + CellSize;
    // Written as 1 - (1 - row/16) on purpose: the single-precision rounding
    // of this form is what the glyph image was laid out against.
    const float t0 = 1.0f - (1.0f - row * CellSize);
    const float t1 = t0 + CellSize;
    // t grows downwards in the image (its top row is t = 0), so the quad's
    // bottom edge takes t1 and the glyph comes out upright.
    glNewList(listBase + g, GL_COMPILE);
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t1);
    glVertex2i(0, 0);
    glTexCoord2f(s1, t1);
    glVertex2i(GlyphUnits, 0);
    glTexCoord2f(s1, t0);
    glVertex2i(GlyphUnits, GlyphUnits);
    glTexCoord2f(s0, t0);
    glVertex2i(0, GlyphUnits);
    glEnd();
    glTranslated(Advance, 0, 0);
    glEndList();
  }
}

void Font::draw(const float* m, const std::string& text, float scale, float r, float g, float b, float) {
  // The line always lies in the overlay's z = 0 plane, whatever depth its
  // transformation carries. A copy: the matrix belongs to the transformation.
  float placed[16];
  std::memcpy(placed, m, sizeof placed);
  placed[14] = 0.0f;

  bindTexture(textureSlot);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor3f(r, g, b);
  glEnable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);

  pushOverlayProjection();
  glMultMatrixf(placed);
  glScalef(scale, scale, 1.0f);

  // Character c is cell c - 32: cell 0 is the space.
  glListBase(listBase - 32);
  glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());

  popOverlayProjection();
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
}

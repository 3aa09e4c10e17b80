// Font: the bitmap font. The glyph image (texture slot 6) is a 16 x 16 grid
// of cells, rows counted from the top of the image, cell 0 the space; the
// font compiles one display list per cell, each drawing a 24 x 24 textured
// quad and moving the pen 14.4 units right, and draws a whole line with one
// glCallLists in the 640 x 480 overlay space.
// It does not measure, wrap or kern text; characters below 32 are not glyphs.
#pragma once

#include <string>

#include "gpu/ResourceIds.h"

class Font {
 public:
  // Compiles the 256 lists. Needs a current GL context; binds slot 6 while
  // building, the lists themselves bind no texture.
  Font();

  // Draws text with m (a column-major 4x4; its translation is the lower left
  // corner of the first glyph) and a uniform scale, in colour (r, g, b); a is
  // carried for the callers but not applied. The z translation is forced to 0.
  // Leaves blending off, depth test on and the glyph texture bound; restores
  // both matrix stacks and leaves the modelview mode current.
  void draw(const float* m, const std::string& text, float scale, float r, float g, float b, float a);

  unsigned listBase = 0;
  int textureSlot = FontTextureSlot;
};

// Created by the start-up script before the Demo, whose text overlay uses it.
extern Font* gFont;

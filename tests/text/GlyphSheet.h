// A synthetic glyph sheet for the font tests, registered in texture slot 6:
// 256 x 256 RGBA, sampled nearest, 16 x 16 texels per cell, every cell
// transparent black except the ones a test paints.
#pragma once

#include <GL/glew.h>

#include <cstdint>
#include <vector>

struct GlyphSheet {
  std::vector<uint8_t> texels = std::vector<uint8_t>(256 * 256 * 4, 0);

  // Cell g, texel rows counted from the top of the image (row 0 is t = 0).
  void paintCell(int g, uint8_t r, uint8_t gr, uint8_t b, bool topHalfOnly = false) {
    const int col = g % 16, row = g / 16;
    for (int y = 0; y < (topHalfOnly ? 8 : 16); ++y)
      for (int x = 0; x < 16; ++x) {
        uint8_t* p = &texels[((row * 16 + y) * 256 + col * 16 + x) * 4];
        p[0] = r;
        p[1] = gr;
        p[2] = b;
        p[3] = 255;
      }
  }

  // Uploads (first row of texels = t = 0) and returns the texture name.
  GLuint upload() const {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
  }
};

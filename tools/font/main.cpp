// make_font OUTPUT.bmp [FONT.ttf]: rasterises the overlay's glyph image from
// DejaVu Sans Mono Bold (or the outline font given). Exits 1 with a one-line
// message if the font cannot be read or the file cannot be written.
#include <cstdio>
#include <string>

#include "tools/font/FontSheet.h"
#include "tools/font/GlyphRasteriser.h"
#include "tools/images/BmpWriter.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    fprintf(stderr, "make_font: usage: make_font OUTPUT.bmp [FONT.ttf]\n");
    return 1;
  }
  std::string fontPath = argc == 3 ? argv[2] : "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
  GlyphRasteriser rasteriser;
  FontSheet sheet(rasteriser);
  std::string error;
  const int side = FontSheet::Cells * FontSheet::CellPixels;
  Raster image(side, side);
  if (!rasteriser.open(fontPath, error) || !sheet.chooseLayout(error) || !sheet.paint(image, error) ||
      !writeBmp24(argv[1], side, side, image.toBytes(), error)) {
    fprintf(stderr, "make_font: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

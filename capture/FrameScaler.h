// Output frames of another size than the show's 1024x768: the picture
// between the letterbox bands (1024x568) scaled with a Lanczos filter of
// three lobes to fill the frame's width at the show's aspect, centred, the
// rest black. A frame wider than the picture's shape is filled to its height
// instead, with bars at the sides.
// Integer arithmetic only: the same frame gives the same bytes whatever the
// compiler or CPU, so parts rendered on different machines still join into
// one file. It scales and places, nothing else; PNG frames and video get
// the same pixels from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/Window.h"

// The picture between the letterbox bands of a frame the show draws.
const int PictureWidth = WindowWidth;
const int PictureHeight = WindowHeight - 2 * LetterboxRows;

// Where the scaled picture lies in a width x height frame.
struct PictureBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};
PictureBox fitPicture(int width, int height);

class FrameScaler {
 public:
  FrameScaler(int width, int height);
  int width() const { return outWidth; }
  int height() const { return outHeight; }
  const PictureBox& box() const { return place; }
  // A 1024x768 top-down RGB frame of the show in, a width x height one out
  // (valid until the next call). At 1024x768 the frame itself comes back.
  const std::vector<uint8_t>& scale(const std::vector<uint8_t>& frame);

 private:
  // One output sample's taps: source samples [first, first + count), with
  // weights that sum to 1 << WeightBits.
  struct Taps {
    int first = 0;
    int count = 0;
    size_t weights = 0;  // offset into the weight list
  };
  static void build(int source, int target, std::vector<Taps>& taps, std::vector<int32_t>& weights);

  int outWidth;
  int outHeight;
  PictureBox place;
  std::vector<Taps> columns, rows;
  std::vector<int32_t> columnWeights, rowWeights;
  std::vector<int32_t> across;  // picture rows scaled to the box's width
  std::vector<uint8_t> out;
};

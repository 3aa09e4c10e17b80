// RandomPosition: where the C library's rand() stands, taken and put back,
// so that a show can be built again from the very draw its first build began
// with (the loading before it draws too: the noise tables).
// It does not seed or draw; srand(1337) at start-up stays the one seed.
#pragma once

#include <cstddef>

class RandomPosition {
 public:
  // The position now; rand() goes on from it unchanged.
  void take();
  // rand()'s next draws are those that followed take().
  void put() const;

 private:
  // The default generator's state: its degree-31 table of 32-bit words, the
  // first of which holds the position.
  static const size_t Bytes = 128;
  char saved[Bytes] = {};
};

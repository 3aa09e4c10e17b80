// The studio's copy of the last frame the show drew, before anything is drawn
// over it: what a paused studio shows, pixel for pixel, and what stands
// behind the overlay while a seek runs. A copy, because the back buffer is
// undefined after a swap and re-rendering a frame is not free of side
// effects.
// It does not render the show; it saves and restores every GL state it
// touches (attributes, both matrix stacks, the texture matrix, the program
// and the framebuffer binding).
#pragma once

class HeldFrame {
 public:
  // Copies the window's picture as the frame left it. Needs a GL context.
  void keep();
  // Draws the copy over the whole window, each pixel from its own texel.
  void show();

 private:
  unsigned texture = 0;
};

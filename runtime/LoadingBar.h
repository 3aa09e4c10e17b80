// The loading bar: one complete frame per call (clear, draw, swap), drawn in a
// 640x480 orthographic space. The start-up script owns the fractions; this
// module only draws one of them.
// It leaves blending off and the modelview matrix mode current, with both
// matrix stacks as it found them.
#pragma once

void drawLoadingBar(float fraction);

// Null in the programs. When set, drawLoadingBar calls it with swapped false
// before it touches GL and with swapped true after the swap, so a benchmark
// can time the real start-up's frames one by one without changing a GL call.
extern void (*gLoadingBarObserver)(float fraction, bool swapped);

// For the offline capture, which writes no loading-bar frame: the same GL
// calls under GL_RASTERIZER_DISCARD (needs GL 3.0) and no swap, so start-up
// leaves exactly the GL state it leaves in the demo (current colour, blend
// function, clear colour) without a thousand presented frames. Off by default.
void setLoadingBarHidden(bool hidden);

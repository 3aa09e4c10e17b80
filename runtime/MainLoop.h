// The main loop: events, update, clear, render, swap, with no frame limiter.
// It does not measure time (the DemoClock does) and never returns: the show
// ends through endShow() on Escape, window close or at its end.
#pragma once

// Empties the SDL event queue. Escape or a window close ends the show
// (endShow) at once, before anything of the frame is updated.
void drainEvents();

// One loop turn on gDemo: drain, then the frame, then swap.
void runFrame();

// The frame itself: update, clear the whole window, render. The picture is
// left in the back buffer (the capture tool reads it there before swapping).
void runFrameWithoutSwap();

// Whether a frame can be advanced without pixels: GL_RASTERIZER_DISCARD
// (GL 3.0 or EXT_transform_feedback).
bool rasterizerDiscardAvailable();

// runFrameWithoutSwap with the rasteriser discarding everything: every GL
// call still runs, so the state the frame leaves (matrices, programs,
// uniforms, the light table, material clocks, updated flags) is a drawn
// frame's own, but no fragment is shaded. Only where
// rasterizerDiscardAvailable().
void advanceFrameWithoutPixels();

// The frame after its update: bind the window framebuffer, clear the whole
// window, render. The benchmarks time it apart from the update and call it
// again to redraw a frame already shown.
void renderFrame();

[[noreturn]] void runMainLoop();

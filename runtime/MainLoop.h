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

// The seeks' frame: exactly the state changes of update and render, in the
// same order, through the same nodes (updated flags, the light table, the
// materials' clocks, the shader library's focus, pass and program, the
// clock), and no GL call: the frame context keeps the matrices, the program
// in use and the clear colour. Consecutive ones make a state-only run; the
// next drawn frame (runFrameWithoutSwap) first hands GL the state the run
// left for it. Frame 0 is drawn in full even when asked for state-only: its
// passes fill the render targets' letterbox bands, which no later frame
// clears.
void advanceFrameStateOnly();
// Ends a state-only run now, for drawing something else in between (a seek's
// progress); the next advanceFrameStateOnly starts another.
void endStateOnlyFrames();

// The frame after its update: bind the window framebuffer, clear the whole
// window, render. The benchmarks time it apart from the update and call it
// again to redraw a frame already shown.
void renderFrame();

[[noreturn]] void runMainLoop();

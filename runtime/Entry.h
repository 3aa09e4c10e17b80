// The production's start-up order and its loop turn, shared by the demo and
// the offline capture tool so that both build and play exactly the same show:
// window, fixed GL state, GLEW, the window framebuffer record, srand(1337), the
// shaders' defines, the start-up script (its Demo stored in gDemo) and
// Demo::prepare.
// It does not run the loop itself (MainLoop does) and takes no settings from
// outside: the switches below exist for the capture, which muxes the music
// into its file instead of playing it and draws into a framebuffer of its
// own, which the warm-up must meet, and for the live demo's window.
#pragma once

// What the programs choose about the start-up; the defaults are the show's.
struct ProductionStart {
  // Off: the Demo makes no sound call at all (no device, no decode).
  bool playMusic = true;
  // Demo::warmUp runs last (it changes no frame, only when llvmpipe builds
  // its shader variants).
  bool warmUp = true;
  // Off: the show plays in a 1024x768 window, the same frames.
  bool fullscreen = true;
};

// Returns with the Demo prepared and nothing of the first frame done.
void startProduction(const ProductionStart& start = ProductionStart());

// Under DEMO_GL_CHECKS: every GL error is printed to stderr as one line
// "GL error: ..." the moment it happens (KHR_debug, synchronous output). Mesa
// delivers these without a debug context. Without KHR_debug it says so once.
void installGLErrorReport();

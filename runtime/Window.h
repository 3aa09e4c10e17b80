// Window and fixed GL state: the SDL 1.2 window with its OpenGL context, the
// OpenGL state every later module assumes (perspective projection, modelview
// current, depth test on, culling off) and the OpenGL 2.0 check.
// It does not retry or fall back to another mode: a set-up failure prints one
// line and ends the process with status 1, and so does losing the X display
// later on. A window instead of the full screen is the caller's choice.
#pragma once

const int WindowWidth = 1024;
const int WindowHeight = 768;
// Black rows below and above the picture band; the post stage draws the
// picture only between them.
const int LetterboxRows = 100;

// SDL init, atexit(SDL_Quit), GL attributes, the 1024x768 full-screen mode,
// cursor hidden; or, with fullscreen false, a 1024x768 window with a title
// and the cursor shown over it. Returns only on success. Before SDL starts, the X display
// must open (no text-mode fallback); once the window is up, a lost display
// ends the process with one line and status 1.
void initVideo(bool fullscreen = true);

// The fixed projection/modelview/depth state. Needs the context of initVideo.
void initGLState();

// glewInit, the GL_VERSION_2_0 query and GL_EXT_framebuffer_object. Every
// shader and framebuffer entry point needs them, so a failure prints its
// message and exits with status 1.
void initGlew();

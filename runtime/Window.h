// Window and fixed GL state: the SDL 1.2 window with its OpenGL context, the
// OpenGL state every later module assumes (perspective projection, modelview
// current, depth test on, culling off) and the OpenGL 2.0 check.
// It does not retry or fall back to another mode: a set-up failure prints one
// line and ends the process with status 1, and so does losing the X display
// later on. A window instead of the full screen is the caller's choice.
// What becomes of the display under the running program is said in one line
// of its own, then status 1: Xlib's and the SDLs' defaults print several
// lines of protocol dump (or nothing at all) and leave the cause to guess.
// - An X protocol error (a request the server refused): what it means here
//   (no OpenGL context, most likely the driver out of memory under an
//   address-space limit; the window gone; the server out of memory) and the
//   request by name ("X_GLXCreateContext") with the error.
// - The connection lost: whether the server ended, or it lives on and closed
//   this client's connection (xkill, XKillClient).
// - The window destroyed by another client (xdotool windowclose): the SDLs
//   do not tell, and with the classic one the show went on unseen.
// Once the window is up these end with quick_exit(1): SDL_Quit, an atexit
// handler, hangs on such a display; at_quick_exit handlers run.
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

// Whether the server has refused a request: GL errors that follow (the
// driver's on a window that is gone) are its echo, not news.
bool xRefusalNoted();

// Ends the process (status 1) with one line when the server refused a
// request or the window has been destroyed. Cheap (no round trip to the
// server): called once a frame.
void checkWindow();

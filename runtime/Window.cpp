#include "runtime/Window.h"

#include <GL/glew.h>
#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/OutOfMemory.h"

namespace {

bool gWindowUp = false;   // watchWindow has run: errors are no longer the set-up's
bool gReported = false;   // one line per run: the shutdown after it may err again
Display* gWatch = nullptr;  // our own connection, hearing of the window's end
Display* gSdlDisplay = nullptr;  // SDL's, looked at but never called
Window gWindow = 0;

// "X_GLXCreateContext", "X_DestroyWindow": Xlib's own names from its error
// database. An extension's major code names nothing by itself, so a second
// connection asks the server which extension owns it: the error handler
// must make no request on the connection that failed.
std::string requestName(Display* display, const XErrorEvent& e) {
  char text[256] = "";
  if (e.request_code < 128) {
    XGetErrorDatabaseText(display, "XRequest", std::to_string(e.request_code).c_str(), "", text, sizeof text);
    return *text ? text : "core request " + std::to_string(e.request_code);
  }
  std::string extension;
  if (Display* other = XOpenDisplay(DisplayString(display))) {
    int count = 0;
    char** names = XListExtensions(other, &count);
    for (int i = 0; i < count && extension.empty(); ++i) {
      int major = 0, event = 0, error = 0;
      if (XQueryExtension(other, names[i], &major, &event, &error) && major == e.request_code) extension = names[i];
    }
    if (names) XFreeExtensionList(names);
    XCloseDisplay(other);
  }
  const std::string numbers = std::to_string(e.request_code) + "." + std::to_string(e.minor_code);
  if (extension.empty()) return "extension request " + numbers;
  XGetErrorDatabaseText(display, "XRequest", (extension + "." + std::to_string(e.minor_code)).c_str(), "", text,
                        sizeof text);
  return *text ? std::string(text) : extension + " request " + std::to_string(e.minor_code);
}

// What the refusal means for the viewer, the refusal itself in brackets.
std::string meaning(const XErrorEvent& e, const std::string& request, const std::string& refusal) {
  if (request.rfind("X_GLX", 0) == 0 && request.find("Context") != std::string::npos) {
    std::string why = "no OpenGL context could be made on this display (" + refusal + ")";
    // The driver that cannot set itself up in the address space left falls
    // back to an indirect context, which X servers refuse by default.
    const long limit = addressSpaceLimitMb();
    const char* indirect = getenv("LIBGL_ALWAYS_INDIRECT");
    if (indirect && *indirect && strcmp(indirect, "0") != 0)
      why += "; LIBGL_ALWAYS_INDIRECT asks for an indirect one, which X servers refuse unless started with +iglx";
    else if (limit > 0)
      why += "; the address-space limit of " + std::to_string(limit) +
             " MB (ulimit -v) is likely too small: the GL driver ran out of memory";
    return why;
  }
  if (e.error_code == BadWindow || e.error_code == BadDrawable)
    return "the window is gone: another program destroyed it (" + refusal + ")";
  if (e.error_code == BadAlloc) return "the X server is out of memory (" + refusal + ")";
  return "the display cannot do what the show needs (" + refusal + ")";
}

void stopWith(const std::string& line) {
  fprintf(stderr, "%s%s\n", gWindowUp ? "Error: " : "Couldn't set video mode: ", line.c_str());
  fflush(stderr);
}

// The first refusal, said at the next safe point: the handler runs inside
// the call that failed (SDL's, or the GL driver's swap holding its own
// locks), where an exit that runs SDL_Quit and the driver's teardown hung.
std::string gRefusal;

int onXError(Display* display, XErrorEvent* e) {
  // Later ones follow from the first (the window that is gone, again).
  if (!gRefusal.empty() || gReported) return 0;
  char error[256] = "";
  XGetErrorText(display, e->error_code, error, sizeof error);
  const std::string request = requestName(display, *e);
  gRefusal = meaning(*e, request, "the X server refused " + request + " with " + error);
  return 0;
}

// The end of a run whose display went wrong once the window is up: SDL_Quit
// (atexit) then waits for ever on the dead connection under sdl12-compat
// over SDL 2, and on a window that is gone over SDL 3. quick_exit runs no
// atexit handler, only at_quick_exit ones (the capture's, which remove its
// work folder), and makes no further X call.
[[noreturn]] void endRun() {
  fflush(stderr);
  quick_exit(1);
}

// Whether the server behind a connection that broke still lives: our other
// connection to it stays open (a new one could reach another server started
// under the same name since). A server that ends closes its clients one
// after the other: half a second tells. Before the window is up there is
// no other: a new connection is tried.
bool serverLives(Display* broken) {
  Display* other = broken == gWatch ? gSdlDisplay : gWatch;
  if (other) {
    pollfd fd = {ConnectionNumber(other), POLLRDHUP, 0};
    return poll(&fd, 1, 500) == 0 || !(fd.revents & (POLLRDHUP | POLLHUP | POLLERR));
  }
  Display* probe = XOpenDisplay(DisplayString(broken));
  if (probe) XCloseDisplay(probe);
  return probe != nullptr;
}

// Xlib calls this when the connection breaks. Its default prints several
// lines and calls exit(). One line instead, then endRun. A server that
// lives on did not end: it closed ours.
int onLostDisplay(Display* display) {
  const char* name = DisplayString(display);
  if (serverLives(display)) {
    fprintf(stderr,
            "Error: the X server of %s closed this program's connection (another program, such as xkill, ended "
            "it); the show stops\n",
            name);
  } else {
    fprintf(stderr, "Error: lost the X display %s (its server ended); the show stops\n", name);
  }
  endRun();
}

bool reportXRefusal() {
  if (gRefusal.empty() || gReported) return false;
  gReported = true;
  stopWith(gRefusal + (gWindowUp ? "; the show stops" : ""));
  return true;
}

// Both now, before SDL opens the display: the SDLs chain to the handlers
// they find, so a server lost while the window is made says one line too.
void installXErrorReport() {
  XSetErrorHandler(onXError);
  XSetIOErrorHandler(onLostDisplay);
}

void watchWindow() {
  // After the mode is set: both SDLs install handlers of their own while they
  // open the display, and Xlib keeps only the last one.
  XSetIOErrorHandler(onLostDisplay);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  const bool known = SDL_GetWMInfo(&info) > 0 && info.subsystem == SDL_SYSWM_X11;
  // Errors come in behind the requests: a refusal while the window and its
  // context were made is in once the server has answered everything.
  if (known && info.info.x11.display) XSync(info.info.x11.display, False);
  if (reportXRefusal()) endRun();
  gWindowUp = true;
  if (!known || !info.info.x11.window) return;
  gWatch = XOpenDisplay(DisplayString(info.info.x11.display));
  if (!gWatch) return;
  gSdlDisplay = info.info.x11.display;
  gWindow = info.info.x11.window;
  // Our own event mask on the window, beside SDL's: its DestroyNotify comes
  // here whichever client destroyed it (or its parent, the managed window).
  XSelectInput(gWatch, gWindow, StructureNotifyMask);
  XFlush(gWatch);
}


// With no X server to talk to, SDL 1.2 does not fail: it falls through its
// driver list to a text-mode one (caca, aalib), which switches the terminal
// to its alternate screen and wipes the error line at exit, and whose own
// error ("OpenGL not available") hides the cause. So the display is tried
// first, and only the X11 driver is let in. Another driver chosen through
// SDL_VIDEODRIVER is the user's business and left alone; "x11" is no such
// choice (sdl12-compat sets it itself, at load, in programs that link Xlib).
void requireXDisplay() {
  const char* driver = getenv("SDL_VIDEODRIVER");
  if (driver && strcmp(driver, "x11") != 0) return;
  const char* name = getenv("DISPLAY");
  if (!name || !*name) {
    fprintf(stderr,
            "Couldn't set video mode: no usable display: DISPLAY is not set (the demo needs an X server with "
            "OpenGL; without one, run it under scripts/with-xvfb)\n");
    exit(1);
  }
  Display* display = XOpenDisplay(name);
  if (!display) {
    fprintf(stderr,
            "Couldn't set video mode: no usable display: cannot open the X display \"%s\" (DISPLAY must name a "
            "running X server with OpenGL; without one, run it under scripts/with-xvfb)\n",
            name);
    exit(1);
  }
  XCloseDisplay(display);
  setenv("SDL_VIDEODRIVER", "x11", 0);
}

}  // namespace

void initVideo(bool fullscreen) {
  requireXDisplay();
  installXErrorReport();
  if (SDL_Init(SDL_INIT_VIDEO) < 0) {
    fprintf(stderr, "Couldn't initialize SDL: %s\n", SDL_GetError());
    exit(1);
  }
  atexit(SDL_Quit);

  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  if (!info) {
    fprintf(stderr, "Couldn't get video information: %s\n", SDL_GetError());
    exit(1);
  }

  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  int bpp = info->vfmt->BitsPerPixel;
  if (!fullscreen) SDL_WM_SetCaption("Afterglow", "Afterglow");
  if (!SDL_SetVideoMode(WindowWidth, WindowHeight, bpp, fullscreen ? SDL_OPENGL | SDL_FULLSCREEN : SDL_OPENGL)) {
    // A refusal on the way is the cause, whatever SDL made of it.
    if (!reportXRefusal()) {
      // SDL's own words ("Couldn't find matching GLX visual") do not say
      // that a driver short of address space is why.
      const long limit = addressSpaceLimitMb();
      const std::string hint = limit > 0 ? " (under the address-space limit of " + std::to_string(limit) +
                                               " MB, ulimit -v, the GL driver is likely out of memory)"
                                         : "";
      fprintf(stderr, "Couldn't set video mode: %s%s\n", SDL_GetError(), hint.c_str());
    }
    exit(1);
  }
  watchWindow();
  // In a window the pointer is the viewer's, to move it away or close it.
  if (fullscreen) SDL_ShowCursor(SDL_DISABLE);
}

void initGlew() {
  GLenum result = glewInit();
  bool ok = true;
  if (result != GLEW_OK) {
    fprintf(stderr, "Error: %s\n", glewGetErrorString(result));
    ok = false;
  }
  if (!glewIsSupported("GL_VERSION_2_0")) {
    fprintf(stderr, "Error: OpenGL 2.0 not supported\n");
    ok = false;
  }
  // Framebuffer objects are an extension to 2.0, not part of it: a driver can
  // report 2.0 without them, and the first render target would then call
  // through a null entry point.
  if (ok && !glewIsSupported("GL_EXT_framebuffer_object")) {
    fprintf(stderr, "Error: OpenGL extension GL_EXT_framebuffer_object not supported (needed for render targets)\n");
    ok = false;
  }
  // Shaders and framebuffer objects are used from here on; going further
  // without them would only crash later, far from the cause.
  if (!ok) exit(1);
}

bool xRefusalNoted() { return !gRefusal.empty(); }

void checkWindow() {
  if (reportXRefusal()) endRun();
  if (!gWatch) return;
  while (XPending(gWatch) > 0) {
    XEvent event;
    XNextEvent(gWatch, &event);
    if (event.type != DestroyNotify || event.xdestroywindow.window != gWindow) continue;
    // A client killed (xkill) has its windows destroyed with it: its
    // connection, closed before, tells the two apart.
    pollfd sdl = {ConnectionNumber(gSdlDisplay), POLLRDHUP, 0};
    if (poll(&sdl, 1, 0) == 1 && (sdl.revents & (POLLRDHUP | POLLHUP))) onLostDisplay(gSdlDisplay);
    gReported = true;
    stopWith("the window is gone: another program destroyed it (xdotool windowclose, say); the show stops");
    endRun();
  }
}

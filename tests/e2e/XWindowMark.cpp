/*
 * Stores a string on an X window and reads it back, each call over its own display connection.
 * Both functions swap in a handler that only raises a shared flag, since Xlib's default one ends
 * the process; handler and flag are process-wide, so calls must not overlap.
 */
#include "tests/e2e/XWindowMark.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {
// A vanished window is an X error, not a crash: report it as no mark.
bool gFailed = false;
int noteError(Display*, XErrorEvent*) {
  gFailed = true;
  return 0;
}
}  // namespace

bool markWindow(const std::string& displayName, unsigned long id, const std::string& mark) {
  Display* display = XOpenDisplay(displayName.c_str());
  if (!display) return false;
  XErrorHandler previous = XSetErrorHandler(noteError);
  gFailed = false;
  const Atom name = XInternAtom(display, "AFTERGLOW_TEST_MARK", False);
  XChangeProperty(display, id, name, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(mark.data()), static_cast<int>(mark.size()));
  // Xlib queues the change, so a bad window id is reported only later: this round trip brings the
  // error in while noteError is still installed and before gFailed is read.
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  return !gFailed;
}

std::string windowMark(const std::string& displayName, unsigned long id) {
  Display* display = XOpenDisplay(displayName.c_str());
  if (!display) return "";
  XErrorHandler previous = XSetErrorHandler(noteError);
  gFailed = false;
  const Atom name = XInternAtom(display, "AFTERGLOW_TEST_MARK", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string mark;
  // The length is in 32-bit units, so 1024 reads at most 4096 bytes; count, for 8-bit items, is in
  // bytes.
  if (XGetWindowProperty(display, id, name, 0, 1024, False, XA_STRING, &type, &format, &count, &after, &data) ==
          Success &&
      !gFailed && data) {
    mark.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data) XFree(data);
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  return mark;
}

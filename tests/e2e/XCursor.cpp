/*
 * Warps the pointer over a connection of its own, then counts the cursor image's pixels by alpha.
 */
#include "tests/e2e/XCursor.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

int visibleCursorPixels(const std::string& displayName, int x, int y) {
  Display* display = XOpenDisplay(displayName.c_str());
  if (!display) return -1;
  XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
  XSync(display, False);
  // Stays -1 without an image; 0 means a wholly transparent one.
  int visible = -1;
  if (XFixesCursorImage* image = XFixesGetCursorImage(display)) {
    visible = 0;
    // Pixels are ARGB: 0x80000000 counts, 0x00ffffff does not.
    for (int i = 0; i < image->width * image->height; ++i) visible += (image->pixels[i] >> 24 & 0xff) != 0;
    XFree(image);
  }
  XCloseDisplay(display);
  return visible;
}

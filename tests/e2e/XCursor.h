// What the X server shows as the pointer's cursor, asked through XFixes.
// Apart from the tests' sources, since Xlib's macros (None, Bool, Status)
// break gtest's headers.
#pragma once

#include <string>

// Moves the pointer to (x, y) of the screen of `displayName` (":N") and
// counts the opaque pixels of the cursor image shown there; -1 when the
// server cannot be asked.
int visibleCursorPixels(const std::string& displayName, int x, int y);

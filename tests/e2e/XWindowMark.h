// A property of our own on a window, set and read back through Xlib: a
// window that is closed and made again may get the old id, but never the
// old window's properties. Apart from the tests' sources, since Xlib's
// macros break gtest's headers.
#pragma once

#include <string>

// Sets the string property "AFTERGLOW_TEST_MARK" of window `id` on
// `displayName` (":N"); false when the server or the window cannot be
// reached.
bool markWindow(const std::string& displayName, unsigned long id, const std::string& mark);
// The window's "AFTERGLOW_TEST_MARK", empty when it has none or is gone.
std::string windowMark(const std::string& displayName, unsigned long id);

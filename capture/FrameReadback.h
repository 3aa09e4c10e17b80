// The finished frame read back from the recorded window framebuffer (the
// capture's own surface, not 0 under sdl12-compat), as top-down RGB rows:
// files and ffmpeg want the top row first, GL answers bottom-up.
// It reads only: the pack alignment, read buffer and framebuffer binding it
// changes are put back.
#pragma once

#include <cstdint>
#include <vector>

// WindowWidth * WindowHeight * 3 bytes, valid until the next call.
const std::vector<uint8_t>& readFrame();

// Writes 24-bit uncompressed Windows BMP files, the only image format the demo
// reads. Rows go in top-down and are stored bottom-up as the format wants, so
// SDL's loader hands back the same top-down rows (row 0 = texture t = 0).
// It does not write palettes, alpha or compression, and stamps no time or
// other varying field: the same pixels always give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// `rgb` holds width * height * 3 bytes, red first, top row first.
// Returns false and fills `error` with a one-line reason on failure.
bool writeBmp24(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
                std::string& error);

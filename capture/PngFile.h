// Writes one 8-bit RGB PNG, and reads a PNG back as 8-bit RGB (the contact
// sheet's stills, the tests' pictures). Rows are top-down both ways. No other
// format is written, no colour management, no metadata (so equal pictures
// give equal files).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

bool writePngFile(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbTopDown);

// Any PNG libpng reads, converted to 8-bit RGB. False for a missing or
// unreadable file, and then the outputs are left as they were.
bool readPngFile(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgbTopDown);

// Writes one 8-bit RGB PNG. Rows are given top-down. No other format, no
// colour management, no metadata (so equal pictures give equal files).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

bool writePngFile(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbTopDown);

// Writes one 8-bit RGB PNG, and reads a PNG back as 8-bit RGB (the contact
// sheet's stills, the tests' pictures). Rows are top-down both ways. No other
// format is written, no colour management, no metadata (so equal pictures
// give equal files).
// A file is written under a hidden name beside its final one and renamed
// over it only once complete: a full disk, a file-size limit or a crash
// leaves whatever was there before, and a symlink at the name is replaced,
// never written through.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// False with errno saying why (ENOSPC, EFBIG, EISDIR, ...); nothing is left
// under either name then.
bool writePngFile(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbTopDown);
// The same, row y (top first, width * 3 bytes) asked for in order, so a
// picture never has to be held whole. A null row abandons the file (false).
bool writePngFile(const std::string& path, int width, int height,
                  const std::function<const uint8_t*(int y)>& rowTopDown);

// Any PNG libpng reads, converted to 8-bit RGB. False for a missing or
// unreadable file, and then the outputs are left as they were.
bool readPngFile(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgbTopDown);

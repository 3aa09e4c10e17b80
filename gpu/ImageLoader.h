// Loads a BMP file into a texture slot for the start-up script. The file is
// untrusted input: its header is checked before SDL decodes it and the decoded
// surface is checked against the header, so a bad file ends the program with
// one line instead of crashing it.
// It does not search paths, cache images or accept other formats than BMP.
#pragma once

#include <string>

struct SDL_Surface;

// Loads path and uploads it into slot with gTextures.uploadTexture. A missing,
// unreadable or refused image prints "Couldn't load image <path>: <reason>"
// to stderr and exits with status 1.
void loadTextureImage(int slot, const char* path, float wrapMode);

// The largest width or height accepted, whatever GL allows.
const int MaxImageSize = 8192;

// The checked loader underneath, without GL: a 24-bit BGR surface with rows
// padded to 4 bytes (free it with SDL_FreeSurface), or nullptr with the reason
// in *error. Width and |height| must be at most maxSize.
SDL_Surface* loadBmp24(const char* path, int maxSize, std::string* error);

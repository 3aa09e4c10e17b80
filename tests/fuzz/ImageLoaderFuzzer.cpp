// libFuzzer harness: any bytes as a BMP file for the checked image loader.
// The loader must refuse what it cannot use with a reason, never read or
// write out of bounds (ASan) or compute out of range (UBSan). The bytes go
// through a memory file, so the loader opens them by path as it opens the
// data folder's images.
#include <SDL/SDL.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "gpu/ImageLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fd = memfd_create("image.bmp", MFD_CLOEXEC);
  if (fd < 0) return 0;
  for (size_t done = 0; done < size;) {
    ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  std::string error;
  // Small limit: a header may ask for the largest picture there is, and an
  // 8192 x 8192 surface per input would make the run slow, not deeper.
  SDL_Surface* surface = loadBmp24(path.c_str(), 1024, &error);
  if (surface) {
    // Every row the loader hands out must be readable to its end.
    volatile uint8_t sink = 0;
    const uint8_t* pixels = static_cast<const uint8_t*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y) sink = sink ^ pixels[y * surface->pitch + surface->w * 3 - 1];
    SDL_FreeSurface(surface);
  } else if (error.empty()) {
    fprintf(stderr, "refused without a reason\n");
    __builtin_trap();
  }
  close(fd);
  return 0;
}

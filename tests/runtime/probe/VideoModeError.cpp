// Asks the SDL 1.2 it is linked (or LD_LIBRARY_PATH-loaded) with for the
// demo's video mode and prints SDL's reason when it refuses, one line on
// stdout, status 0; status 1 if the mode was set after all.
// The window tests compare the demo's "Couldn't set video mode" line with
// this: classic SDL, sdl12-compat over SDL 2 and over SDL 3 word the same
// failure three ways, and the line must carry whichever the library gives.
#include <SDL/SDL.h>

#include <cstdio>

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) < 0) {
    printf("%s\n", SDL_GetError());
    return 0;
  }
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  const int ok = SDL_SetVideoMode(1024, 768, info ? info->vfmt->BitsPerPixel : 0, SDL_OPENGL | SDL_FULLSCREEN) != nullptr;
  if (!ok) printf("%s\n", SDL_GetError());
  SDL_Quit();
  return ok ? 1 : 0;
}

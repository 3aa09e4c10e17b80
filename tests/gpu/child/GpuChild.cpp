// Child process for the gpu tests, built against the AddressSanitizer engine:
// runs one start-up step that may end the process (an image load or a
// program load) in a real GL context, so the tests see its exit code, its
// messages on both streams, and any stray memory access.
//   gpu_child_asan image PATH       -> "uploaded WxH" and exit 0, or the loader's exit
//   gpu_child_asan program VERT FRAG -> "linked" and exit 0, or the library's exit
//   gpu_child_asan target W H       -> a W x H render target, "made" and exit 0,
//                                      or its status line and exit
#include <GL/glew.h>
#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gpu/ImageLoader.h"
#include "gpu/RenderTarget.h"
#include "gpu/ShaderLibrary.h"
#include "gpu/TextureTable.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s image PATH | program VERT FRAG | target W H\n", argv[0]);
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) < 0 || !SDL_SetVideoMode(64, 64, 0, SDL_OPENGL) || glewInit() != GLEW_OK) {
    fprintf(stderr, "child: no GL context: %s\n", SDL_GetError());
    return 3;
  }
  atexit(SDL_Quit);
  if (strcmp(argv[1], "image") == 0) {
    loadTextureImage(1, argv[2], GL_REPEAT);
    GLint w = 0, h = 0;
    glBindTexture(GL_TEXTURE_2D, gTextures.texture(1));
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    printf("uploaded %dx%d\n", w, h);
    return glGetError() == GL_NO_ERROR ? 0 : 4;
  }
  if (strcmp(argv[1], "program") == 0 && argc == 4) {
    // Any id of the start-up script: the failure messages name it by number.
    gShaders.loadProgram(SkyProgram, argv[2], argv[3]);
    printf("linked\n");
    return 0;
  }
  if (strcmp(argv[1], "target") == 0 && argc == 4) {
    new RenderTarget(atoi(argv[2]), atoi(argv[3]), GL_NEAREST);
    printf("made\n");
    return 0;
  }
  fprintf(stderr, "child: unknown mode %s\n", argv[1]);
  return 2;
}

// libFuzzer harness: the text the shader library assembles for the compiler
// from a file and its includes. An input is up to four files, a.glsl to
// d.glsl, separated by lines "%%"; a.glsl is expanded with a define set,
// as the start-up script does. Includes may name each other, nest, repeat,
// loop or name what is not there: each must end in a text or one line of
// error, never a crash, a sanitizer report or a runaway.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "gpu/ShaderLibrary.h"

namespace {

const char* const Names[] = {"a.glsl", "b.glsl", "c.glsl", "d.glsl"};
char gFolder[] = "/dev/shm/fuzz-shader-XXXXXX";

void removeFolder() {
  for (const char* name : Names) unlink((std::string(gFolder) + "/data/shaders/" + name).c_str());
  rmdir((std::string(gFolder) + "/data/shaders").c_str());
  rmdir((std::string(gFolder) + "/data").c_str());
  rmdir(gFolder);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The library reads "data/shaders/" below the working folder; in memory,
  // since every input rewrites the files (a disk folder is ten times slower).
  // A root without /dev/shm (a bare chroot) falls back to /tmp.
  if (!mkdtemp(gFolder)) {
    snprintf(gFolder, sizeof gFolder, "/tmp/fuzz-shader-XXXXXX");
    if (!mkdtemp(gFolder)) gFolder[0] = '\0';
  }
  if (!gFolder[0] || chdir(gFolder) != 0 || mkdir("data", 0755) != 0 || mkdir("data/shaders", 0755) != 0) {
    perror("fuzz_shader_text: cannot make its folder under /dev/shm or /tmp");
    exit(1);
  }
  atexit(removeFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  size_t from = 0;
  for (int k = 0; k < 4; ++k) {
    const std::string path = std::string("data/shaders/") + Names[k];
    if (from > input.size()) {
      unlink(path.c_str());
      continue;
    }
    size_t end = input.find("\n%%\n", from);
    if (end == std::string::npos) end = input.size();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << input.substr(from, end - from);
    from = end + 4;
  }
  ShaderLibrary library;
  library.defines = "#define SCREEN_WIDTH 1024\n#define SCREEN_HEIGHT 768\n";
  std::string error;
  std::vector<std::string> files;
  const std::string text = library.tryExpandedSource("a.glsl", &error, &files);
  // An error is one line, and then there is no text.
  if (!error.empty() && (!text.empty() || error.find('\n') != error.size() - 1)) __builtin_trap();
  if (error.empty() && (files.empty() || files[0] != "a.glsl")) __builtin_trap();
  return 0;
}

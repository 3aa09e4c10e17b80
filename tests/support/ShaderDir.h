// A private working directory with a "data/shaders/" folder, for tests that
// load programs from files without touching the build tree's data folder.
// The folder is a TempDir (gone with the object); the working directory is
// the folder's for the object's life and goes back afterwards.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/TempDir.h"

class ShaderDir {
 public:
  ShaderDir() : dir_("gputest") {
    std::filesystem::create_directories(dir_ / "data/shaders");
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) abort();
    previous_ = cwd;
    if (chdir(root().c_str()) != 0) abort();
  }
  ~ShaderDir() {
    if (chdir(previous_.c_str()) != 0) abort();
  }
  const std::string& root() const { return dir_.path(); }
  void write(const std::string& name, const std::string& text) const {
    FILE* f = fopen((dir_ / ("data/shaders/" + name)).c_str(), "wb");
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
  }

 private:
  TempDir dir_;
  std::string previous_;
};

// A private working directory with a "data/shaders/" folder, for tests that
// load programs from files without touching the build tree's data folder.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

class ShaderDir {
 public:
  ShaderDir() {
    char pattern[] = "/tmp/gputest-XXXXXX";
    root_ = mkdtemp(pattern);
    std::string cmd = "mkdir -p " + root_ + "/data/shaders";
    if (system(cmd.c_str()) != 0) abort();
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) abort();
    previous_ = cwd;
    if (chdir(root_.c_str()) != 0) abort();
  }
  ~ShaderDir() {
    if (chdir(previous_.c_str()) != 0) abort();
    std::string cmd = "rm -rf " + root_;
    if (system(cmd.c_str()) != 0) abort();
  }
  const std::string& root() const { return root_; }
  void write(const std::string& name, const std::string& text) const {
    FILE* f = fopen((root_ + "/data/shaders/" + name).c_str(), "wb");
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
  }

 private:
  std::string root_;
  std::string previous_;
};

// Live shader reload for the studio: every program rebuilt on demand, and the
// programs built from a file rebuilt when that file changes on disk (found by
// polling: modification time, size and inode, so an editor's save by rename
// counts too; every file a program includes is watched with it). A program
// that fails to build keeps the old one; each failure (the file's name and
// the compiler's log, on one line) is said once per round, however many
// programs share the file.
// It does not redraw anything and never ends the process: what the next frame
// draws is the caller's business.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <map>
#include <string>
#include <vector>

class ShaderLibrary;

class ShaderWatch {
 public:
  // Takes the files' present state as already seen.
  explicit ShaderWatch(ShaderLibrary& library);

  // Rebuilds every program now. True when at least one was rebuilt.
  bool reloadAll();
  // Rebuilds the programs whose files changed since the last look. True when
  // at least one was rebuilt. Only stats the files.
  bool poll();

 private:
  struct Stamp {
    bool exists = false;
    timespec modified{};
    off_t size = 0;
    ino_t inode = 0;
    bool operator!=(const Stamp& o) const;
  };
  static Stamp stampOf(const std::string& file);
  // Programs with at least one file, by id.
  std::vector<int> programIds() const;
  bool rebuild(const std::vector<int>& ids, const std::vector<std::string>& why);

  ShaderLibrary& library;
  std::map<std::string, Stamp> stamps;
};

#include "studio/ShaderWatch.h"

#include <sys/stat.h>

#include <cstdio>
#include <set>

#include "base/DataFile.h"
#include "gpu/ShaderLibrary.h"

namespace {

// A compiler log on one line: its own lines joined, the trailing ones dropped.
std::string oneLine(const std::string& log) {
  std::string text;
  for (char c : log) text += (c == '\n' || c == '\r') ? ' ' : c;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  size_t at;
  while ((at = text.find("  ")) != std::string::npos) text.erase(at, 1);
  return text;
}

}  // namespace

bool ShaderWatch::Stamp::operator!=(const Stamp& o) const {
  return exists != o.exists || modified.tv_sec != o.modified.tv_sec || modified.tv_nsec != o.modified.tv_nsec ||
         size != o.size || inode != o.inode;
}

ShaderWatch::Stamp ShaderWatch::stampOf(const std::string& file) {
  Stamp stamp;
  struct stat info;
  if (!statDataFile(ShaderLibrary::shaderPath(file), info)) return stamp;
  stamp.exists = true;
  stamp.modified = info.st_mtim;
  stamp.size = info.st_size;
  stamp.inode = info.st_ino;
  return stamp;
}

ShaderWatch::ShaderWatch(ShaderLibrary& library) : library(library) {
  for (int id : programIds())
    for (const std::string& file : library.programFiles(id)) stamps[file] = stampOf(file);
}

std::vector<int> ShaderWatch::programIds() const {
  std::vector<int> ids;
  for (const auto& entry : library.programs)
    if (!library.programFiles(entry.first).empty()) ids.push_back(entry.first);
  return ids;
}

bool ShaderWatch::reloadAll() {
  for (auto& entry : stamps) entry.second = stampOf(entry.first);
  return rebuild(programIds(), {"every file"});
}

bool ShaderWatch::poll() {
  std::set<std::string> changed;
  for (auto& entry : stamps) {
    Stamp now = stampOf(entry.first);
    if (now != entry.second) changed.insert(entry.first);
    entry.second = now;
  }
  if (changed.empty()) return false;
  std::vector<int> ids;
  for (int id : programIds())
    for (const std::string& file : library.programFiles(id))
      if (changed.count(file)) {
        ids.push_back(id);
        break;
      }
  return rebuild(ids, std::vector<std::string>(changed.begin(), changed.end()));
}

bool ShaderWatch::rebuild(const std::vector<int>& ids, const std::vector<std::string>& why) {
  // A file shared by several programs fails in each of them the same way;
  // without the program's id the messages are one, said once.
  std::set<std::string> said;
  int rebuilt = 0;
  for (int id : ids) {
    const RebuildFailure failure = library.rebuildProgram(id);
    if (!failure.failed()) {
      ++rebuilt;
      continue;
    }
    const std::string message = oneLine(failure.messageWithoutId);
    if (said.insert(message).second) fprintf(stderr, "Shader reload: %s; the old program stays\n", message.c_str());
  }
  // A rebuilt program may include a file it did not include before.
  for (int id : ids)
    for (const std::string& file : library.programFiles(id))
      if (!stamps.count(file)) stamps[file] = stampOf(file);
  // Also for the viewer (and the tests): which change took effect.
  std::string files;
  for (const std::string& f : why) files += (files.empty() ? "" : ", ") + f;
  fprintf(stderr, "Shader reload (%s): %d of %zu programs rebuilt\n", files.c_str(), rebuilt, ids.size());
  return rebuilt > 0;
}

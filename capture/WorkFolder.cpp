#include "capture/WorkFolder.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "capture/FilePath.h"

namespace {

const std::string Prefix = ".afterglow-capture-";
// In a work folder: the name of the output it makes.
const char* const OutputMark = "output";

// The owner's id in a name made here, or 0 for any other name.
pid_t ownerOf(const std::string& name) {
  if (name.compare(0, Prefix.size(), Prefix) != 0) return 0;
  char* end = nullptr;
  const long pid = strtol(name.c_str() + Prefix.size(), &end, 10);
  return pid > 0 && *end == '-' ? static_cast<pid_t>(pid) : 0;
}

bool ownerGone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

std::string ownedNamePrefix() { return Prefix + std::to_string(getpid()) + "-"; }

void removeAbandonedWork(const std::string& folder) {
  std::error_code ignored;
  for (std::filesystem::directory_iterator it(folder, ignored), end; !ignored && it != end; it.increment(ignored)) {
    const pid_t owner = ownerOf(it->path().filename());
    std::error_code failed;
    if (owner > 0 && owner != getpid() && ownerGone(owner)) std::filesystem::remove_all(it->path(), failed);
  }
}

std::string createWorkFolder(const std::string& output, std::string& error) {
  const std::string folder = folderOf(output);
  const std::string name = fileNameOf(output);
  removeAbandonedWork(folder);
  std::string pattern = folder + "/" + ownedNamePrefix() + "XXXXXX";
  if (!mkdtemp(&pattern[0])) {
    error = "cannot create a work folder beside " + output + ": " + strerror(errno);
    return "";
  }
  // The lock: each work folder names the one output it makes. Written
  // before the others are looked at, so of two captures started at once at
  // least one sees the other.
  {
    std::ofstream mark(pattern + "/" + OutputMark, std::ios::trunc);
    mark << name;
  }
  std::error_code ignored;
  for (std::filesystem::directory_iterator it(folder, ignored), end; !ignored && it != end; it.increment(ignored)) {
    const pid_t owner = ownerOf(it->path().filename());
    if (owner <= 0 || owner == getpid() || ownerGone(owner)) continue;
    std::ifstream mark(it->path() / OutputMark);
    std::string writing;
    if (!mark || !std::getline(mark, writing) || writing != name) continue;
    removeWorkFolder(pattern);
    error = "another capture (process " + std::to_string(owner) + ") is writing " + output +
            " now: wait for it to end, or write to another name";
    return "";
  }
  return pattern;
}

void removeWorkFolder(const std::string& folder) {
  if (folder.empty() || ownerOf(fileNameOf(folder)) == 0) return;
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

std::string workFolderOf(const std::string& segmentFile) {
  if (ownerOf(fileNameOf(segmentFile)) > 0) return segmentFile;
  const std::string folder = folderOf(segmentFile);
  return ownerOf(fileNameOf(folder)) > 0 ? folder : "";
}

#include "capture/WorkFolder.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "capture/CaptureOptions.h"

namespace {

const std::string Prefix = ".demo-capture-";

std::string lastPart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The owner's id in a name made here, or 0 for any other name.
pid_t ownerOf(const std::string& name) {
  if (name.compare(0, Prefix.size(), Prefix) != 0) return 0;
  char* end = nullptr;
  const long pid = strtol(name.c_str() + Prefix.size(), &end, 10);
  return pid > 0 && *end == '-' ? static_cast<pid_t>(pid) : 0;
}

bool ownerGone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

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
  removeAbandonedWork(folder);
  std::string pattern = folder + "/" + Prefix + std::to_string(getpid()) + "-XXXXXX";
  if (!mkdtemp(&pattern[0])) {
    error = "cannot create a work folder beside " + output + ": " + strerror(errno);
    return "";
  }
  return pattern;
}

void removeWorkFolder(const std::string& folder) {
  if (folder.empty() || ownerOf(lastPart(folder)) == 0) return;
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

std::string workFolderOf(const std::string& segmentFile) {
  if (ownerOf(lastPart(segmentFile)) > 0) return segmentFile;
  const std::string folder = folderOf(segmentFile);
  return ownerOf(lastPart(folder)) > 0 ? folder : "";
}

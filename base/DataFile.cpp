#include "base/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Relative paths are opened against this folder: the working directory
// until openDataFolder opens the data folder itself, whose paths then lose
// their "data/".
int gDataBase = AT_FDCWD;
std::string gDataFolder;

std::string inDataFolder(const std::string& path) {
  if (gDataFolder.empty() || path.compare(0, 5, "data/") != 0) return path;
  return path.substr(5);
}

std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "is a directory, not a file";
  if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
  if (S_ISSOCK(mode)) return "is a socket, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
  return "is not a regular file";
}

}  // namespace

bool openDataFolder(const std::string& folder, std::string& whyNot) {
  const int fd = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    whyNot = "cannot open the data folder " + folder + ": " + strerror(errno);
    return false;
  }
  if (gDataBase != AT_FDCWD) close(gDataBase);
  gDataBase = fd;
  gDataFolder = folder;
  return true;
}

bool statDataFile(const std::string& path, struct stat& info) {
  return fstatat(gDataBase, inDataFolder(path).c_str(), &info, 0) == 0;
}

DataFile::DataFile(const std::string& path) {
  // O_NONBLOCK only matters for the open itself: a FIFO without a writer
  // would otherwise wait here for ever. A regular file ignores the flag.
  const int fd = openat(gDataBase, inDataFolder(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    why = strerror(errno);
    // A file gone from a folder that was chosen whole: say which folder.
    if (errno == ENOENT && !gDataFolder.empty()) why += " in the data folder " + gDataFolder;
    return;
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    why = strerror(errno);
    close(fd);
    return;
  }
  if (!S_ISREG(st.st_mode)) {
    why = kindOf(st.st_mode);
    special = true;
    close(fd);
    return;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  descriptor = fd;
  bytes = static_cast<int64_t>(st.st_size);
}

DataFile::~DataFile() {
  if (descriptor >= 0) close(descriptor);
}

FILE* DataFile::releaseAsStream() {
  if (descriptor < 0) return nullptr;
  FILE* stream = fdopen(descriptor, "rb");
  if (!stream) {
    why = strerror(errno);
    close(descriptor);
  }
  descriptor = -1;
  return stream;
}

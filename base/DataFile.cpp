#include "base/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Relative paths are opened against this folder: the working directory
// unless findDataFolder chose the executable's.
int gDataBase = AT_FDCWD;

bool isFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "is a directory, not a file";
  if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
  if (S_ISSOCK(mode)) return "is a socket, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
  return "is not a regular file";
}

}  // namespace

bool findDataFolder(std::string& whyNot) {
  if (isFolder("data")) return true;
  char cwd[4096] = ".";
  if (!getcwd(cwd, sizeof cwd)) strcpy(cwd, ".");
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string beside = "(the program's folder is unknown)";
  if (n > 0) {
    exe[n] = '\0';
    std::string folder(exe);
    folder = folder.substr(0, folder.rfind('/'));
    if (folder.empty()) folder = "/";
    if (isFolder(folder + "/data")) {
      const int fd = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (fd >= 0) {
        gDataBase = fd;
        return true;
      }
    }
    beside = folder;
  }
  whyNot = std::string("no data/ folder in the working directory ") + cwd + " nor beside the program in " + beside +
           " (run it from the folder that holds data/)";
  return false;
}

bool statDataFile(const std::string& path, struct stat& info) { return fstatat(gDataBase, path.c_str(), &info, 0) == 0; }

DataFile::DataFile(const std::string& path) {
  // O_NONBLOCK only matters for the open itself: a FIFO without a writer
  // would otherwise wait here for ever. A regular file ignores the flag.
  const int fd = openat(gDataBase, path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    why = strerror(errno);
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

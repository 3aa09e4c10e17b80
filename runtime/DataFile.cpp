/*
 * Opens a path for reading and keeps the descriptor only if it is a regular file; otherwise the
 * reason is left in why.
 */
#include "runtime/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "is a directory, not a file";
  if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
  if (S_ISSOCK(mode)) return "is a socket, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
  return "is not a regular file";
}

}  // namespace

DataFile::DataFile(const std::string& path) {
  // O_NONBLOCK only matters for the open itself: a FIFO without a writer
  // would otherwise wait here for ever. A regular file ignores the flag.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    why = strerror(errno);
    return;
  }
  struct stat st;
  // Asks the open descriptor, not the path, so the answer holds even if the path is replaced
  // meanwhile.
  if (fstat(fd, &st) != 0) {
    // Read before close, which may overwrite errno.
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

// Ownership passes to the stream, which the caller must fclose. Success or failure, descriptor
// ends at -1, so the destructor closes nothing twice and a second call returns null.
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

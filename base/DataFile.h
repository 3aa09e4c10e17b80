// DataFile: one file of the data folder opened for reading, and only if it is
// a regular file. Every reader of the data folder (shaders, images, music)
// opens through it, because the folder is untrusted: a FIFO in place of a
// file would block open() for ever, a directory opens fine and then reads as
// an error or as a size of 2^63-1, and a device can be endless.
// It does not read, map or cache anything; it hands out the descriptor (or a
// stdio stream on it) and the size fstat gives, which is 64-bit, so files of
// 4 GiB and more report their real size.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct stat;

// From now on "data/..." is opened inside `folder` (absolute), the data
// folder DataFolder chose; before this call it is opened from the working
// directory. The paths themselves stay "data/...". False, with one line in
// whyNot, when the folder cannot be opened.
bool openDataFolder(const std::string& folder, std::string& whyNot);

// stat() of "data/..." where DataFile opens it from; false when it is not
// there. Nothing is opened, so it is safe on a FIFO.
bool statDataFile(const std::string& path, struct stat& info);

class DataFile {
 public:
  // Never blocks: the file is opened non-blocking and checked with fstat
  // before anything is read.
  explicit DataFile(const std::string& path);
  ~DataFile();
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  bool ok() const { return descriptor >= 0; }
  // Why it is not ok, to end a message with: "No such file or directory"
  // (followed by " in the data folder <folder>" once one is open),
  // "is a directory, not a file", "is a FIFO, not a regular file", ...
  const std::string& whyNot() const { return why; }
  // The path names something, but not a regular file (ok() is false).
  bool notRegular() const { return special; }
  int fd() const { return descriptor; }
  int64_t size() const { return bytes; }

  // A "rb" stream on the descriptor; closing the stream closes the file, and
  // this object no longer does. nullptr (and the file closed) if fdopen fails.
  FILE* releaseAsStream();

 private:
  int descriptor = -1;
  int64_t bytes = 0;
  bool special = false;
  std::string why;
};

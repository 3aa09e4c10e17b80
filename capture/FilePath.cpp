/*
 * Pure string matching and splitting at the last slash: "/a/b.mp4" gives "/a" and "b.mp4", while
 * "a/" gives "a" and an empty name.
 */
#include "capture/FilePath.h"

#include <cstring>

bool hasSuffix(const std::string& s, const char* suffix) {
  size_t n = strlen(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

std::string folderOf(const std::string& file) {
  size_t slash = file.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : file.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

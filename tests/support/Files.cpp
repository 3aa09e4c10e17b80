/*
 * Copies the stream buffer's characters unformatted, so whitespace and zero bytes survive.
 */
#include "tests/support/Files.h"

#include <fstream>
#include <iterator>

std::string readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Bytes from the fuzzer as a program's command line: one argument a line,
// the program's name first, argv ending in a null pointer as main gets it.
// A last line without its newline is an argument; an empty last one is not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ArgumentLines {
  std::vector<std::string> args;
  // Points into args: rebuilt whole, never kept past a change to args.
  std::vector<char*> argv;

  ArgumentLines(const char* program, const uint8_t* data, size_t size) : args{program} {
    std::string arg;
    for (size_t i = 0; i < size; ++i) {
      if (data[i] == '\n') {
        args.push_back(arg);
        arg.clear();
      } else {
        arg += static_cast<char>(data[i]);
      }
    }
    if (!arg.empty()) args.push_back(arg);
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
  }
  ArgumentLines(const ArgumentLines&) = delete;
  ArgumentLines& operator=(const ArgumentLines&) = delete;

  int argc() const { return static_cast<int>(args.size()); }
};

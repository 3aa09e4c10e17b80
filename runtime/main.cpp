// The production's entry: no arguments, no configuration.
#include <cstdio>
#include <string>

#include "runtime/DataFile.h"
#include "runtime/Entry.h"
#include "runtime/MainLoop.h"

int main(int, char**) {
  std::string why;
  if (!findDataFolder(why)) {
    fprintf(stderr, "Couldn't find the data folder: %s\n", why.c_str());
    return 1;
  }
  startProduction();
  runMainLoop();
}

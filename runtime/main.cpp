// The production's entry: no arguments, no configuration.
#include "runtime/Entry.h"
#include "runtime/MainLoop.h"

int main(int, char**) {
  startProduction();
  runMainLoop();
}

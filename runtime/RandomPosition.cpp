#include "runtime/RandomPosition.h"

#include <cstdlib>
#include <cstring>

namespace {
// Stands in while the show's table is copied; never drawn from.
char gStandIn[128];
}  // namespace

// initstate() and setstate() write the position into the table they leave
// and read it from the one they enter: the show's table is only complete,
// position included, while another one is in use.
void RandomPosition::take() {
  char* table = initstate(1, gStandIn, sizeof gStandIn);
  std::memcpy(saved, table, sizeof saved);
  setstate(table);
}

void RandomPosition::put() const {
  char* table = initstate(1, gStandIn, sizeof gStandIn);
  std::memcpy(table, saved, sizeof saved);
  setstate(table);
}

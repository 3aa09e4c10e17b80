/*
 * Keeps one process-wide callback; each setShowEnd replaces the one before.
 */
#include "base/ShowEnd.h"

#include <cstdlib>

namespace {

ShowEnd gShowEnd = nullptr;

}  // namespace

void setShowEnd(ShowEnd end) { gShowEnd = end; }

void endShow() {
  if (gShowEnd) gShowEnd();
  exit(0);
}

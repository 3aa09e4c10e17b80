/*
 * Walks the argument list once from left to right, filling the caller's options as it goes and
 * stopping at the first argument it cannot take. Because the struct is written along the way, a
 * false return can leave earlier settings in it.
 */
#include "web/WebOptions.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "runtime/DemoClock.h"

namespace {

// Both bounds are inclusive, and text left after the number fails, so "30s" is refused. On failure
// *out keeps its old value.
bool number(const char* text, double low, double high, double* out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (*end != '\0' || !std::isfinite(v) || v < low || v > high) return false;
  *out = v;
  return true;
}

}  // namespace

bool parseWebOptions(int argc, char** argv, WebOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (a == "--at") {
      if (!number(value, 0.0, DemoEndTime, &o.at)) {
        error = "at= wants a time in seconds from 0 to 180";
        return false;
      }
      ++i;
    } else if (a == "--fps") {
      if (!number(value, 1.0, 1000.0, &o.fps)) {
        error = "fps= wants a rate from 1 to 1000 frames a second";
        return false;
      }
      ++i;
    } else if (a == "--paused") {
      o.paused = true;
    } else if (a == "--step") {
      o.step = true;
    } else if (a == "--draw-log") {
      o.drawLog = true;
    } else if (a == "--bench") {
      o.bench = true;
    } else if (a == "--fault" && value && std::strcmp(value, "normals") == 0) {
      o.transposedNormals = true;
      ++i;
    } else {
      error = "unknown page parameter " + a + " (known: at, paused, fps, step, drawlog, bench, fault=normals)";
      return false;
    }
  }
  // Checked after the loop so that --fps may stand before or after --step. A rate of 0.0 can only
  // mean none was given, since --fps accepts nothing below 1.
  if ((o.step || o.bench) && o.fps == 0.0) {
    error = "step and bench need fps=N: they run on the fixed virtual clock";
    return false;
  }
  return true;
}

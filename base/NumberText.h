// A command-line number: the whole text, a finite double, nothing after it.
// Both programs' option parsers read their numbers through this one, so the
// two agree on what "5", "5.", "1e3" and "0x10" mean; the range and the
// message are each option's own. Inline: the capture's parsing library links
// without the engine.
#pragma once

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>

inline bool parseNumber(const char* text, double& out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  errno = 0;
  out = strtod(text, &end);
  // + 0.0 turns -0 into 0, which would otherwise print as "-0" in names.
  out += 0.0;
  // strtod flags an underflow (1e-320, 1e-400) as a range error too, but
  // the tiny value it gives back, or 0, is the number written: only an
  // overflow is out of range, and isfinite catches that.
  const bool tiny = errno == ERANGE && std::fabs(out) <= DBL_MIN;
  return (errno == 0 || tiny) && end != text && *end == '\0' && std::isfinite(out);
}

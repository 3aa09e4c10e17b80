// A command-line number: the whole text, a finite double, nothing after it,
// and the text that reads back as the same double.
// Both programs' option parsers read their numbers through this one, so the
// two agree on what "5", "5.", "1e3" and "0x10" mean; the range and the
// message are each option's own.
#pragma once

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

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

// The shortest-safe text of a double that parseNumber reads back as the very
// same value (17 significant digits): for arguments a program writes for
// itself, where a rounded time would land on another frame.
inline std::string exactNumberText(double value) {
  char text[40];
  snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// libFuzzer harness: any bytes as the live demo's command line, one argument
// a line, through its option parser, and an accepted line's music offset
// through the sample it starts at. Neither may crash or trip a sanitizer;
// a refusal is one line; what is accepted holds together.
#include <cmath>
#include <cstdint>
#include <string>

#include "studio/DemoOptions.h"
#include "tests/fuzz/ArgumentLines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ArgumentLines line("afterglow", data, size);

  DemoOptions options;
  std::string error;
  if (!parseDemoOptions(line.argc(), line.argv.data(), options, error)) {
    if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();
    return 0;
  }
  // --help and --version end the program before the rest is checked:
  // "--fullscreen -h" is the usage, not a full-screen studio.
  if (options.help || options.version) return 0;
  if (!std::isfinite(options.from) || !std::isfinite(options.avOffsetMs) || options.from < 0.0) __builtin_trap();
  if (options.fullscreen && !options.studio) __builtin_trap();
  // Any accepted offset at any demo time gives a sample, not an overflow.
  for (double t : {0.0, options.from, 179.999}) (void)musicFrameAt(t, options.avOffsetMs);
  return 0;
}

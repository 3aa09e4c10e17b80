// libFuzzer harness: any bytes as the capture's command line, one argument a
// line, through the option parser and, when it accepts them, the frame plan
// for one to sixteen jobs. Neither may crash, trip a sanitizer or run away:
// a plan is bounded by the show (a spacing of 1e-300 s once planned 1.8e302
// stills), and every refusal is one line.
#include <cstdint>
#include <cstdio>
#include <string>

#include "capture/CaptureOptions.h"
#include "capture/CapturePlan.h"
#include "tests/fuzz/ArgumentLines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ArgumentLines line("afterglow-capture", data, size);

  CaptureOptions options;
  std::string error;
  if (!parseCaptureOptions(line.argc(), line.argv.data(), options, error)) {
    if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();
    return 0;
  }
  // --help and --version end the program before the rest is checked or
  // planned: a line with them may carry any --fps (this once planned at 0
  // fps).
  if (options.help || options.version) return 0;
  const int jobs = 1 + (size > 0 ? data[0] % 16 : 0);
  CapturePlan plan;
  if (!planCapture(options, jobs, (size & 1) != 0, plan, error)) {
    if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();
    return 0;
  }
  // A plan that was made holds together: segments in order, covering what
  // is planned, each inside the show.
  long written = 0;
  for (const CaptureSegment& s : plan.segments) {
    if (s.first > s.last || s.last > plan.showLastFrame || s.framesPlanned <= 0) __builtin_trap();
    written += s.framesPlanned;
  }
  if (plan.segments.empty() || written != plan.planned) __builtin_trap();
  return 0;
}

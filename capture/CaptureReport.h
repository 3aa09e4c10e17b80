// The capture's closing lines on standard error, the same whether one
// process or a pool of jobs did the work: where a stop left the show, and
// what was written where.
// It does not decide whether the capture succeeded.
#pragma once

#include <string>

// `written` frames (or stills) went to `videoFile` and/or `pngDir` (either
// empty for none); `stopped` prints where a stop left the show first.
// Quiet, a run that did all it was asked says nothing; a stop is still told.
void reportWritten(long written, bool stopped, double stoppedAt, const std::string& videoFile,
                   const std::string& pngDir, bool quiet);

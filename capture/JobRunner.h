// Parallel capture: the plan's segments rendered by as many copies of this
// program side by side (each seeks to its segment), llvmpipe's threads
// divided among them, one progress line for all, and the parts joined into
// what a single process would have written: PNG files under their own names,
// one video with the music muxed once over the whole span, or the contact
// sheet.
// Ctrl-C or SIGTERM stops every job; the contiguous frames done from the
// start of the span are kept (joined into a playable file), the rest is
// removed. A job that fails stops the others; no half-joined file is left
// under the final name. It does no GL itself.
// This file only runs the steps: the pool (JobPool), the join (JobJoin) and
// the closing lines (CaptureReport).
#pragma once

#include <string>

struct CaptureOptions;
struct CapturePlan;
class Sound;

// Returns the exit status: 0 done, 130 stopped, 1 failed (its line printed).
// argv is the capture's own command line, handed to the jobs as it is.
// music: muxed into the joined video, or null for none.
int runJobs(int argc, char** argv, const CaptureOptions& options, const CapturePlan& plan, const Sound* music);

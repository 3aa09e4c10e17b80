// The capture's jobs as child processes: each one this program again with
// its segment on the command line, an X server of its own and its share of
// llvmpipe's threads; their progress lines read as they come into one
// progress bar; all of them stopped once a stop is asked for or one fails.
// It does not join what the jobs wrote or report it (JobJoin, CaptureReport).
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

#include "capture/XvfbServer.h"

struct CapturePlan;

// The cores this process may run on (its affinity mask: taskset counts, the
// machine's total does not).
int usableCores();

// llvmpipe's threads (LP_NUM_THREADS) for each of `jobs` processes: the
// LP_NUM_THREADS given, or else the usable cores, shared out, at least one
// each (0 for a given value below one). Always 0, the drawing thread
// rasterising itself, when every still is reached by seeking: that is nearly
// all the work, and threads woken for every empty pass on the way cost more
// than they give.
int threadsPerJob(const CapturePlan& plan, size_t jobs);

struct Job {
  // An X server of the job's own. SDL 1.2 grabs the pointer for a full-screen
  // window and waits, retrying for ever, until it has it: two jobs on one
  // display would take turns instead of running side by side. The capture
  // reads its frames from a framebuffer of its own, so the display only has
  // to exist.
  XvfbServer display;
  pid_t pid = -1;
  int progress = -1;  // read end
  std::string pending;
  long framesDone = 0;  // as the job last reported
  bool running = false;
  int status = 0;
  std::string segmentFile;
};

// Starts the job for segment `index` of the plan with the capture's own
// command line (argv) and what the job adds to it. False with a one-line
// reason when its X server, its pipe or the process cannot be had.
bool startJob(Job& job, size_t index, int argc, char** argv, const CapturePlan& plan, const std::string& segmentFile,
              int threads, std::string& error);

// Polls the started jobs until every one has ended, their progress shown in
// one line for all unless `quiet`. Once `stop` is set or a job fails (its line printed; `failed`
// set, and also taken as set when it comes in true) every job still running
// gets SIGTERM. Returns the frames the jobs wrote in all.
long waitForJobs(std::vector<Job>& jobs, const CapturePlan& plan, const volatile sig_atomic_t& stop, bool quiet,
                 bool& failed);

/*
 * Runs a capture as several copies of this same program and follows them to their end. Each job
 * gets its own display, a share of the rasteriser threads and the write end of a pipe, on which it
 * reports its frame count as lines of text. One loop then polls the pipes, reaps exits and passes
 * on a stop or a first failure. The counts left in framesDone are what joining the parts later
 * relies on.
 */
#include "capture/JobPool.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/OutOfMemory.h"
#include "capture/CapturePlan.h"
#include "capture/ProgressBar.h"
#include "capture/Subprocess.h"

namespace {

// The progress pipe's end in every job.
const int JobProgressFd = 3;

// Each line is a running total, so the newest replaces framesDone. A read may end inside a number:
// "12\n1" sets 12 and keeps "1" in pending until the rest arrives. End of file or a real error
// sets progress to -1, which ends polling and draining.
void readProgress(Job& job) {
  char buffer[4096];
  ssize_t n = read(job.progress, buffer, sizeof buffer);
  if (n <= 0) {
    if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      close(job.progress);
      job.progress = -1;
    }
    return;
  }
  job.pending.append(buffer, static_cast<size_t>(n));
  size_t end;
  while ((end = job.pending.find('\n')) != std::string::npos) {
    job.framesDone = atol(job.pending.substr(0, end).c_str());
    job.pending.erase(0, end + 1);
  }
}

bool stoppedBySignal(int status) {
  return (WIFEXITED(status) && WEXITSTATUS(status) == 130) ||
         (WIFSIGNALED(status) && (WTERMSIG(status) == SIGINT || WTERMSIG(status) == SIGTERM ||
                                  WTERMSIG(status) == SIGHUP || WTERMSIG(status) == SIGQUIT));
}

std::string describe(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("signal ") + strsignal(WTERMSIG(status));
  return "an unknown end";
}

}  // namespace

// The affinity mask comes first, so a process pinned to 4 of 16 cores counts 4.
int usableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int>(n) : 1;
}

// The total is shared out rounding down, but at least one each: 8 over 3 jobs gives 2, 4 over 6
// gives 1. A given LP_NUM_THREADS below 1 yields 0. jobs must not be zero.
int threadsPerJob(const CapturePlan& plan, size_t jobs) {
  if (plan.stills && plan.seek) return 0;
  const char* given = getenv("LP_NUM_THREADS");
  long total = given && *given ? atol(given) : usableCores();
  if (total < 1) return 0;
  long each = total / static_cast<long>(jobs);
  // Under an address-space limit, as many as fit (maybe none).
  return rasteriserThreadsWithin(static_cast<int>(each < 1 ? 1 : each));
}

bool startJob(Job& job, size_t index, int argc, char** argv, const CapturePlan& plan, const std::string& segmentFile,
              int threads, std::string& error) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error = std::string("cannot create a pipe for a job: ") + strerror(errno);
    return false;
  }
  const CaptureSegment& s = plan.segments[index];
  // Both ends are inclusive: firstStill 4 with stillCount 3 is passed as "4:6".
  const unsigned long long first = plan.stills ? s.firstStill : s.first;
  const unsigned long long last = plan.stills ? s.firstStill + s.stillCount - 1 : s.last;
  SpawnRequest child;
  child.program = "/proc/self/exe";
  child.argv.assign(argv, argv + argc);
  child.argv[0] = "afterglow-capture";
  child.argv.insert(child.argv.end(), {"--quiet", "--jobs", "1", "--job", std::to_string(index), "--job-frames",
                                       std::to_string(first) + ":" + std::to_string(last), "--progress-fd",
                                       std::to_string(JobProgressFd)});
  if (!segmentFile.empty()) child.argv.insert(child.argv.end(), {"--segment-file", segmentFile});

  if (!job.display.start(error)) {
    error += ", or give --jobs 1";
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  child.env = {"LP_NUM_THREADS=" + std::to_string(threads), "DISPLAY=" + job.display.name()};
  child.fds.push_back({JobProgressFd, fds[1]});
  // Every job prints the same seven render-target lines; one copy is enough.
  if (index > 0) child.fds.push_back({1, -1});
  const bool started = spawnProcess(child, job.pid, error);
  // The parent must drop its write end, or reading would never meet end of file and the drain
  // after the job's exit would block.
  close(fds[1]);
  if (!started) {
    close(fds[0]);
    error = "cannot start a capture job: " + error;
    return false;
  }
  job.progress = fds[0];
  job.running = true;
  job.segmentFile = segmentFile;
  return true;
}

// failed is read as well as set: it must be false on entry, or the jobs are ended at once.
long waitForJobs(std::vector<Job>& jobs, const CapturePlan& plan, const volatile sig_atomic_t& stop, bool quiet,
                 bool& failed) {
  const size_t count = jobs.size();
  ProgressBar progress(plan.planned, !quiet);
  bool stopSent = false;
  long done = 0;
  for (;;) {
    std::vector<pollfd> fds;
    std::vector<size_t> owners;
    for (size_t k = 0; k < count; ++k)
      if (jobs[k].progress >= 0) {
        fds.push_back(pollfd{jobs[k].progress, POLLIN, 0});
        owners.push_back(k);
      }
    // The timeout lets exits and the stop flag be noticed while no job reports.
    if (!fds.empty() && poll(fds.data(), fds.size(), 250) > 0)
      for (size_t i = 0; i < fds.size(); ++i)
        if (fds[i].revents) readProgress(jobs[owners[i]]);

    bool anyRunning = false;
    for (size_t k = 0; k < count; ++k) {
      Job& job = jobs[k];
      if (!job.running) continue;
      int status = 0;
      if (!hasExited(job.pid, status)) {
        anyRunning = true;
        continue;
      }
      // Counts may still sit in the pipe after the exit, so it is read to its end before
      // framesDone is used.
      job.running = false;
      job.status = status;
      while (job.progress >= 0) readProgress(job);
      const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      // Only the first failure is reported; the jobs ended because of it, or by a requested stop,
      // are no news.
      if (!ok && !failed && !(stop && stoppedBySignal(status))) {
        const CaptureSegment& s = plan.segments[k];
        fprintf(stderr, "afterglow-capture: job %zu of %zu (frames %llu to %llu) ended with %s; stopping the others\n",
                k + 1, count, static_cast<unsigned long long>(s.first), static_cast<unsigned long long>(s.last),
                describe(status).c_str());
        failed = true;
      }
    }
    if ((stop || failed) && !stopSent) {
      for (Job& job : jobs)
        if (job.running) kill(job.pid, SIGTERM);
      stopSent = true;
    }
    // Summed afresh each round, because framesDone is already cumulative per job.
    done = 0;
    for (const Job& job : jobs) done += job.framesDone;
    // Silent until the first frame is out: the jobs' seeks write nothing.
    if (done > 0) progress.update(done, -1.0);
    if (!anyRunning) break;
  }
  progress.finish(done, -1.0);
  return done;
}

#include "capture/JobRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/FrameGrid.h"
#include "capture/CaptureOptions.h"
#include "capture/CapturePlan.h"
#include "capture/ContactSheet.h"
#include "capture/ProgressBar.h"
#include "capture/VideoPipe.h"
#include "capture/XvfbServer.h"

extern char** environ;

namespace {

// The progress pipe's end in every job.
const int JobProgressFd = 3;

volatile sig_atomic_t gStop = 0;
void onStop(int) { gStop = 1; }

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
  long written = 0;
  bool running = false;
  int status = 0;
  std::string segmentFile;
};

bool startJob(Job& job, size_t index, int argc, char** argv, const CapturePlan& plan, const std::string& segmentFile,
              int threads, std::string& error) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error = std::string("cannot create a pipe for a job: ") + strerror(errno);
    return false;
  }
  const CaptureSegment& s = plan.segments[index];
  const unsigned long long first = plan.stills ? s.firstStill : s.first;
  const unsigned long long last = plan.stills ? s.firstStill + s.stillCount - 1 : s.last;
  std::vector<std::string> args(argv, argv + argc);
  args[0] = "demo-capture";
  args.insert(args.end(), {"--quiet", "--jobs", "1", "--job", std::to_string(index), "--segment",
                           std::to_string(first) + ":" + std::to_string(last), "--progress-fd",
                           std::to_string(JobProgressFd)});
  if (!segmentFile.empty()) args.insert(args.end(), {"--segment-file", segmentFile});
  std::vector<char*> childArgv;
  for (std::string& a : args) childArgv.push_back(&a[0]);
  childArgv.push_back(nullptr);

  if (!job.display.start(error)) {
    error += ", or give --jobs 1";
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (strncmp(*e, "LP_NUM_THREADS=", 15) != 0 && strncmp(*e, "DISPLAY=", 8) != 0) env.push_back(*e);
  env.push_back("LP_NUM_THREADS=" + std::to_string(threads));
  env.push_back("DISPLAY=" + job.display.name());
  std::vector<char*> childEnv;
  for (std::string& e : env) childEnv.push_back(&e[0]);
  childEnv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], JobProgressFd);
  // Every job prints the same seven render-target lines; one copy is enough.
  if (index > 0) posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  int rc = posix_spawn(&job.pid, "/proc/self/exe", &actions, nullptr, childArgv.data(), childEnv.data());
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    error = std::string("cannot start a capture job: ") + strerror(rc);
    return false;
  }
  job.progress = fds[0];
  job.running = true;
  job.segmentFile = segmentFile;
  return true;
}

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
    job.written = atol(job.pending.substr(0, end).c_str());
    job.pending.erase(0, end + 1);
  }
}

bool stoppedBySignal(int status) {
  return (WIFEXITED(status) && WEXITSTATUS(status) == 130) ||
         (WIFSIGNALED(status) && (WTERMSIG(status) == SIGINT || WTERMSIG(status) == SIGTERM));
}

std::string describe(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("signal ") + strsignal(WTERMSIG(status));
  return "an unknown end";
}

// ".mp4" or ".mkv", the only endings the options take: the parts and the
// joined file keep the final file's container.
std::string videoEnding(const CaptureOptions& o) { return o.videoFile.substr(o.videoFile.size() - 4); }

// The segments' videos [0, count) joined without re-encoding, the music
// muxed once from the span's first frame, written beside the final file and
// renamed over it only once complete.
bool joinVideo(const CaptureOptions& o, const std::vector<Job>& jobs, size_t count, long frames, double audioStart,
               const std::string& music, const std::string& workDir, std::string& error) {
  const std::string list = workDir + "/segments.txt";
  {
    std::ofstream f(list);
    f << "ffconcat version 1.0\n";
    // Each part's length from its frame count: the demuxer otherwise offsets
    // the next part by the length the container reports, which B-frame
    // reordering and edit lists round, leaving steps of 517 or 523 ticks
    // instead of 512 where the parts meet.
    char duration[64];
    for (size_t k = 0; k < count; ++k) {
      snprintf(duration, sizeof duration, "%.9f", jobs[k].written / o.fps);
      f << "file " << std::filesystem::path(jobs[k].segmentFile).filename().string() << "\nduration " << duration
        << "\n";
    }
    if (!f) {
      error = "cannot write " + list;
      return false;
    }
  }
  const std::string joined = workDir + "/joined" + videoEnding(o);
  std::vector<std::string> args = {"-f", "concat", "-i", ffmpegFile(list)};
  if (!music.empty()) {
    std::vector<std::string> m = musicArguments(music, audioStart, audioStart + frames / o.fps, 1);
    args.insert(args.end(), m.begin(), m.end());
  }
  args.insert(args.end(), {"-c:v", "copy"});
  std::vector<std::string> encoder = encoderArguments(o.videoFile, !music.empty());
  // Only the audio codec: the pictures are copied as encoded.
  for (size_t i = 0; i + 1 < encoder.size(); i += 2)
    if (encoder[i].rfind("-c:a", 0) == 0 || encoder[i] == "-b:a") args.insert(args.end(), {encoder[i], encoder[i + 1]});
  std::vector<std::string> container = containerArguments(o.videoFile);
  args.insert(args.end(), container.begin(), container.end());
  args.push_back(ffmpegFile(joined));
  if (!runFfmpeg(args, error)) {
    error = "joining the parts of " + o.videoFile + ": " + error;
    return false;
  }
  if (rename(joined.c_str(), o.videoFile.c_str()) != 0) {
    error = "cannot move the joined video to " + o.videoFile + ": " + strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

int usableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int>(n) : 1;
}

int threadsPerJob(const CapturePlan& plan, size_t jobs) {
  if (plan.stills && plan.seek) return 0;
  const char* given = getenv("LP_NUM_THREADS");
  long total = given && *given ? atol(given) : usableCores();
  if (total < 1) return 0;
  long each = total / static_cast<long>(jobs);
  return static_cast<int>(each < 1 ? 1 : each);
}

int runJobs(int argc, char** argv, const CaptureOptions& o, const CapturePlan& plan, const std::string& music) {
  const size_t count = plan.segments.size();
  const bool sheet = !o.sheetFile.empty();
  const bool video = !o.videoFile.empty();

  // Parts live in a folder of their own beside the final file, on the same
  // file system, so the finished file is renamed into place.
  std::string workDir;
  if (sheet || video) {
    std::string pattern = folderOf(sheet ? o.sheetFile : o.videoFile) + "/.demo-capture-XXXXXX";
    if (!mkdtemp(&pattern[0])) {
      fprintf(stderr, "demo-capture: cannot create a work folder beside %s: %s\n",
              (sheet ? o.sheetFile : o.videoFile).c_str(), strerror(errno));
      return 1;
    }
    workDir = pattern;
  }
  auto cleanUp = [&]() {
    if (!workDir.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(workDir, ignored);
    }
  };

  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = onStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // A job that dies mid-write must show up as its exit status, not kill us.
  signal(SIGPIPE, SIG_IGN);

  const int threads = threadsPerJob(plan, count);
  std::vector<Job> jobs(count);
  std::string error;
  bool failed = false;
  const std::string partEnding = video ? videoEnding(o) : "";
  for (size_t k = 0; k < count && !failed && !gStop; ++k) {
    char name[64];
    snprintf(name, sizeof name, "/part-%03zu%s", k, partEnding.c_str());
    std::string segmentFile = sheet ? workDir : video ? workDir + name : "";
    if (!startJob(jobs[k], k, argc, argv, plan, segmentFile, threads, error)) {
      fprintf(stderr, "demo-capture: %s\n", error.c_str());
      failed = true;
    }
  }

  ProgressBar progress(plan.planned, !o.quiet);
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
    if (!fds.empty() && poll(fds.data(), fds.size(), 250) > 0)
      for (size_t i = 0; i < fds.size(); ++i)
        if (fds[i].revents) readProgress(jobs[owners[i]]);

    bool anyRunning = false;
    for (size_t k = 0; k < count; ++k) {
      Job& job = jobs[k];
      if (!job.running) continue;
      int status = 0;
      pid_t r = waitpid(job.pid, &status, WNOHANG);
      if (r == 0) {
        anyRunning = true;
        continue;
      }
      if (r < 0 && errno == EINTR) {
        anyRunning = true;
        continue;
      }
      job.running = false;
      job.status = status;
      while (job.progress >= 0) readProgress(job);
      const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      if (!ok && !failed && !(gStop && stoppedBySignal(status))) {
        const CaptureSegment& s = plan.segments[k];
        fprintf(stderr, "demo-capture: job %zu of %zu (frames %llu to %llu) ended with %s; stopping the others\n",
                k + 1, count, static_cast<unsigned long long>(s.first), static_cast<unsigned long long>(s.last),
                describe(status).c_str());
        failed = true;
      }
    }
    if ((gStop || failed) && !stopSent) {
      for (Job& job : jobs)
        if (job.running) kill(job.pid, SIGTERM);
      stopSent = true;
    }
    done = 0;
    for (const Job& job : jobs) done += job.written;
    // Silent until the first frame is out: the jobs' seeks write nothing.
    if (done > 0) progress.update(done, -1.0);
    if (!anyRunning) break;
  }
  progress.finish(done, -1.0);

  if (failed) {
    cleanUp();
    return 1;
  }

  // The contiguous frames from the start of the span: every job up to the
  // first one that did not finish its share, and that one's frames.
  size_t whole = 0;
  while (whole < count && jobs[whole].written == plan.segments[whole].written) ++whole;
  const size_t kept = whole < count ? whole + 1 : count;
  long frames = 0;
  for (size_t k = 0; k < kept; ++k) frames += jobs[k].written;
  if (!plan.stills && !o.pngDir.empty() && whole < count) {
    // Frames beyond the contiguous ones would leave a gap in the numbering.
    for (size_t k = whole + 1; k < count; ++k)
      for (long i = 0; i < jobs[k].written; ++i)
        unlink((o.pngDir + "/" + CapturePlan::frameName(plan.segments[k].first + static_cast<uint64_t>(i))).c_str());
  }

  int status = gStop ? 130 : 0;
  if (video && frames > 0) {
    size_t parts = kept;
    while (parts > 0 && jobs[parts - 1].written == 0) --parts;
    const float start = clockTimesOnGrid(plan.fps)[plan.firstWritten];
    if (!joinVideo(o, jobs, parts, frames, start, music, workDir, error)) {
      fprintf(stderr, "demo-capture: %s\n", error.c_str());
      cleanUp();
      return 1;
    }
  }
  if (sheet && status == 0) {
    if (!writeContactSheet(plan, workDir, o.sheetFile, error)) {
      fprintf(stderr, "demo-capture: %s\n", error.c_str());
      cleanUp();
      return 1;
    }
    fprintf(stderr, "demo-capture: wrote the contact sheet of %zu stills to %s\n", plan.stillList.size(),
            o.sheetFile.c_str());
  }
  cleanUp();

  if (gStop) {
    const std::vector<float> times = clockTimesOnGrid(plan.fps);
    const uint64_t next = plan.stills ? 0 : plan.firstWritten + static_cast<uint64_t>(frames);
    fprintf(stderr, "demo-capture: stopped at %.2f s after %ld frames\n",
            next < times.size() ? times[next] : times.back(), plan.stills ? done : frames);
  }
  if (video && frames > 0) fprintf(stderr, "demo-capture: wrote %ld frames to %s\n", frames, o.videoFile.c_str());
  if (!o.pngDir.empty())
    fprintf(stderr, "demo-capture: wrote %ld PNG files to %s\n", plan.stills ? done : frames, o.pngDir.c_str());
  return status;
}

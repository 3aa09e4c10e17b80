#include "capture/VideoPipe.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "capture/Container.h"
#include "capture/MusicTrack.h"
#include "capture/Subprocess.h"

static std::string frameRateText(double v) {
  char buf[64];
  snprintf(buf, sizeof buf, "%.6f", v);
  return buf;
}

// ffmpeg, quiet but for errors, never reading the terminal, in a process
// group of its own: a Ctrl-C meant for the capture must not cut the file
// short, the capture closes it instead.
// Its messages (errors only) go to `log`, a hidden file passed on to stderr
// when it ends (-1: to stderr at once). SIGXFSZ and SIGPIPE are its own
// again: at a file-size limit it ends instead of writing on.
static SpawnRequest ffmpegRequest(const std::vector<std::string>& arguments, int log) {
  SpawnRequest r;
  r.program = "ffmpeg";
  r.argv = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y"};
  r.argv.insert(r.argv.end(), arguments.begin(), arguments.end());
  r.group = SpawnRequest::OwnGroup;
  if (log >= 0) r.fds.push_back({2, log});
  r.defaultSignals = {SIGXFSZ, SIGPIPE};
  return r;
}

namespace {

// ffmpeg's exit status alone does not tell: a trailer it could not write on
// a full disk is reported, and then it exits with 0, leaving a file without
// its index. At -loglevel error anything it says is an error, so what it
// said is kept in a hidden file and counts as a failure.
int openFfmpegLog() {
  char name[] = "/tmp/afterglow-capture-ffmpeg-XXXXXX";
  int log = mkostemp(name, O_CLOEXEC);
  if (log >= 0) unlink(name);
  return log;
}

}  // namespace

std::string finishFfmpeg(pid_t pid, int log, const volatile sig_atomic_t* stop) {
  const int status = waitForExit(pid, stop);
  bool said = false;
  if (log >= 0 && stop && *stop) {
    ::close(log);
    return "stopped";
  }
  if (log >= 0) {
    char buffer[4096];
    ssize_t n;
    if (lseek(log, 0, SEEK_SET) == 0)
      while ((n = read(log, buffer, sizeof buffer)) > 0) {
        said = true;
        fwrite(buffer, 1, static_cast<size_t>(n), stderr);
      }
    ::close(log);
  }
  if (WIFSIGNALED(status)) return std::string("ffmpeg was killed by signal ") + strsignal(WTERMSIG(status));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "ffmpeg failed with exit status " + std::to_string(WEXITSTATUS(status)) + " (its message is above)";
  return said ? "ffmpeg reported an error (its message is above)" : "";
}

std::string ffmpegFile(const std::string& path) { return "file:" + path; }

std::vector<std::string> musicInputArguments() {
  std::vector<std::string> args(std::begin(MusicPcmFormat), std::end(MusicPcmFormat));
  // pipe:N reads the descriptor front to back, which is all raw PCM needs.
  args.insert(args.end(), {"-i", "pipe:" + std::to_string(MusicFd)});
  return args;
}

bool VideoPipe::open(const std::string& file, int width, int height, double fps, int musicFd, int crf,
                     const std::string& tag, std::string& error) {
  const Container* container = containerFor(file);
  if (!container) {
    error = "cannot write " + file + ": a video's name ends in " + containerChoices();
    return false;
  }
  char size[32];
  snprintf(size, sizeof size, "%dx%d", width, height);

  std::vector<std::string> args = {"-f", "rawvideo", "-pix_fmt", "rgb24", "-video_size", size, "-framerate",
                                   frameRateText(fps), "-i", "pipe:0"};
  if (musicFd >= 0) {
    std::vector<std::string> music = musicInputArguments();
    args.insert(args.end(), music.begin(), music.end());
    args.insert(args.end(), {"-map", "0:v", "-map", "1:a"});
    // Only matters when fewer frames arrive than planned (Ctrl-C): the file
    // then ends with its last frame.
    args.push_back("-shortest");
  }
  const std::vector<std::string> video = container->videoArguments(crf);
  args.insert(args.end(), video.begin(), video.end());
  if (musicFd >= 0) args.insert(args.end(), container->audioArguments.begin(), container->audioArguments.end());
  const std::vector<std::string> fileArgs = fileArguments(*container);
  args.insert(args.end(), fileArgs.begin(), fileArgs.end());
  if (!tag.empty()) args.insert(args.end(), {"-metadata", "comment=" + tag});
  // file: keeps any name a file name: "pipe:x.mp4" or "-x.mp4" would
  // otherwise reach ffmpeg as a protocol or an option.
  args.push_back(ffmpegFile(file));

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error = std::string("cannot create a pipe to ffmpeg: ") + strerror(errno);
    return false;
  }
  const bool started = startFfmpeg(args, musicFd, pid, log, error, fds[0]);
  ::close(fds[0]);
  if (!started) {
    ::close(fds[1]);
    return false;
  }
  fd = fds[1];
  // A dead ffmpeg must show up as a write error, not kill the tool.
  signal(SIGPIPE, SIG_IGN);
  return true;
}

bool VideoPipe::write(const std::vector<uint8_t>& rgb) {
  size_t done = 0;
  while (done < rgb.size()) {
    ssize_t n = ::write(fd, rgb.data() + done, rgb.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool VideoPipe::close(std::string* error) {
  if (pid <= 0) return false;
  ::close(fd);
  fd = -1;
  const std::string why = finishFfmpeg(pid, log);
  pid = -1;
  log = -1;
  if (error) *error = why;
  return why.empty();
}

bool startFfmpeg(const std::vector<std::string>& arguments, int musicFd, pid_t& pid, int& log, std::string& error,
                 int stdinFd) {
  log = openFfmpegLog();
  SpawnRequest ffmpeg = ffmpegRequest(arguments, log);
  if (stdinFd >= 0) ffmpeg.fds.push_back({0, stdinFd});
  if (musicFd >= 0) ffmpeg.fds.push_back({MusicFd, musicFd});
  pid = -1;
  if (!spawnProcess(ffmpeg, pid, error)) {
    if (log >= 0) ::close(log);
    log = -1;
    pid = -1;
    error = "cannot start ffmpeg (install the ffmpeg package): " + error;
    return false;
  }
  return true;
}

bool runFfmpeg(const std::vector<std::string>& arguments, std::string& error, const volatile sig_atomic_t* stop) {
  pid_t pid = -1;
  int log = -1;
  if (!startFfmpeg(arguments, -1, pid, log, error)) return false;
  error = finishFfmpeg(pid, log, stop);
  return error.empty();
}

bool ffmpegAvailable(std::string& error) {
  const char* path = getenv("PATH");
  // execvp's own search list when PATH is unset.
  std::string folders = path ? path : "/bin:/usr/bin";
  for (size_t from = 0; from <= folders.size();) {
    size_t colon = folders.find(':', from);
    if (colon == std::string::npos) colon = folders.size();
    std::string folder = folders.substr(from, colon - from);
    if (folder.empty()) folder = ".";
    if (access((folder + "/ffmpeg").c_str(), X_OK) == 0) return true;
    from = colon + 1;
  }
  error = "cannot start ffmpeg (install the ffmpeg package): there is none on PATH";
  return false;
}

bool runFfprobe(const std::vector<std::string>& arguments, std::string& out, std::string& error,
                const volatile sig_atomic_t* stop) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error = std::string("cannot create a pipe to ffprobe: ") + strerror(errno);
    return false;
  }
  SpawnRequest ffprobe;
  ffprobe.program = "ffprobe";
  ffprobe.argv = {"ffprobe"};
  ffprobe.argv.insert(ffprobe.argv.end(), arguments.begin(), arguments.end());
  ffprobe.fds.push_back({1, fds[1]});
  pid_t pid = -1;
  const bool started = spawnProcess(ffprobe, pid, error);
  ::close(fds[1]);
  if (!started) {
    ::close(fds[0]);
    error = "cannot start ffprobe (install the ffmpeg package): " + error;
    return false;
  }
  out.clear();
  char buffer[4096];
  for (;;) {
    ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR && !(stop && *stop)) continue;
    if (n <= 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  ::close(fds[0]);
  const int status = waitForExit(pid, stop);
  if (stop && *stop) {
    error = "stopped";
    return false;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  error = "ffprobe failed (its message is above)";
  return false;
}

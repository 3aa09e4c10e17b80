#include "capture/VideoPipe.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "capture/CaptureOptions.h"
#include "capture/MusicTrack.h"

extern char** environ;

static std::string number(double v) {
  char buf[64];
  snprintf(buf, sizeof buf, "%.6f", v);
  return buf;
}

std::string ffmpegFile(const std::string& path) { return "file:" + path; }

std::vector<std::string> musicArguments(int audioInput) {
  std::vector<std::string> args(MusicPcmFormat, MusicPcmFormat + 6);
  // pipe:N reads the descriptor front to back, which is all raw PCM needs.
  args.insert(args.end(), {"-i", "pipe:" + std::to_string(MusicFd), "-map", "0:v", "-map",
                           std::to_string(audioInput) + ":a"});
  return args;
}

std::vector<std::string> encoderArguments(const std::string& file, bool withAudio, int crf) {
  std::vector<std::string> args;
  if (hasSuffix(file, ".mkv")) {
    // FFV1 stores rgb24 as planar RGB after its reversible colour
    // transform: every pixel comes back as it was read from GL.
    args = {"-c:v", "ffv1", "-level", "3", "-pix_fmt", "rgb24"};
    if (withAudio) args.insert(args.end(), {"-c:a", "flac"});
  } else {
    // The matrix is chosen in the scaler, not left to -pix_fmt, whose
    // automatic conversion uses BT.601. bitexact keeps swscale off its
    // CPU-specific paths, so a part rendered on another machine converts
    // the same pixels to the same bytes.
    args = {"-vf", "scale=out_color_matrix=bt709:out_range=tv:flags=accurate_rnd+bitexact", "-c:v", "libx264",
            "-preset", "medium", "-crf", std::to_string(crf), "-pix_fmt", "yuv420p", "-colorspace", "bt709",
            "-color_primaries", "bt709", "-color_trc", "bt709", "-color_range", "tv"};
    if (withAudio) args.insert(args.end(), {"-c:a", "aac", "-b:a", "256k"});
  }
  return args;
}

std::vector<std::string> containerArguments(const std::string& file) {
  std::vector<std::string> args;
  if (hasSuffix(file, ".mp4")) args = {"-f", "mp4", "-movflags", "+faststart"};
  if (hasSuffix(file, ".mkv")) args = {"-f", "matroska"};
  // No creation date, random segment id or encoder version in the file: the
  // same frames give the same bytes.
  args.insert(args.end(), {"-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact"});
  return args;
}

bool VideoPipe::open(const std::string& file, int width, int height, double fps, int musicFd, int crf,
                     std::string& error) {
  char size[32];
  snprintf(size, sizeof size, "%dx%d", width, height);

  std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
                                   "-f", "rawvideo", "-pix_fmt", "rgb24", "-video_size", size, "-framerate",
                                   number(fps), "-i", "pipe:0"};
  if (musicFd >= 0) {
    std::vector<std::string> music = musicArguments(1);
    args.insert(args.end(), music.begin(), music.end());
    // Only matters when fewer frames arrive than planned (Ctrl-C): the file
    // then ends with its last frame.
    args.push_back("-shortest");
  }
  std::vector<std::string> encoder = encoderArguments(file, musicFd >= 0, crf);
  args.insert(args.end(), encoder.begin(), encoder.end());
  std::vector<std::string> container = containerArguments(file);
  args.insert(args.end(), container.begin(), container.end());
  // file: keeps any name a file name: "pipe:x.mp4" or "-x.mp4" would
  // otherwise reach ffmpeg as a protocol or an option.
  args.push_back(ffmpegFile(file));

  int fds[2];
  if (pipe(fds) != 0) {
    error = std::string("cannot create a pipe to ffmpeg: ") + strerror(errno);
    return false;
  }
  fcntl(fds[1], F_SETFD, FD_CLOEXEC);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  if (musicFd >= 0) posix_spawn_file_actions_adddup2(&actions, musicFd, MusicFd);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);

  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  int rc = posix_spawnp(&pid, "ffmpeg", &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(fds[0]);
  if (rc != 0) {
    ::close(fds[1]);
    pid = -1;
    error = std::string("cannot start ffmpeg (install the ffmpeg package): ") + strerror(rc);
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

bool VideoPipe::close() {
  if (pid <= 0) return false;
  ::close(fd);
  fd = -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  pid = -1;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool runFfmpeg(const std::vector<std::string>& arguments, int musicFd, std::string& error) {
  std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y"};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (musicFd >= 0) posix_spawn_file_actions_adddup2(&actions, musicFd, MusicFd);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, "ffmpeg", &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    error = std::string("cannot start ffmpeg (install the ffmpeg package): ") + strerror(rc);
    return false;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  error = "ffmpeg failed (its message is above)";
  return false;
}

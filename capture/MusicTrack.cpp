#include "capture/MusicTrack.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "audio/Sound.h"

const char* const MusicPcmFormat[6] = {"-f", "s16le", "-ar", "44100", "-ac", "2"};

int64_t musicSampleAt(double t) { return std::llround(t * MusicRate); }

int64_t musicSamplesFor(long frames, double fps) { return std::llround(frames / fps * MusicRate); }

namespace {

bool writeAll(int fd, const void* data, size_t bytes) {
  const char* p = static_cast<const char*>(data);
  while (bytes > 0) {
    ssize_t n = write(fd, p, bytes);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    bytes -= static_cast<size_t>(n);
  }
  return true;
}

// Why the slice could not be made. The in-memory file counts against the
// file-size limit like any file: under ulimit -f its writes fail with EFBIG
// (SIGXFSZ is ignored), which is that limit, not a shortage of memory.
std::string sliceError(off_t bytes) {
  struct rlimit limit;
  if (errno == EFBIG && getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    char text[160];
    snprintf(text, sizeof text, "the music (%.1f MB) is more than the file-size limit (ulimit -f) of %.1f MB allows",
             bytes / 1e6, static_cast<double>(limit.rlim_cur) / 1e6);
    return std::string(text) + ": raise the limit, or give --no-music";
  }
  return std::string("cannot make room for the music: ") + strerror(errno);
}

}  // namespace

int musicSlice(const Sound& sound, int64_t first, int64_t count, std::string& error) {
  // In memory, not a file beside the output: nothing to clean up after a
  // crash, and ffmpeg reads it through the descriptor it inherits. Close on
  // exec: only the ffmpeg it is dup'ed into sees it.
  const int fd = memfd_create("afterglow-capture-music", MFD_CLOEXEC);
  if (fd < 0) {
    error = std::string("cannot make room for the music: ") + strerror(errno);
    return -1;
  }
  const int64_t have = static_cast<int64_t>(sound.frames());
  const int64_t from = std::clamp<int64_t>(first, 0, have);
  const int64_t to = std::clamp<int64_t>(first + count, 0, have);
  bool ok = true;
  if (first < 0) {
    // Before sample 0 the demo plays nothing yet.
    const std::vector<int16_t> silence(static_cast<size_t>(std::min(-first, count)) * MusicChannels, 0);
    ok = writeAll(fd, silence.data(), silence.size() * sizeof(int16_t));
  }
  if (ok && to > from)
    ok = writeAll(fd, sound.samples.data() + from * MusicChannels,
                  static_cast<size_t>(to - from) * MusicChannels * sizeof(int16_t));
  // Past the music's end (or where damage cut it short) the show is silent.
  // ftruncate extends the file with zeros: no buffer of silence needed.
  const off_t bytes = static_cast<off_t>(count) * MusicChannels * static_cast<off_t>(sizeof(int16_t));
  if (ok) ok = ftruncate(fd, bytes) == 0 && lseek(fd, 0, SEEK_SET) == 0;
  if (!ok) {
    error = sliceError(bytes);
    close(fd);
    return -1;
  }
  return fd;
}

#include "base/StandardStreams.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

void secureStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) continue;
    // open() takes the lowest free number, which is this one.
    int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
  signal(SIGPIPE, SIG_IGN);
}

bool writeStandardOutput(const char* text) {
  errno = 0;
  const bool written = fputs(text, stdout) >= 0;
  const bool flushed = fflush(stdout) == 0;
  if (written && flushed && !ferror(stdout)) return true;
  // stdio may fail without setting errno (a short write it gave up on).
  if (errno == 0) errno = EIO;
  return false;
}

int answerOnStandardOutput(const std::string& program, const char* what, const std::string& text) {
  if (writeStandardOutput(text.c_str())) return 0;
  fprintf(stderr, "%s: cannot write the %s to standard output: %s\n", program.c_str(), what, strerror(errno));
  return 1;
}

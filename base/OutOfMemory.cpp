/*
 * Formats both messages up front into static buffers, so the new-handler and the signal handler
 * only have to write one and leave. The two limit queries below are independent of that: they read
 * RLIMIT_AS afresh on each call.
 */
#include "base/OutOfMemory.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>

namespace {

// Built once, at installation: a signal handler may only write.
char gNewLine[512];
char gCrashLine[512];

void writeLine(const char* line) {
  if (write(STDERR_FILENO, line, strlen(line)) < 0) {
  }
}

// operator new calls its handler again after each failed retry, so returning without freeing
// memory would loop for ever.
void onNewFailed() {
  writeLine(gNewLine);
  // Unlike exit, _exit runs no atexit handlers or static destructors, which could allocate again.
  _exit(1);
}

void onCrashUnderLimit(int) {
  writeLine(gCrashLine);
  _exit(1);
}

}  // namespace

void reportOutOfMemoryInOneLine(const char* program) {
  rlimit limit;
  const bool limited = getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
  const unsigned long long mb = limited ? static_cast<unsigned long long>(limit.rlim_cur) >> 20 : 0;
  char where[160] = "";
  if (limited) snprintf(where, sizeof where, " under an address-space limit of %llu MB (ulimit -v)", mb);
  snprintf(gNewLine, sizeof gNewLine, "%s: out of memory: an allocation failed%s; free memory or raise the limit\n",
           program, where);
  std::set_new_handler(onNewFailed);
  // Without a limit gCrashLine stays empty and the signal dispositions are untouched.
  if (!limited) return;
  snprintf(gCrashLine, sizeof gCrashLine,
           "%s: out of memory: the GL driver failed%s; raise the limit, or give llvmpipe fewer threads "
           "(LP_NUM_THREADS=2)\n",
           program, where);
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = onCrashUnderLimit;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGSEGV, SIGBUS, SIGABRT}) sigaction(sig, &action, nullptr);
}

int rasteriserThreadsWithin(int wanted) {
  rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return wanted;
  // What a process without rasteriser threads needs, and each thread more.
  const long long base = 600, perThread = 160;
  const long long mb = static_cast<long long>(limit.rlim_cur >> 20);
  // At 1000 MB, (1000 - 600) / 160 gives 2 threads; at 600 MB or less, 0.
  const long long fit = mb > base ? (mb - base) / perThread : 0;
  // The cast cannot overflow: fit is below wanted, an int.
  return fit < wanted ? static_cast<int>(fit) : wanted;
}

long addressSpaceLimitMb() {
  rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
  return static_cast<long>(limit.rlim_cur >> 20);
}

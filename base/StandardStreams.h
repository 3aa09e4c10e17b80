// The three standard descriptors, made safe before anything opens a file or
// a connection. A program started with one of them closed (cron, systemd
// units and some launchers close stdout) would otherwise hand that number to
// the next open(): the X connection became descriptor 1 and the render-target
// lines went into the X protocol stream, which hung the program.
// It does not redirect anything that is open, and it prints nothing.
#pragma once

#include <string>

// Opens every one of descriptors 0, 1 and 2 that is closed on /dev/null, and
// ignores SIGPIPE, so that a reader of stdout that has gone away (`| head`,
// `| true`) turns the last flush into a failed write instead of killing a
// run whose work is done. Call it first in main.
void secureStandardStreams();

// Writes `text` to standard output and flushes it. False, with errno set,
// when it did not all arrive (/dev/full, a full disk, a reader gone): for
// output that is the whole of a run's work, such as --help, that is a
// failure to say, not a success.
bool writeStandardOutput(const char* text);

// The answer of --help or --version: writes `text`, and on a failed write
// says "<program>: cannot write the <what> to standard output: <reason>".
// Returns the exit status, 0 or 1.
int answerOnStandardOutput(const std::string& program, const char* what, const std::string& text);

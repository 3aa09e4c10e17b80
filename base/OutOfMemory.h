// Running out of memory ends the program with one line and status 1, not a
// crash without a word. Under an address-space limit (ulimit -v) an
// allocation that fails inside the GL driver (llvmpipe and its LLVM) often
// shows as a segmentation fault, a "double free" abort or an exception that
// escapes a noexcept function, and SDL 1.2's crash handler then called
// SDL_Quit, whose unloading of the driver waited for ever on a lock the
// crashed code held. So: a failed operator new anywhere says so and ends the
// process; and where the address space is limited, a SIGSEGV, SIGBUS or
// SIGABRT is reported as the shortage it almost certainly is.
// It does not free or reserve memory, and without a limit a crash stays a
// crash (its core dump intact).
#pragma once

// Installs the handlers; `program` starts the line ("afterglow-capture: out of
// memory: ..."). Call before SDL starts: SDL keeps handlers it finds.
void reportOutOfMemoryInOneLine(const char* program);

// llvmpipe's rasteriser threads for a process that wants `wanted`: as many,
// unless an address-space limit holds fewer. Each thread costs llvmpipe
// about 160 MB of address space (its stack, its malloc arena, its LLVM
// state); measured under ulimit -v, none fit in 500 MB, two need 900 MB and
// the 15 of a 15-core machine more than 2.5 GB.
int rasteriserThreadsWithin(int wanted);

// The address-space limit (ulimit -v) in MB, 0 when there is none: a GL
// driver that fails below about 600 MB says so in words of its own, which
// the lines that report it complete with this.
long addressSpaceLimitMb();

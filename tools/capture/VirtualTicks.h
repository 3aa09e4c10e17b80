// A virtual millisecond counter for the demo clock's tick seam, and the frame
// grid it defines. The k-th read answers floor(k * 1000 / fps). The clock reads
// its tick source once in start() and once per advance(), so after n frames it
// has advanced exactly floor(n * 1000 / fps) ms: whole-millisecond steps whose
// total never drifts from n / fps (each step is derived from the read count,
// never accumulated).
// Trap: it must be the only reader of the seam while installed, and it must be
// installed before the clock's start() (the first Demo::render).
// It does not know the clock's own single-precision time, which may differ
// from the grid by a few milliseconds at the end of the show (CapturePlan
// replays that sum).
#pragma once

#include <cstdint>

void setVirtualFps(double fps);  // also rewinds the read count to 0
uint32_t virtualTicks();

// Ticks answered by read number `reads` (0-based): frame n is rendered at
// demo time gridTicks(fps, n) / 1000 on the grid. The caller keeps the reads
// below the point where n * 1000 / fps leaves 32 bits.
uint32_t gridTicks(double fps, uint64_t reads);

// gridTicks on the grid that setVirtualFps installed.
uint32_t virtualTicksAt(uint64_t reads);

// The first frame whose grid time is at or after `seconds`.
uint64_t firstFrameFrom(double fps, double seconds);
// The frame whose grid time is nearest to `seconds` (the earlier one on a tie).
uint64_t nearestFrame(double fps, double seconds);

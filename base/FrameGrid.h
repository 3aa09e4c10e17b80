// The frame grid of a fixed rate, in whole milliseconds, and a virtual
// millisecond counter for the demo clock's tick seam that walks it. Frame n of
// an `fps` grid is rendered at gridTicks(fps, n) = floor(n * 1000 / fps) ms:
// each step is derived from the frame number, never accumulated, so the total
// never drifts from n / fps. Whatever plays the show on a virtual clock (the
// offline capture, a seek in the live demo, the benches) uses this one grid,
// so that the same time names the same frame everywhere.
// It does not run frames. It knows the clock's single-precision time only by
// replaying the clock's own step (clockTimesOnGrid): that time may differ
// from the grid by a few milliseconds at the end of the show.
#pragma once

#include <cstdint>
#include <vector>

// Demo seconds one clock advance adds for `elapsedMs` ticks at `speed`.
// DemoClock::advance and clockTimesOnGrid both take their step from here, so
// the replay cannot drift from the clock by a rounding of its own.
inline float clockStep(uint32_t elapsedMs, float speed) { return static_cast<float>(elapsedMs) * 0.001f * speed; }

// Ticks answered by read number `reads` (0-based): frame n is rendered at
// demo time gridTicks(fps, n) / 1000 on the grid. The caller keeps the reads
// below the point where n * 1000 / fps leaves 32 bits.
uint32_t gridTicks(double fps, uint64_t reads);

// The first frame whose grid time is at or after `seconds`.
uint64_t firstFrameFrom(double fps, double seconds);
// The frame whose grid time is nearest to `seconds` (the earlier one on a tie).
uint64_t nearestFrame(double fps, double seconds);

// Demo time of every frame up to the show's end as the clock sums it at speed
// 1: element n is the clock's time while frame n renders. The last element is
// the frame whose advance passes the end time: it is rendered, never
// presented, so the show's last presented frame is size() - 2.
std::vector<float> clockTimesOnGrid(double fps);

// The virtual counter: the k-th read answers gridTicks(fps, k). The clock reads
// its tick source once in start() and once per advance(), so after n frames
// it has advanced exactly gridTicks(fps, n) ms.
// Trap: it must be the only reader of the seam while installed, and it must be
// installed before the clock's start() (the first Demo::render).
void setVirtualFps(double fps);  // also rewinds the read count to 0
uint32_t virtualTicks();
// gridTicks on the grid that setVirtualFps installed.
uint32_t virtualTicksAt(uint64_t reads);

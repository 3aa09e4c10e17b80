// rand() and srand() as the desktop's C library computes them. The whole
// show's arrangement follows from srand(1337) and the order of the rand()
// draws, and emscripten's C library (musl) draws another sequence from the
// same seed: without this the browser would play a different show. This is
// the additive feedback generator of the GNU C library's default random
// state (degree 31, separation 3), seeded through the Park-Miller step, with
// the first 310 outputs discarded, from its published description.
// It does not provide random_r or initstate: the engine calls neither.
#include <cstdint>

namespace {

const int Degree = 31;
const int Separation = 3;
int32_t gState[Degree];
// The two taps of the ring: r[i] = r[i - 31] + r[i - 3], written at the front.
int gFront = Separation;
int gRear = 0;
bool gSeeded = false;

int32_t draw() {
  gState[gFront] = static_cast<int32_t>(static_cast<uint32_t>(gState[gFront]) + static_cast<uint32_t>(gState[gRear]));
  const int32_t result = static_cast<int32_t>(static_cast<uint32_t>(gState[gFront]) >> 1);
  if (++gFront >= Degree) gFront = 0;
  if (++gRear >= Degree) gRear = 0;
  return result;
}

void seed(unsigned value) {
  gState[0] = static_cast<int32_t>(value == 0 ? 1 : value);
  for (int i = 1; i < Degree; ++i) {
    // 16807 * previous mod (2^31 - 1), by Schrage's method as the library does.
    const int32_t previous = gState[i - 1];
    const int32_t hi = previous / 127773;
    const int32_t lo = previous % 127773;
    int32_t word = 16807 * lo - 2836 * hi;
    if (word < 0) word += 2147483647;
    gState[i] = word;
  }
  gFront = Separation;
  gRear = 0;
  for (int i = 0; i < 10 * Degree; ++i) draw();
  gSeeded = true;
}

}  // namespace

extern "C" {

void srand(unsigned value) { seed(value); }

int rand() {
  if (!gSeeded) seed(1);
  return draw();
}

}  // extern "C"

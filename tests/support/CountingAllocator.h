// Replaces the global operator new and delete of the executable that
// includes it, so that a test or benchmark can count the allocations made
// while gCountAllocations is true.
// Include it from exactly one source file of an executable: the replacement
// operators may be defined only once, and nothing in the shared test library
// includes it, so every other test keeps the plain allocator.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<bool> gCountAllocations{false};
inline std::atomic<long> gAllocations{0};

// GCC sees malloc inside the replaced operator new and free inside the
// replaced delete and warns about a mismatch that is, here, the intent.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (gCountAllocations) ++gAllocations;
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

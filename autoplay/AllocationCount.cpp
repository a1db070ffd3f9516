#include "autoplay/AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Under AddressSanitizer its own operator new stays: it pairs every allocation with its
// release, and a replaced one would break those pairs. Nothing is counted there.
#if defined(__SANITIZE_ADDRESS__)
#define GAME_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GAME_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef GAME_COUNT_ALLOCATIONS
#define GAME_COUNT_ALLOCATIONS 1
#endif

namespace {
std::atomic<size_t> gAllocations{0};
}

size_t AllocationCount::Total() { return gAllocations.load(std::memory_order_relaxed); }

#if GAME_COUNT_ALLOCATIONS
// Out of line: inlined into a delete expression, g++ takes the free() for a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

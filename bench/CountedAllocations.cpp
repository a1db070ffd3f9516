#include "CountedAllocations.h"

#include <cstdlib>
#include <new>

std::atomic<std::size_t> gAllocations{0};

// Kept out of line: inlined into a delete expression, g++ takes the free() for a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

#include "platform/base/Memory.h"

#include <cstdlib>  // defines __GLIBC__ on glibc: without a C library header first the checks below never hold

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Memory {

void ReturnFreePages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void ReturnLargeBlocksWhenFreed() {
#if defined(__GLIBC__)
    constexpr int kLargeBlockBytes = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);  // a fixed bound: no longer raised as blocks are freed
#endif
}

void KeepHeapTopBetweenFrames() {
#if defined(__GLIBC__)
    constexpr int kKeptTopBytes = 32 * 1024 * 1024;
    constexpr int kGrowthStepBytes = 4 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, kKeptTopBytes);
    mallopt(M_TOP_PAD, kGrowthStepBytes);  // the heap grows in steps of this, not page by page
#endif
}

}  // namespace Memory

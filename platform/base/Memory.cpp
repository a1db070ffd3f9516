#include "platform/base/Memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Memory {

void ReturnFreePages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void KeepLargeBlocksApart() {
#if defined(__GLIBC__)
    // A fixed threshold: the C library would otherwise raise it to the largest block
    // freed so far, and every later picture would come from the heap.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

}  // namespace Memory

#include "platform/base/Memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true;  // the sanitizer's allocator stands in for the C library's
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif
#else
constexpr bool kOwnAllocator = false;
#endif

#if defined(__GLIBC__)
size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

void* Touched(size_t bytes) {
    void* p = std::malloc(bytes);
    std::memset(p, 1, bytes);
    return p;
}
#endif

}  // namespace

// What a level or a screen lets go of leaves the resident memory: a large block at once, many
// small ones when the heap's free pages are handed back.
TEST(MemoryTest, FreedBlocksLeaveTheResidentMemory) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the heap is tuned only on the GNU C library";
#else
    if (kOwnAllocator) GTEST_SKIP() << "the address sanitizer's allocator is not the C library's";
    Memory::ReturnLargeBlocksWhenFreed();
    constexpr size_t kMB = 1 << 20;
    // A large picture freed, then a smaller one: it still gets pages of its own.
    std::free(Touched(8 * kMB));
    const size_t ownPagesBefore = mallinfo2().hblkhd;
    void* next = Touched(2 * kMB);
    EXPECT_GE(mallinfo2().hblkhd, ownPagesBefore + 2 * kMB) << "a 2 MB block came from the heap";
    std::free(next);

    // 16 MB of small pieces freed under one that stays: the heap cannot just shrink from its top.
    std::vector<void*> pieces;
    for (int i = 0; i < 512; ++i) pieces.push_back(Touched(32 * 1024));
    void* stays = Touched(64);
    for (void* p : pieces) std::free(p);
    const size_t before = ResidentBytes();
    Memory::ReturnFreePages();
    const size_t after = ResidentBytes();
    EXPECT_GE(before - std::min(before, after), 8 * kMB) << before / kMB << " MB resident before, " << after / kMB << " after";
    std::free(stays);
#endif
}

// A frame's freed vertex space stays in the heap for the next frame, yet the trim after a
// level load still hands it back.
TEST(MemoryTest, FreedHeapTopStaysUntilTrimmed) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the heap is tuned only on the GNU C library";
#else
    if (kOwnAllocator) GTEST_SKIP() << "the address sanitizer's allocator is not the C library's";
    Memory::ReturnLargeBlocksWhenFreed();
    Memory::KeepHeapTopBetweenFrames();
    constexpr size_t kMB = 1 << 20;
    std::vector<void*> frame;  // blocks under the large-block bound, so they come from the heap's top
    for (int i = 0; i < 40; ++i) frame.push_back(Touched(200 * 1024));
    const size_t heapWithFrame = mallinfo2().arena;
    for (auto it = frame.rbegin(); it != frame.rend(); ++it) std::free(*it);
    EXPECT_GE(mallinfo2().arena + kMB, heapWithFrame) << "the heap shrank as soon as the frame freed its blocks";
    Memory::ReturnFreePages();
    EXPECT_LE(mallinfo2().arena + 4 * kMB, heapWithFrame) << "the trim did not hand the freed top back";
#endif
}

#pragma once

#include <atomic>
#include <cstddef>

/// Every C++ allocation of the process, for the allocation counts per frame. A program
/// that links CountedAllocations.cpp counts through its replaced operator new.
extern std::atomic<std::size_t> gAllocations;

#pragma once

#include <cstddef>

/// Every C++ allocation of the process since the start (the game program replaces
/// operator new with a counting one; an atomic increment, nothing more), for the
/// benchmark's frame log. Always 0 in a build with AddressSanitizer, which keeps its own.
namespace AllocationCount {
size_t Total();
}

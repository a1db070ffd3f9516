#pragma once

/// The process's heap.
namespace Memory {

/// Hands the heap's free pages back to the system (where the C library can), so that
/// what a replaced level let go of leaves the resident memory too.
void ReturnFreePages();

}  // namespace Memory

#pragma once

/// The process's heap.
namespace Memory {

/// Hands the heap's free pages back to the system (where the C library can), so that
/// what a replaced level let go of leaves the resident memory too.
void ReturnFreePages();

/// Gives every large block (a picture, a screen-sized buffer, a mesh pack: 1 MB and more)
/// pages of its own, so that freeing one hands its memory back at once instead of
/// leaving a hole in the heap that later small blocks pin. Call once at start.
void KeepLargeBlocksApart();

}  // namespace Memory

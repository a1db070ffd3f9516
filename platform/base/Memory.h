#pragma once

/// The process's heap.
namespace Memory {

/// Hands the heap's free pages back to the system (where the C library can), so that
/// what a replaced level let go of leaves the resident memory too.
void ReturnFreePages();

/// Blocks from a quarter megabyte up (pictures being decoded, meshes, sounds) get pages of
/// their own that go back to the system the moment they are freed. Left to itself the C
/// library raises that bound to the largest block freed so far, and from then on keeps such
/// blocks in its heap, where a level's or a screen's passing pictures pile up as free
/// pieces: the resident memory then climbs over the first races of a session.
void ReturnLargeBlocksWhenFreed();

}  // namespace Memory

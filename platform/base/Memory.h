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

/// Free space at the top of the heap stays with the process (up to tens of megabytes) until
/// `ReturnFreePages` hands it back, instead of going back to the system the moment a frame
/// frees it. The GL driver takes and frees a few hundred kilobytes of vertex space with every
/// draw of a busy scene; left to itself the C library shrinks the heap after each one and the
/// next frame grows it again, page by page, which made the frames of a crowded start up to
/// a third longer.
void KeepHeapTopBetweenFrames();

}  // namespace Memory

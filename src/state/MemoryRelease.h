#pragma once

// Gives memory back to the system after a refresh. Lists of 100,000 records are read and freed on
// worker threads, in the allocator's per-thread heaps, which keep what was freed for their next
// allocations; after a few refreshes those heaps together hold several times what the console
// uses.
namespace MemoryRelease {

// Blocks from this size up are mapped on their own and unmapped when freed.
constexpr int mappedBlockBytes = 256 * 1024;

// Sets the allocator up for lists that come and go whole: large blocks (record arrays, answer
// bytes, indexes) are mapped on their own, so that freeing one gives it back to the system at
// once, the per-thread heaps are trimmed as soon as their free top passes a small size, and small
// blocks freed go back into their heap at once rather than onto fast lists for later. The
// allocator would otherwise raise both limits to the size of the largest block freed, after which
// those blocks stay in the heaps, and the free tops of the per-thread heaps, which a trim does not
// reach, are kept. Once per process, before the first list; later calls do nothing.
void configureAllocator();

// Once no worker is busy any more (the lists a refresh replaced have then been freed), asks the
// allocator on a worker thread to give its free pages back. Calls made while one is pending
// join it. GUI thread.
void afterRefresh();

} // namespace MemoryRelease

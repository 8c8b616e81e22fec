#pragma once

// Gives memory back to the system after a refresh. Lists of 100,000 records are read and freed on
// worker threads, in the allocator's per-thread heaps, which keep what was freed for their next
// allocations; after a few refreshes those heaps together hold several times what the console
// uses.
namespace MemoryRelease {

// Once no worker is busy any more (the lists a refresh replaced have then been freed), asks the
// allocator on a worker thread to give its free pages back. Calls made while one is pending
// join it. GUI thread.
void afterRefresh();

} // namespace MemoryRelease

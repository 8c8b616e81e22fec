#pragma once

#include <QtGlobal>

// A long list's index is megabytes of memory fresh from the system, and each 4 KiB page of it
// costs a fault the first time it is written: thousands per refresh. Where the system gives huge
// pages on request, a block that large asks for them and faults once per 2 MiB instead.
namespace HugePages {

// Hints that the `bytes` at `data`, a block of its own from the allocator, be backed by huge
// pages once written; nothing for a block under 2 MiB. Call it before the block is first written.
// The hint covers the pages that hold the block: for a block this large, the whole mapping the
// allocator made for it, so the mapping is not split and still grows by remapping.
void prefer(const void* data, qsizetype bytes);

} // namespace HugePages

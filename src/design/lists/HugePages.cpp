/*
 * Passes the kernel a hint for large blocks on Linux and does nothing elsewhere.
 */
#include "HugePages.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace HugePages {

void prefer(const void* data, qsizetype bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr qsizetype hugePage = qsizetype(2) << 20;
    if (!data || bytes < hugePage)
        return;
    static const auto page = quintptr(sysconf(_SC_PAGESIZE));
    // madvise() needs a page-aligned start: with 4096-byte pages, 0x1010 goes down to 0x1000,
    // while the end is rounded up.
    const quintptr begin = quintptr(data) & ~(page - 1);
    const quintptr end = (quintptr(data) + quintptr(bytes) + page - 1) & ~(page - 1);
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE); // only a hint
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

} // namespace HugePages

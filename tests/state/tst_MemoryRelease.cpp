#include "MemoryRelease.h"

#include <QFile>
#include <QTest>

#include <cstring>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr size_t releaseMegabyte = 1024 * 1024;

// Resident memory of this process, in bytes.
size_t residentBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return size_t(line.mid(6).trimmed().split(' ').value(0).toULongLong()) * 1024;
    }
    return 0;
}

// A block written through, so that every page of it is resident.
char* touchedBlock(size_t bytes) {
    auto* block = static_cast<char*>(malloc(bytes));
    if (block)
        memset(block, 1, bytes);
    // Neither the block nor its writes may be optimised away.
    asm volatile("" : : "r"(block) : "memory");
    return block;
}

// Resident memory before a block is made, while it lives and once it is freed.
struct ResidentFigures {
    size_t before = 0;
    size_t alive = 0;
    size_t freed = 0;
};

// Runs `work` on a thread of its own, which the allocator serves from a heap of its own, as it
// does the workers that read and free the lists.
template <typename Work> ResidentFigures onOwnThread(Work work) {
    ResidentFigures figures;
    std::thread thread([&figures, &work] { figures = work(); });
    thread.join();
    return figures;
}

} // namespace

class TestMemoryRelease : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
#if !defined(__GLIBC__)
        QSKIP("The allocator settings are glibc's.");
#elif defined(__SANITIZE_ADDRESS__)
        QSKIP("The address sanitizer's allocator takes the place of glibc's.");
#endif
        MemoryRelease::configureAllocator();
    }

    // A list's array or an answer's bytes, freed, leaves the process at once, however large the
    // blocks freed before it were.
    void largeBlockGoesBackWhenFreed_data() {
        QTest::addColumn<size_t>("bytes");
        QTest::newRow("at the mapping size") << size_t(MemoryRelease::mappedBlockBytes);
        QTest::newRow("4 MB") << 4 * releaseMegabyte;
        QTest::newRow("24 MB") << 24 * releaseMegabyte;
    }
    void largeBlockGoesBackWhenFreed() {
        QFETCH(size_t, bytes);
        const ResidentFigures resident = onOwnThread([bytes] {
            // A block as large freed before: left to itself, the allocator would keep the next
            // ones of that size in its heaps.
            free(touchedBlock(bytes));
            ResidentFigures figures;
            figures.before = residentBytes();
            char* block = touchedBlock(bytes);
            figures.alive = residentBytes();
            free(block);
            figures.freed = residentBytes();
            return figures;
        });
        QVERIFY(resident.alive >= resident.before + bytes / 2);
        QVERIFY2(resident.freed < resident.before + bytes / 4,
                 qPrintable(QStringLiteral("%1 kB kept")
                                .arg((qint64(resident.freed) - qint64(resident.before)) / 1024)));
    }

    // Records read and freed on a worker that then ends, as the pool's idle threads do: its heap
    // gives back what they took, even after large blocks came and went. (A trim does not reach
    // the free top of a thread's heap: only the heap itself gives it back, as it grows free.)
    void workerHeapGivesBackItsFreeTop() {
        const size_t total = 32 * releaseMegabyte;
        ResidentFigures resident = onOwnThread([total] {
            free(touchedBlock(24 * releaseMegabyte));
            std::vector<char*> records;
            const size_t recordBytes = 200;
            records.reserve(total / recordBytes);
            ResidentFigures figures;
            figures.before = residentBytes();
            for (size_t made = 0; made < total; made += recordBytes)
                records.push_back(touchedBlock(recordBytes));
            figures.alive = residentBytes();
            for (auto record = records.rbegin(); record != records.rend(); ++record)
                free(*record);
            return figures;
        });
        resident.freed = residentBytes();
        QVERIFY(resident.alive >= resident.before + total / 2);
        QVERIFY2(resident.freed < resident.before + total / 8,
                 qPrintable(QStringLiteral("%1 kB kept")
                                .arg((qint64(resident.freed) - qint64(resident.before)) / 1024)));
    }

    // Small records made on one thread and freed on another, as the lists are read on one worker
    // and let go of on others: the heap they came from takes them back into its bins at once,
    // rather than keeping them on fast lists that its next larger allocation sorts all at once,
    // which on the GUI thread's heap is a stall of tens of milliseconds.
    void smallBlocksFreedElsewhereLeaveNoBacklog() {
        const size_t count = 200'000;
        std::vector<char*> records;
        records.reserve(count);
        for (size_t i = 0; i < count; ++i)
            records.push_back(touchedBlock(48));
        std::thread([&records] {
            for (char* record : records)
                free(record);
        }).join();
#if defined(__GLIBC__)
        const size_t backlog = mallinfo2().fsmblks;
        QVERIFY2(
            backlog < 64 * 1024,
            qPrintable(QStringLiteral("%1 kB on the fast lists").arg(qulonglong(backlog / 1024))));
#endif
    }
};

QTEST_GUILESS_MAIN(TestMemoryRelease)
#include "tst_MemoryRelease.moc"

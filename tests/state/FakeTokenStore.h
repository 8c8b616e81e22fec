#pragma once

#include "TokenStore.h"

#include <QCoro/QCoroTimer>

// A token store in memory that counts its calls, can refuse reads or writes, and can hold
// writes back until the test releases them.
class FakeTokenStore final : public TokenStore {
public:
    std::optional<QString> stored;
    bool refuseReads = false;
    bool refuseWrites = false;
    bool holdWrites = false;
    int reads = 0;
    int updates = 0;
    int deletes = 0;
    QStringList writeLog; // every token asked to be written, in order ("" = delete)

    // Lets every held write finish (on a later turn of the event loop).
    void release() { ++m_releases; }

    std::optional<QString> readNow() override {
        ++reads;
        if (refuseReads)
            return std::nullopt;
        return stored;
    }
    QCoro::Task<std::optional<QString>> read() override { co_return readNow(); }

    QCoro::Task<bool> write(QString token) override {
        writeLog.append(token);
        if (holdWrites) {
            // Polled rather than awaited as a signal: Qt delivers QTimer::timeout to a queued
            // receiver with a null QPrivateSignal, which the undefined-behaviour sanitizer
            // rightly refuses.
            const int ticket = m_releases;
            while (m_releases == ticket)
                co_await QCoro::sleepFor(std::chrono::milliseconds(2));
        }
        if (token.isEmpty()) {
            ++deletes;
            if (refuseWrites)
                co_return false;
            stored.reset();
            co_return true;
        }
        if (readNow() == token)
            co_return true;
        if (refuseWrites)
            co_return false;
        ++updates;
        stored = token;
        co_return true;
    }

private:
    int m_releases = 0;
};

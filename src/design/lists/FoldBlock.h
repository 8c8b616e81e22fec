#pragma once

#include "CompactText.h"
#include "ShortText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A list's search index in the making: texts folded (SearchFold's UTF-8) one after the other into
// one block of bytes, written through a pointer into room that grows by doubling, so that a
// hundred thousand rows cost no call into QByteArray per text.
class FoldBlock {
public:
    // `expectedBytes`: room to start with; the block grows past it when needed.
    explicit FoldBlock(qsizetype expectedBytes);

    // The text, folded.
    void append(QStringView text);
    void append(const QString& text) { append(QStringView(text)); }
    // A compact text held inline is ASCII: lower-cased straight into the block, its whole inline
    // room at once (what lies past its end is overwritten by what comes next).
    template <int Capacity> void append(const CompactText<Capacity>& text) {
        if (!text.isInline()) {
            append(QStringView(text.toString()));
            return;
        }
        const QLatin1StringView ascii = text.inlineAscii();
        appendAscii(ascii.data(), ascii.size(), Capacity);
    }
    // A short text: ASCII held inline as a compact text is; any other folded from its UTF-16,
    // widened on the stack when it is held inline.
    void append(const ShortText& text) {
        if (text.isAscii()) {
            const QLatin1StringView ascii = text.inlineAscii();
            appendAscii(ascii.data(), ascii.size(), ShortText::capacity);
            return;
        }
        text.view([this](QStringView view) { append(view); });
    }
    // Bytes that are folded already (a text that many rows share, folded once).
    void appendFolded(QByteArrayView folded) {
        char* const to = room(folded.size());
        if (!folded.isEmpty())
            std::memcpy(to, folded.data(), size_t(folded.size()));
        m_size += folded.size();
    }
    // How many bytes from where folded bytes start appendFoldedPadded() may read.
    static constexpr qsizetype paddedReadable = 32;
    // Bytes folded already, where `paddedReadable` bytes from their start may be read: one that
    // short is copied with one fixed-size move, whose bytes past its end the next append
    // overwrites. Spares a call per row for a name that many rows share.
    void appendFoldedPadded(QByteArrayView folded) {
        if (folded.isEmpty() || folded.size() > paddedReadable) {
            appendFolded(folded);
            return;
        }
        std::memcpy(room(paddedReadable), folded.data(), size_t(paddedReadable));
        m_size += folded.size();
    }
    void append(char separator) {
        *room(1) = separator;
        ++m_size;
    }
    qsizetype size() const { return m_size; }
    // What is written so far, valid until the next change.
    QByteArrayView bytes() const { return {m_data, m_size}; }
    // The block; room left over that is larger than an eighth of it is given back.
    QByteArray take();

private:
    // `size` ASCII characters at `ascii`, where `readable` bytes may be read.
    void appendAscii(const char* ascii, qsizetype size, qsizetype readable) {
#if defined(__SSE2__)
        if (readable >= 16) {
            char* const to = room(readable);
            const auto lowerSixteen = [ascii, to](qsizetype at) {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ascii + at));
                const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('A' - 1)),
                                                    _mm_cmplt_epi8(bytes, _mm_set1_epi8('Z' + 1)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at),
                                 _mm_add_epi8(bytes, _mm_and_si128(upper, _mm_set1_epi8(0x20))));
            };
            // The last sixteen overlap those before: the same bytes again.
            qsizetype at = 0;
            for (; at + 16 <= size; at += 16)
                lowerSixteen(at);
            if (at < size)
                lowerSixteen(std::min(at, readable - 16));
            m_size += size;
            return;
        }
#endif
        Q_UNUSED(readable);
        char* const to = room(size);
        for (qsizetype i = 0; i < size; ++i) {
            const char c = ascii[i];
            to[i] = char(unsigned(c) - unsigned('A') < 26u ? c + 32 : c);
        }
        m_size += size;
    }
    // Where `bytes` more may be written.
    char* room(qsizetype bytes) {
        if (m_capacity - m_size < bytes)
            grow(bytes);
        return m_data + m_size;
    }
    void grow(qsizetype bytes);

    QByteArray m_bytes;
    char* m_data = nullptr;
    qsizetype m_size = 0;
    qsizetype m_capacity = 0;
};

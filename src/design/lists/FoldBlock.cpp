/*
 * Appends folded text at the end of a growing buffer, with a quick path first and the full fold as
 * fallback.
 */
#include "FoldBlock.h"

#include "HugePages.h"
#include "SearchFold.h"

#include <QString>

#include <algorithm>

FoldBlock::FoldBlock(qsizetype expectedBytes) {
    grow(std::max<qsizetype>(expectedBytes, 64));
}

void FoldBlock::append(QStringView text) {
    // Three bytes per code unit at most, for the quick fold and for UTF-8 alike.
    if (char* const end = SearchFold::writeQuickFold(text, room(text.size() * 3))) {
        m_size = end - m_data;
        return;
    }
    // A null result leaves m_size as it was, so the full fold writes from the same start.
    const QString folded = SearchFold::fold(text.toString());
    m_size = SearchFold::writeUtf8(folded, room(folded.size() * 3)) - m_data;
}

QByteArray FoldBlock::take() {
    m_bytes.truncate(m_size);
    // With 800 bytes used, more than 100 spare ones are given back.
    if (m_capacity - m_size > m_size / 8)
        m_bytes.squeeze();
    // Zero capacity makes the next append that needs room grow the buffer anew.
    m_data = nullptr;
    m_size = 0;
    m_capacity = 0;
    return std::move(m_bytes);
}

void FoldBlock::grow(qsizetype bytes) {
    m_capacity = std::max(m_capacity * 2, m_size + bytes);
    m_bytes.resize(m_capacity);
    m_data = m_bytes.data();
    HugePages::prefer(m_data, m_capacity);
}

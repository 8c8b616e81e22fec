#pragma once

#include "CompactText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The matching rule of the list searches: case-insensitive, accent-sensitive. Both sides are put
// in NFC and case-folded, so a letter typed in decomposed form (as some input methods send
// Vietnamese) still matches the precomposed one, while a letter without its diacritic does not.
// Lists fold their rows' text once per data change and the query once per keystroke; the query
// is used as typed, never trimmed.
namespace SearchFold {
QString fold(const QString& text);
template <int Capacity> QString fold(const CompactText<Capacity>& text) {
    return fold(text.toString());
}
// True when the folded `haystack` contains the folded `needle`; an empty needle matches all.
inline bool contains(QStringView foldedHaystack, QStringView foldedNeedle) {
    return foldedNeedle.isEmpty() || foldedHaystack.contains(foldedNeedle, Qt::CaseSensitive);
}

// The long lists keep their folded text as UTF-8: half the size of UTF-16 for their mostly ASCII
// texts, and searched with memmem. An unpaired surrogate is kept in its own three-byte form (never
// as '?'), so the bytes match exactly where the folded text does, for any query without one.
QByteArray foldToUtf8(const QString& text);
// Appends foldToUtf8(text) to `out`. ASCII text (codes, UDIDs, most names) is lower-cased on the
// way in one pass; anything else goes through the full fold.
void appendFolded(QByteArray& out, const QString& text);
// Appends ASCII text lower-cased, which is its fold.
void appendFoldedAscii(QByteArray& out, QLatin1StringView ascii);
// A compact text held inline is ASCII: folded without a QString.
template <int Capacity> void appendFolded(QByteArray& out, const CompactText<Capacity>& text) {
    if (text.isInline())
        appendFoldedAscii(out, text.inlineAscii());
    else
        appendFolded(out, text.toString());
}
// Where `foldedNeedle` next occurs in `foldedHaystack` at or after `from`; -1 when nowhere. An
// empty needle occurs at `from`.
qsizetype indexOf(QByteArrayView foldedHaystack, QByteArrayView foldedNeedle, qsizetype from = 0);
inline bool contains(QByteArrayView foldedHaystack, QByteArrayView foldedNeedle) {
    return indexOf(foldedHaystack, foldedNeedle) >= 0;
}
// Whether a folded query holds an unpaired surrogate: in UTF-16 it may match half of a pair,
// which its UTF-8 form never does, so lists compare such a query with the texts themselves.
bool hasUnpairedSurrogate(QStringView text);
} // namespace SearchFold

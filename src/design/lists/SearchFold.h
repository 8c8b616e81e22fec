#pragma once

#include "CompactText.h"
#include "ShortText.h"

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
inline QString fold(const ShortText& text) {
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
// way in one pass and the precomposed Latin letters of European and Vietnamese names are looked
// up one by one (see writeQuickFold); anything else goes through the full fold.
void appendFolded(QByteArray& out, const QString& text);
// Writes foldToUtf8(text) at `to`, which has room for three bytes per code unit of `text`, when
// each of its letters folds on its own: ASCII, and the Latin letters up to U+024F and from U+1E00
// to U+1EFF that are their own NFC, are no combining mark, never combine with a letter before
// them and fold to such letters. Returns the end of what it wrote, or nullptr when the text needs
// the full fold (then what lies at `to` is undefined).
char* writeQuickFold(QStringView text, char* to);
// Writes the UTF-8 of `text` at `to` (room for three bytes per code unit), an unpaired surrogate
// as the three bytes of its value; returns the end.
char* writeUtf8(QStringView text, char* to);
// Where `foldedNeedle` next occurs in `foldedHaystack` at or after `from`; -1 when nowhere. An
// empty needle occurs at `from`. Short needles, the ones people type, are found 16 bytes at a
// time by their first and last byte.
qsizetype indexOf(QByteArrayView foldedHaystack, QByteArrayView foldedNeedle, qsizetype from = 0);
inline bool contains(QByteArrayView foldedHaystack, QByteArrayView foldedNeedle) {
    return indexOf(foldedHaystack, foldedNeedle) >= 0;
}
// Whether a folded query holds an unpaired surrogate: in UTF-16 it may match half of a pair,
// which its UTF-8 form never does, so lists compare such a query with the texts themselves.
bool hasUnpairedSurrogate(QStringView text);
} // namespace SearchFold

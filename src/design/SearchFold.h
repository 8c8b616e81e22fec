#pragma once

#include <QString>
#include <QStringView>

// The matching rule of the list searches: case-insensitive, accent-sensitive. Both sides are put
// in NFC and case-folded, so a letter typed in decomposed form (as some input methods send
// Vietnamese) still matches the precomposed one, while a letter without its diacritic does not.
// Lists fold their rows' text once per data change and the query once per keystroke; the query
// is used as typed, never trimmed.
namespace SearchFold {
QString fold(const QString& text);
// Appends fold(text) to `out`. ASCII text (codes, UDIDs, most names) is copied in one piece and
// lower-cased in place; anything else goes through the full fold.
void appendFolded(QString& out, const QString& text);
// True when the folded `haystack` contains the folded `needle`; an empty needle matches all.
inline bool contains(QStringView foldedHaystack, QStringView foldedNeedle) {
    return foldedNeedle.isEmpty() || foldedHaystack.contains(foldedNeedle, Qt::CaseSensitive);
}
} // namespace SearchFold

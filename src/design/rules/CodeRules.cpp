/*
 * Counts characters by stepping from one grapheme boundary to the next, so "e" followed by a
 * combining accent counts as one.
 */
#include "CodeRules.h"

#include <QTextBoundaryFinder>

namespace CodeRules {

qsizetype characterCount(const QString& text) {
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

bool isCodeReady(const QString& code) {
    return characterCount(code) == codeLength;
}

} // namespace CodeRules

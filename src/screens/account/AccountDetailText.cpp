/*
 * Turns raw account values into the texts shown on screen, without keeping any state; roleText()
 * relies on capitalized() for each role but "admin".
 */
#include "AccountDetailText.h"

#include "NumberDisplay.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace AccountDetailText {

namespace {

bool isWordSeparator(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator || c == QChar(0x0B) || c == QChar(0x0C) ||
           c == QChar(0x85);
}

} // namespace

QString displayName(const QString& fullName, const QString& username) {
    const QString trimmed = fullName.trimmed();
    return trimmed.isEmpty() ? username : trimmed;
}

QString roleText(const QString& role) {
    if (role == u"admin")
        return QStringLiteral("Administrator");
    return capitalized(role);
}

QString quotaText(qint64 used, qint64 max) {
    if (max >= 1)
        return NumberDisplay::format(used) + QLatin1Char('/') + NumberDisplay::format(max);
    return NumberDisplay::format(used) + QStringLiteral("/\u221E");
}

QString prettyDate(const QString& serverDate) {
    // Trimming only decides whether the text counts as blank; a date that is not blank is returned
    // with its spaces.
    if (serverDate.trimmed().isEmpty())
        return QStringLiteral("\u2014");
    return serverDate;
}

QString capitalized(const QString& text) {
    QString result;
    result.reserve(text.size());
    // Steps by grapheme rather than by QChar, so a letter with combining marks or a surrogate pair
    // is converted as a whole.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    bool atWordStart = true;
    while (start < text.size()) {
        finder.setPosition(start);
        qsizetype end = finder.toNextBoundary();
        // toNextBoundary() returns -1 when no boundary is left. Taking the rest of the text then
        // makes sure that start moves on and the loop ends.
        if (end <= start)
            end = text.size();
        const QString character = text.mid(start, end - start);
        // A grapheme can hold several QChars: a carriage return and its line feed arrive together
        // and count as one separator.
        if (std::all_of(character.begin(), character.end(), isWordSeparator)) {
            result += character;
            atWordStart = true;
        } else {
            // Only a separator starts a new word, so punctuation does not: "o'NEIL jr" becomes
            // "O'neil Jr".
            result += atWordStart ? character.toUpper() : character.toLower();
            atWordStart = false;
        }
        start = end;
    }
    return result;
}

} // namespace AccountDetailText

/*
 * Decides from the typed text alone whether the sign-in form or the code can be submitted,
 * counting characters as a reader sees them.
 */
#include "LoginRules.h"

#include <QTextBoundaryFinder>

namespace LoginRules {

qsizetype characterCount(const QString& text) {
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // The finder starts at 0, so each boundary ends one character: "ab" stops at 1 and 2, giving
    // 2.
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

bool isFormReady(bool registering, const QString& username, const QString& password,
                 const QString& email, const QString& passwordConfirmation) {
    if (username.isEmpty() || password.isEmpty())
        return false;
    return !registering || (!email.isEmpty() && !passwordConfirmation.isEmpty());
}

bool isCodeReady(const QString& code) {
    return characterCount(code) == 6;
}

} // namespace LoginRules

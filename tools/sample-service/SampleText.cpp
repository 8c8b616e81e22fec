/*
 * Makes the service's times and random strings and checks the form of user names, passwords and
 * addresses. The functions are independent and keep no state between calls beyond two compiled
 * patterns.
 */
#include "SampleText.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace SampleText {

QDateTime nowUtc() {
    QDateTime now = QDateTime::currentDateTimeUtc();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return now;
}

QString isoText(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODate);
}

QString randomText(QStringView alphabet, int length) {
    QString text;
    // bounded excludes its upper limit, so the index stays inside the alphabet, which must not be
    // empty.
    for (int i = 0; i < length; ++i)
        text.append(alphabet[QRandomGenerator::system()->bounded(int(alphabet.size()))]);
    return text;
}

QString randomHex(int bytes) {
    // The buffer starts uninitialized and is filled in 32-bit words, so bytes must be a multiple
    // of 4. The text is twice as long: 16 bytes give 32 digits.
    QByteArray data(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(data.data()), bytes / 4);
    return QString::fromLatin1(data.toHex());
}

bool sameText(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

bool acceptablePassword(const QString& password) {
    // Measured in UTF-8 bytes, not characters: "é" counts as 2.
    const qsizetype bytes = password.toUtf8().size();
    return bytes >= 12 && bytes <= 72;
}

bool acceptableUsername(const QString& username) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_.-]{3,32}$"));
    return pattern.match(username).hasMatch();
}

bool acceptableEmail(const QString& email) {
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return email.size() <= 254 && pattern.match(email).hasMatch();
}

QString emailHint(const QString& email) {
    const qsizetype at = email.indexOf(u'@');
    if (at <= 0)
        return QString();
    return email.left(1) + QStringLiteral("***") + email.mid(at);
}

} // namespace SampleText

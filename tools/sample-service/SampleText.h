#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

// The texts the sample service makes (times, random codes) and the rules it checks input by.
namespace SampleText {

// Now, in UTC, to the whole second (the service's times carry no fractions).
QDateTime nowUtc();
QString isoText(const QDateTime& time);

QString randomText(QStringView alphabet, int length);
QString randomHex(int bytes);

bool sameText(const QString& a, const QString& b); // regardless of letter case
bool acceptablePassword(const QString& password);
bool acceptableUsername(const QString& username);
bool acceptableEmail(const QString& email);
// "a***@example.com" for "anna@example.com"; empty without an "@".
QString emailHint(const QString& email);

} // namespace SampleText

#include "DateDisplay.h"

#include <QDateTimeEdit>
#include <QRegularExpression>

namespace DateDisplay {

QString abbreviatedFormat(const QLocale& locale) {
    QString format = locale.dateFormat(QLocale::LongFormat);
    // The weekday ("ddd" or "dddd") and the separator that follows it, or, at the end of the
    // format, the separator before it.
    static const QRegularExpression leading(QStringLiteral("d{3,4}[^dMy']*"));
    static const QRegularExpression trailing(QStringLiteral("[^dMy']*d{3,4}$"));
    static const QRegularExpression fullMonth(QStringLiteral("M{4}"));
    if (format.endsWith(QLatin1String("ddd")) || format.endsWith(QLatin1String("dddd")))
        format.remove(trailing);
    else
        format.remove(leading);
    format.replace(fullMonth, QStringLiteral("MMM"));
    format = format.trimmed();
    return format.isEmpty() ? QStringLiteral("d MMM yyyy") : format;
}

QString dateTimeFormat(const QLocale& locale) {
    QString time = locale.timeFormat(QLocale::ShortFormat);
    static const QRegularExpression seconds(QStringLiteral("[:.]ss?"));
    time.remove(seconds);
    return abbreviatedFormat(locale) + QLatin1Char(' ') + time;
}

void setDateTimeFormat(QDateTimeEdit* editor) {
    const QLocale locale = QLocale::system();
    editor->setLocale(locale);
    editor->setDisplayFormat(dateTimeFormat(locale));
}

QString abbreviated(const QDateTime& instant, const QLocale& locale) {
    if (!instant.isValid())
        return {};
    // Rows paint dates often; the format only changes with the locale.
    static QString cachedLocale;
    static QString cachedFormat;
    if (cachedFormat.isEmpty() || cachedLocale != locale.bcp47Name()) {
        cachedLocale = locale.bcp47Name();
        cachedFormat = abbreviatedFormat(locale);
    }
    return locale.toString(instant.toLocalTime().date(), cachedFormat);
}

QString abbreviated(const QDateTime& instant) {
    return abbreviated(instant, QLocale::system());
}

} // namespace DateDisplay

/*
 * Hands the text and its marker to the clipboard in one data object, which the clipboard then
 * owns.
 */
#include "SecretClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace SecretClipboard {

void copy(const QString& value) {
    auto* data = new QMimeData;
    data->setText(value);
    data->setData(QLatin1String(passwordManagerHint), QByteArrayLiteral("secret"));
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

} // namespace SecretClipboard

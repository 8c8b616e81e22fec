#include "AvatarForm.h"

namespace {

std::function<QUuid()>& uuidSource() {
    static std::function<QUuid()> source;
    return source;
}

} // namespace

namespace AvatarForm {

QString makeBoundary() {
    const QUuid uuid = uuidSource() ? uuidSource()() : QUuid::createUuid();
    return QStringLiteral("Boundary-") + uuid.toString(QUuid::WithoutBraces).toUpper();
}

QByteArray quotedFileName(const QString& fileName) {
    QByteArray name = fileName.toUtf8();
    name.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return name;
}

QByteArray body(const QString& boundary, const QByteArray& imageData, const QString& fileName,
                const QString& mimeType) {
    const QByteArray delimiter = "--" + boundary.toUtf8();
    QByteArray form;
    form.reserve(imageData.size() + fileName.size() * 3 + 200);
    form += delimiter + "\r\n";
    form += "Content-Disposition: form-data; name=\"avatar\"; filename=\"" +
            quotedFileName(fileName) + "\"\r\n";
    form += "Content-Type: " + mimeType.toUtf8() + "\r\n\r\n";
    form += imageData;
    form += "\r\n" + delimiter + "--\r\n";
    return form;
}

void setUuidSourceForTesting(std::function<QUuid()> source) {
    uuidSource() = std::move(source);
}

} // namespace AvatarForm

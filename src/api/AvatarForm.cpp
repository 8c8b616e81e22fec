/*
 * Assembles the avatar's multipart body in memory, together with the header value that names its
 * boundary. build() draws one boundary and passes it to both, since a receiver splits the body by
 * the boundary its header announces. The file name supplies both the escaped filename parameter
 * and the part's type.
 */
#include "AvatarForm.h"

#include <QStringList>

namespace {

std::function<QUuid()>& uuidSource() {
    static std::function<QUuid()> source;
    return source;
}

} // namespace

namespace AvatarForm {

QString makeBoundary() {
    // An empty std::function tests false, so a random UUID is drawn unless a source was set.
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
    // A UTF-16 unit of the name takes at most three bytes, in UTF-8 or escaped as %22.
    form.reserve(imageData.size() + fileName.size() * 3 + 200);
    form += delimiter + "\r\n";
    form += "Content-Disposition: form-data; name=\"avatar\"; filename=\"" +
            quotedFileName(fileName) + "\"\r\n";
    form += "Content-Type: " + mimeType.toUtf8() + "\r\n\r\n";
    form += imageData;
    form += "\r\n" + delimiter + "--\r\n";
    return form;
}

AvatarUploadForm build(QByteArray picture, const QString& fileName) {
    const QString boundary = makeBoundary();
    AvatarUploadForm form;
    form.contentType = "multipart/form-data; boundary=" + boundary.toUtf8();
    form.body = body(boundary, picture, fileName, mimeType(fileName));
    // Moved only after body() has copied the picture; moved earlier, the upload would go out
    // without it.
    form.picture = std::move(picture);
    return form;
}

QString mimeType(const QString& fileName) {
    // Empty pieces are dropped, so "photo.png." still gives "png", as does a bare "png".
    const QStringList pieces = fileName.toLower().split(u'.', Qt::SkipEmptyParts);
    const QString last = pieces.isEmpty() ? QString() : pieces.last();
    if (last == u"jpg" || last == u"jpeg")
        return QStringLiteral("image/jpeg");
    if (last == u"png")
        return QStringLiteral("image/png");
    if (last == u"webp")
        return QStringLiteral("image/webp");
    if (last == u"gif")
        return QStringLiteral("image/gif");
    return QStringLiteral("application/octet-stream");
}

void setUuidSourceForTesting(std::function<QUuid()> source) {
    uuidSource() = std::move(source);
}

} // namespace AvatarForm

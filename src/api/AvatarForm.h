#pragma once

#include "AvatarUploadForm.h"

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <functional>

// The multipart form of the avatar upload, written byte for byte rather than with
// QHttpMultiPart: the service expects an unquoted boundary and exactly one part with no extra
// header lines.
namespace AvatarForm {

// "Boundary-" followed by a fresh UUID in upper-case canonical form (45 characters).
QString makeBoundary();

// The whole body: one part named "avatar" carrying the picture, closed by the final boundary.
QByteArray body(const QString& boundary, const QByteArray& imageData, const QString& fileName,
                const QString& mimeType);

// The upload of `picture` under `fileName`: a fresh boundary, the type named by the file name and
// the whole body. Copies the picture once, so it belongs on the thread that prepared it.
AvatarUploadForm build(QByteArray picture, const QString& fileName);

// The picture's type from the last dot-separated piece of its name, without regard to case.
QString mimeType(const QString& fileName);

// A file name as written into the part's quoted filename parameter: a quotation mark, CR or LF
// would end the parameter or the header line, so they are sent as %22, %0D and %0A.
QByteArray quotedFileName(const QString& fileName);

// Tests make boundaries predictable; an empty function restores random UUIDs.
void setUuidSourceForTesting(std::function<QUuid()> source);

} // namespace AvatarForm

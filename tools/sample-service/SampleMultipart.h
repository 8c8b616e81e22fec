#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

// Reading of multipart/form-data bodies, as far as the sample service needs it (the avatar
// upload).
namespace SampleMultipart {

struct Part {
    QByteArray name;
    QByteArray fileName;
    QByteArray contentType;
    QByteArray data;
};

// The parts of a body sent with the given Content-Type header field, or nothing when the field
// names no boundary or the body is not a well-formed multipart body.
std::optional<QList<Part>> parse(const QByteArray& contentTypeField, const QByteArray& body);

} // namespace SampleMultipart

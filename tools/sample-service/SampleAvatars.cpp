/*
 * Stores an account's uploaded avatar in memory and serves stored pictures by name. An upload
 * passes the size, form and signature checks before anything changes, then replaces the account's
 * earlier picture. The type found from the bytes is kept with the picture and becomes the content
 * type when it is served.
 */
#include "SampleAvatars.h"

#include "SampleData.h"
#include "SampleJson.h"
#include "SampleMultipart.h"
#include "SampleRequest.h"
#include "SampleText.h"

#include <QHttpServerRequest>
#include <algorithm>
#include <optional>
#include <utility>

using namespace SampleRecords;
using Reply = SampleHttpReply;

namespace {

constexpr qint64 maxPictureBytes = 2 * 1024 * 1024;

// The picture's type from its first bytes; the file name and the part's own type are not trusted.
std::optional<std::pair<QByteArray, QString>> pictureType(const QByteArray& data) {
    if (data.startsWith("\x89PNG\r\n\x1a\n"))
        return std::pair{QByteArrayLiteral("image/png"), QStringLiteral("png")};
    if (data.startsWith("\xff\xd8\xff"))
        return std::pair{QByteArrayLiteral("image/jpeg"), QStringLiteral("jpg")};
    if (data.startsWith("GIF87a") || data.startsWith("GIF89a"))
        return std::pair{QByteArrayLiteral("image/gif"), QStringLiteral("gif")};
    // A RIFF file holds its length in bytes 4 to 7, which vary, so only "RIFF" at 0 and "WEBP" at
    // 8 are compared.
    if (data.size() >= 12 && data.startsWith("RIFF") && data.mid(8, 4) == "WEBP")
        return std::pair{QByteArrayLiteral("image/webp"), QStringLiteral("webp")};
    return std::nullopt;
}

} // namespace

Reply SampleAvatars::upload(const QHttpServerRequest& request, Account& me) {
    // A first limit before parsing, with 64 KiB of room for the form's boundaries and part
    // headers. A picture one byte over 2 MiB can pass here and is refused by the exact check on
    // the part below; exactly 2 MiB is accepted.
    if (request.body().size() > maxPictureBytes + 64 * 1024)
        return Reply::error(413, QStringLiteral("file_too_large"),
                            QStringLiteral("The picture is larger than 2 MiB."));
    const std::optional<QList<SampleMultipart::Part>> parts =
        SampleMultipart::parse(SampleRequest::headerValue(request, "Content-Type"), request.body());
    if (!parts)
        return Reply::invalidInput(QStringLiteral("The body must be a multipart form."));
    // The first part named "avatar" is used; later ones of that name are ignored.
    const auto avatar = std::find_if(parts->begin(), parts->end(),
                                     [](const auto& part) { return part.name == "avatar"; });
    if (avatar == parts->end())
        return Reply::invalidInput(QStringLiteral("The form has no \"avatar\" file."));
    if (avatar->data.size() > maxPictureBytes)
        return Reply::error(413, QStringLiteral("file_too_large"),
                            QStringLiteral("The picture is larger than 2 MiB."));
    const auto type = pictureType(avatar->data);
    if (!type)
        return Reply::invalidInput(
            QStringLiteral("The picture must be a PNG, JPEG, GIF or WebP file."));
    // From here on nothing is refused, so a rejected upload leaves the old picture in place. The
    // old name stops working at once, and removing a name that is not stored does nothing.
    m_data.pictures.remove(me.avatarName);
    // A new name for every upload, so that a cached old picture is never taken for the new one.
    me.avatarName =
        QStringLiteral("%1-%2.%3").arg(me.id).arg(SampleText::randomHex(8), type->second);
    m_data.pictures.insert(me.avatarName, Picture{avatar->data, type->first});
    return Reply::json(200, SampleJson::userJson(m_data, me));
}

Reply SampleAvatars::picture(const QString& method, const QString& name) const {
    if (method != QLatin1String("GET"))
        return Reply::methodNotAllowed();
    // The name is only a key into the table in memory and never becomes a file path.
    const auto picture = m_data.pictures.constFind(name);
    if (picture == m_data.pictures.cend())
        return Reply::notFound(QStringLiteral("No such picture."));
    // nosniff tells browsers to keep to the type sent here instead of guessing one from the
    // content.
    Reply reply{200, picture->mimeType, picture->data, {}};
    reply.headers.append(
        qMakePair(QByteArrayLiteral("X-Content-Type-Options"), QByteArrayLiteral("nosniff")));
    return reply;
}

#pragma once

#include "AvatarUploadForm.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

// Turning a picked picture file into the bytes the avatar upload sends: a raster picture (PNG,
// JPEG, GIF, WebP or BMP, recognised by its bytes, bounded by AvatarPictureBytes) decoded
// (photos turned upright by their orientation tag), laid on white (JPEG has no transparency)
// and written as a JPEG of quality 86 named "avatar.jpg", at its own pixel size.
//
// Everything here is plain data work that may run on any thread.
namespace AvatarUpload {

// Larger files are refused before they are read.
inline constexpr qint64 maximumFileBytes = 32LL * 1024 * 1024;
// Pictures with more pixels are refused before they are decoded: a 48-megapixel phone photo
// fits, and decoding the largest takes at most readerAllocationMiB (16-bit channels with alpha).
inline constexpr qint64 maximumPixels = 64'000'000;
inline constexpr int readerAllocationMiB = 512;
inline constexpr int jpegQuality = 86;
inline constexpr char uploadFileName[] = "avatar.jpg";

struct Upload {
    QByteArray data;
    QString fileName;
};

enum class Refusal {
    none,
    unreadable,   // the file could not be opened or read
    tooLarge,     // larger than maximumFileBytes
    notAnImage,   // the bytes do not decode as a picture
    tooManyPixels // more than maximumPixels
};

struct Prepared {
    std::optional<Upload> upload;
    Refusal refusal = Refusal::none;
    // The upload as the avatar views draw it, when it was asked for.
    QImage preview;
    // The request's body for the upload, from prepare().
    AvatarUploadForm form;
};

// Lets Qt's image readers take what the largest accepted picture needs (its default stops at
// about 33 megapixels). Call on the GUI thread before preparing on another one.
void allowLargePictures();

// Normalises picture bytes picked under `fileName`: the upload, or why there is none. When the
// picture decodes but cannot be written as JPEG, the bytes go as picked, under their name.
Prepared normalize(const QByteArray& data, const QString& fileName);

// normalize() without the reason: nothing when the bytes are refused.
std::optional<Upload> normalizedAvatarUpload(const QByteArray& data, const QString& fileName);

// Reads the file at `path` (refusing one over the size limit without reading it) and
// normalises it. With a `previewSide` it also decodes the upload for the avatar views at that
// side (AvatarPictureDecoder), so that they need not decode it on the GUI thread. The request's
// multipart body is built here too, so that the GUI thread never copies the picture.
Prepared prepare(const QString& path, int previewSide = 0);

// The fixed text that tells the user why a file was refused; null for none and unreadable,
// which pass silently.
const char* refusalText(Refusal refusal);

// File name patterns of the raster picture types an upload takes ("*.png", "*.jpg", …): PNG,
// JPEG, GIF, WebP and BMP, as far as Qt reads them.
QStringList readablePatterns();

} // namespace AvatarUpload

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Turning a picked picture file into the bytes the avatar upload sends: the picture decoded
// (photos turned upright by their orientation tag), laid on white (JPEG has no transparency)
// and written as a JPEG of quality 86 named "avatar.jpg", at its own pixel size.
//
// Everything here is plain data work that may run on any thread.
namespace AvatarUpload {

// Larger files are refused before they are read.
inline constexpr qint64 maximumFileBytes = 32LL * 1024 * 1024;
inline constexpr int jpegQuality = 86;
inline constexpr char uploadFileName[] = "avatar.jpg";

struct Upload {
    QByteArray data;
    QString fileName;
};

enum class Refusal {
    none,
    unreadable, // the file could not be opened or read
    tooLarge,   // larger than maximumFileBytes
    notAnImage  // the bytes do not decode as a picture
};

struct Prepared {
    std::optional<Upload> upload;
    Refusal refusal = Refusal::none;
};

// The upload for picture bytes picked under `fileName`; nothing when they do not decode. When
// the picture decodes but cannot be written as JPEG, the bytes go as picked, under their name.
std::optional<Upload> normalizedAvatarUpload(const QByteArray& data, const QString& fileName);

// Reads the file at `path` (refusing one over the size limit without reading it) and
// normalises it.
Prepared prepare(const QString& path);

// The fixed text that tells the user why a file was refused; null for none and unreadable,
// which pass silently.
const char* refusalText(Refusal refusal);

// File name patterns of every picture type the console can read ("*.png", "*.jpg", …).
QStringList readablePatterns();

} // namespace AvatarUpload

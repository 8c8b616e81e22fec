/*
 * Trims a picture file to the bytes a reader needs by walking its container, without decoding a
 * pixel. bound() recognises the format and hands JPEG, WebP and PNG files to their own walker,
 * which checks each block's length against what is left of the file and collects the ranges to
 * keep in a Kept, joined at the end. A JPEG may be walked twice, the second time to leave out its
 * profile. Empty bytes in the result mean refusal.
 */
#include "AvatarPictureBytes.h"

#include "AvatarPictureDecoder.h"

#include <QList>
#include <QtEndian>
#include <cstring>

namespace {

// Spans of the file the reader is given, in order; neighbours merge.
class Kept {
public:
    // Callers add spans in ascending order without overlap; only the last one is checked for
    // merging. After add(0, 8), add(8, 33) leaves the single span 0 to 33, while add(40, 60)
    // starts a new one.
    void add(qsizetype from, qsizetype to) {
        if (to <= from)
            return;
        if (!m_spans.isEmpty() && m_spans.last().second == from)
            m_spans.last().second = to;
        else
            m_spans.append({from, to});
    }
    // When nothing was dropped, the one merged span covers the file and the file itself is
    // returned, sharing its data instead of copying it. Otherwise the sum of the spans is reserved
    // first, so the appends need not reallocate.
    QByteArray bytes(const QByteArray& file) const {
        if (m_spans.size() == 1 &&
            m_spans.first() == std::pair<qsizetype, qsizetype>{0, file.size()})
            return file;
        qsizetype total = 0;
        for (const auto& [from, to] : m_spans)
            total += to - from;
        QByteArray out;
        out.reserve(total);
        for (const auto& [from, to] : m_spans)
            out.append(file.constData() + from, to - from);
        return out;
    }

private:
    QList<std::pair<qsizetype, qsizetype>> m_spans;
};

quint32 bigEndian32(const char* at) {
    return qFromBigEndian<quint32>(at);
}

quint16 bigEndian16(const char* at) {
    return qFromBigEndian<quint16>(at);
}

// Chunks that change how the pixels look, each a few bytes; the first of each type is kept.
constexpr const char* pngLookChunks[] = {"tRNS", "gAMA", "cHRM", "sRGB", "sBIT", "pHYs"};
constexpr quint32 pngLookChunkBytes = 256;

QByteArray boundedPng(const QByteArray& file, bool* keepsProfile) {
    Kept kept;
    const char* data = file.constData();
    const qsizetype size = file.size();
    qsizetype at = 8;
    kept.add(0, at);
    bool seen[std::size(pngLookChunks)] = {};
    bool haveProfile = false;
    // A chunk takes 12 bytes besides its data: length, type and checksum. The header chunk with 13
    // bytes of data thus spans 8 to 33.
    while (at + 12 <= size) {
        const quint32 length = bigEndian32(data + at);
        const char* type = data + at + 4;
        // Bit 0x20 makes the first type letter lower case, which marks a chunk as ancillary: IDAT
        // is critical, tEXt is not.
        const bool critical = (type[0] & 0x20) == 0;
        if (length > quint32(size - at - 12)) {
            // Cut short: the reader gets what there is of pixels, and stops there as it would.
            if (critical)
                kept.add(at, size);
            break;
        }
        const qsizetype end = at + 12 + qsizetype(length);
        bool keep = critical;
        if (!critical && std::memcmp(type, "iCCP", 4) == 0 && !haveProfile &&
            length <= quint32(AvatarPictureBytes::profileBudget)) {
            keep = true;
            haveProfile = true;
        }
        for (size_t i = 0; !critical && i < std::size(pngLookChunks); ++i) {
            if (std::memcmp(type, pngLookChunks[i], 4) == 0 && !seen[i] &&
                length <= pngLookChunkBytes) {
                keep = true;
                seen[i] = true;
            }
        }
        if (keep)
            kept.add(at, end);
        at = end;
        if (std::memcmp(type, "IEND", 4) == 0)
            break;
    }
    *keepsProfile = haveProfile;
    return kept.bytes(file);
}

struct JpegFrame {
    int width = 0;
    int height = 0;
    bool progressive = false;
    struct Component {
        int h = 1;
        int v = 1;
    };
    QList<Component> components;

    // Every coefficient of the picture, two bytes each, as the reader keeps them for a picture
    // of several scans.
    qint64 coefficientBytes() const {
        int hMax = 1;
        int vMax = 1;
        for (const Component& c : components) {
            hMax = std::max(hMax, c.h);
            vMax = std::max(vMax, c.v);
        }
        qint64 total = 0;
        for (const Component& c : components) {
            // Blocks of 8 by 8, rounded up, plus a margin of c.h or c.v for padding to a whole
            // group of blocks. For 1600 by 1200 with 2x2 luma and two 1x1 chroma components, luma
            // has 202 * 152 blocks and each chroma 101 * 76; at 128 bytes a block that is
            // 5,895,168 bytes.
            const qint64 across = (qint64(width) * c.h + 8 * hMax - 1) / (8 * hMax) + c.h;
            const qint64 down = (qint64(height) * c.v + 8 * vMax - 1) / (8 * vMax) + c.v;
            total += across * down * 64 * 2;
        }
        return total;
    }
};

// Where the entropy-coded data that starts at `at` ends: at the next marker other than a restart.
qsizetype scanDataEnd(const QByteArray& file, qsizetype at) {
    const char* data = file.constData();
    const qsizetype size = file.size();
    while (at < size) {
        const void* found = std::memchr(data + at, 0xff, size_t(size - at));
        if (!found)
            return size;
        at = static_cast<const char*>(found) - data;
        if (at + 1 >= size)
            return size;
        const quint8 next = quint8(data[at + 1]);
        // 0xff 0x00 stands for a data byte of 0xff, and 0xd0 to 0xd7 are restart markers inside
        // the scan; stopping at either would end the scan too early.
        if (next == 0x00 || (next >= 0xd0 && next <= 0xd7)) {
            at += 2;
            continue;
        }
        if (next == 0xff) {
            ++at;
            continue;
        }
        return at;
    }
    return size;
}

// `file` with what a reader does not need dropped; with `keepProfile` its colour profile stays,
// and `profileBytes` tells how large that is.
AvatarPictureBytes::Bounded boundedJpeg(const QByteArray& file, bool keepProfile,
                                        qsizetype* profileBytes) {
    AvatarPictureBytes::Bounded bounded;
    bounded.format = "jpeg";
    Kept kept;
    const char* data = file.constData();
    const qsizetype size = file.size();
    kept.add(0, 2);
    qsizetype at = 2;
    int scans = 0;
    *profileBytes = 0;
    bool haveJfif = false;
    bool haveExif = false;
    bool haveAdobe = false;
    JpegFrame frame;
    while (at + 1 < size) {
        if (quint8(data[at]) != 0xff) {
            // Stray bytes between segments: the reader skips them too.
            const void* found = std::memchr(data + at, 0xff, size_t(size - at));
            if (!found)
                break;
            at = static_cast<const char*>(found) - data;
            continue;
        }
        const quint8 marker = quint8(data[at + 1]);
        if (marker == 0xff) {
            ++at;
            continue;
        }
        if (marker == 0xd9) {
            kept.add(at, at + 2);
            break;
        }
        // These markers stand alone. Reading a length after them would take unrelated bytes for
        // one and lose the position.
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) {
            kept.add(at, at + 2);
            at += 2;
            continue;
        }
        if (at + 4 > size)
            break;
        const quint16 length = bigEndian16(data + at + 2);
        // The length counts its own two bytes but not the marker: 16 means 14 bytes of content and
        // an end at `at` + 18. Below 2, segmentBytes would go negative.
        if (length < 2 || at + 2 + length > size) {
            // Cut short: what is there goes to the reader, which stops where the file does.
            kept.add(at, size);
            break;
        }
        const char* segment = data + at + 4;
        const qsizetype segmentBytes = length - 2;
        const qsizetype end = at + 2 + length;
        bool keep = true;
        if (marker == 0xe0) {
            keep = !haveJfif;
            haveJfif = true;
        } else if (marker == 0xe1) {
            keep = !haveExif && segmentBytes >= 6 && std::memcmp(segment, "Exif\0\0", 6) == 0;
            haveExif = haveExif || keep;
        } else if (marker == 0xe2) {
            // The profile comes in pieces: kept whole, or not at all.
            keep = segmentBytes >= 12 && std::memcmp(segment, "ICC_PROFILE\0", 12) == 0;
            // Counted even when keepProfile is false, so that bound() still sees the full size
            // after its second walk and reports no profile.
            if (keep)
                *profileBytes += segmentBytes;
            keep = keep && keepProfile;
        } else if (marker == 0xee) {
            keep = !haveAdobe;
            haveAdobe = true;
        } else if ((marker >= 0xe3 && marker <= 0xef) || marker == 0xfe) {
            keep = false;
        } else if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 &&
                   marker != 0xcc && segmentBytes >= 6) {
            // 0xc4, 0xc8 and 0xcc lie in the same range but are no frame headers. The content
            // starts with a precision byte, hence height at 1 and width at 3.
            frame.height = bigEndian16(segment + 1);
            frame.width = bigEndian16(segment + 3);
            frame.progressive = (marker & 0x03) == 0x02;
            const int count = quint8(segment[5]);
            frame.components.clear();
            for (int i = 0; i < count && 6 + 3 * i + 2 < segmentBytes; ++i) {
                const quint8 sampling = quint8(segment[6 + 3 * i + 1]);
                frame.components.append({std::max(1, sampling >> 4), std::max(1, sampling & 0x0f)});
            }
        }
        if (keep)
            kept.add(at, end);
        at = end;
        if (marker == 0xda) {
            // Returning here leaves bounded.bytes empty, which is the refusal; the 101st scan
            // triggers it before its data is searched.
            if (++scans > AvatarPictureBytes::maximumJpegScans)
                return bounded;
            const qsizetype dataEnd = scanDataEnd(file, at);
            kept.add(at, dataEnd);
            at = dataEnd;
        }
    }
    if (frame.progressive || scans > 1)
        bounded.readerBytes = frame.coefficientBytes();
    bounded.bytes = kept.bytes(file);
    return bounded;
}

quint32 littleEndian32(const char* at) {
    return qFromLittleEndian<quint32>(at);
}

// Of a WebP its frames, animation and alpha, and a colour profile within the budget; the flags of
// its extended header say what is left.
QByteArray boundedWebp(const QByteArray& file, bool* keepsProfile) {
    const char* data = file.constData();
    const qsizetype size = file.size();
    constexpr char iccFlag = 0x20;
    constexpr char exifFlag = 0x08;
    constexpr char xmpFlag = 0x04;
    Kept kept;
    qsizetype at = 12;
    bool dropped = false;
    bool haveProfile = false;
    while (at + 8 <= size) {
        const char* type = data + at;
        const quint32 length = littleEndian32(data + at + 4);
        // A chunk of odd length is followed by a padding byte: length 5 takes 6, so the next chunk
        // starts at `at` + 14. Without it the later chunks would be read one byte off.
        const qsizetype padded = qsizetype(length) + (length & 1);
        if (padded > size - at - 8) {
            kept.add(at, size);
            break;
        }
        const qsizetype end = at + 8 + padded;
        bool keep = false;
        for (const char* known : {"VP8 ", "VP8L", "VP8X", "ALPH", "ANIM", "ANMF"})
            keep = keep || std::memcmp(type, known, 4) == 0;
        if (std::memcmp(type, "ICCP", 4) == 0 && !haveProfile &&
            length <= quint32(AvatarPictureBytes::profileBudget)) {
            keep = true;
            haveProfile = true;
        }
        if (keep)
            kept.add(at, end);
        else
            dropped = true;
        at = end;
    }
    *keepsProfile = haveProfile;
    // A file cut short leaves the loop with `at` below `size`, so it is rebuilt as well, which
    // makes its size field match.
    if (!dropped && at == size)
        return file;
    QByteArray out = QByteArray(data, 12) + kept.bytes(file);
    // The RIFF size counts everything after the first 8 bytes: 1000 bytes of output give 992. The
    // old value would still include the dropped chunks.
    qToLittleEndian<quint32>(quint32(out.size() - 8), out.data() + 4);
    // The extended header, always the first chunk, says which metadata follows.
    if (out.size() > 20 && std::memcmp(out.constData() + 12, "VP8X", 4) == 0) {
        // Byte 20 holds the flags, after 12 bytes of file header and 8 of chunk header. EXIF and
        // XMP chunks are not on the kept list, so their bits are cleared regardless; the profile
        // bit goes only when no ICCP chunk was kept.
        char flags = char(out[20] & ~(exifFlag | xmpFlag));
        if (!haveProfile)
            flags = char(flags & ~iccFlag);
        out[20] = flags;
    }
    return out;
}

} // namespace

AvatarPictureBytes::Bounded AvatarPictureBytes::bound(const QByteArray& bytes) {
    const QByteArray format = AvatarPictureDecoder::rasterFormat(bytes);
    Bounded bounded;
    if (format == "jpeg") {
        qsizetype profileBytes = 0;
        bounded = boundedJpeg(bytes, true, &profileBytes);
        // The profile's size is known only after the whole walk, so a file over the budget is
        // walked again without it. Five pieces of 60,000 bytes make 300,000, more than 262,144,
        // and none of them is kept.
        if (profileBytes > profileBudget)
            bounded = boundedJpeg(bytes, false, &profileBytes);
        bounded.keepsProfile = profileBytes > 0 && profileBytes <= profileBudget;
    } else if (format == "webp") {
        bounded.bytes = boundedWebp(bytes, &bounded.keepsProfile);
    } else if (format == "png") {
        bounded.bytes = boundedPng(bytes, &bounded.keepsProfile);
    } else if (!format.isEmpty()) {
        bounded.bytes = bytes;
    }
    bounded.format = format;
    if (!bounded.bytes.isEmpty())
        bounded.droppedBytes = bytes.size() - bounded.bytes.size();
    return bounded;
}

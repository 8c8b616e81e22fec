/*
 * Splits a multipart body that is held in memory as a whole. parse() takes the boundary from the
 * header field and then steps from delimiter to delimiter, while parameter() and splitParameters()
 * read the fields. A malformed body gives nothing at all, not the parts read up to that point.
 */
#include "SampleMultipart.h"

namespace {

const QByteArray crlf = QByteArrayLiteral("\r\n");

// Splits "a; b=c; d=\"e;f\"" at the semicolons that lie outside quotation marks.
QList<QByteArray> splitParameters(const QByteArray& field) {
    QList<QByteArray> pieces;
    QByteArray current;
    bool quoted = false;
    for (const char c : field) {
        // The quotation marks stay in the piece; parameter() removes them from the value.
        if (c == '"')
            quoted = !quoted;
        if (c == ';' && !quoted) {
            pieces.append(current.trimmed());
            current.clear();
        } else {
            current.append(c);
        }
    }
    pieces.append(current.trimmed());
    return pieces;
}

// Looks from the second piece on, because the first is the value itself, such as form-data. Only
// the name found in the field is lowered, so the key has to be passed in lower case. For
// form-data; name="file" and the key "name" the result is file, without the marks.
std::optional<QByteArray> parameter(const QByteArray& field, const QByteArray& key) {
    const QList<QByteArray> pieces = splitParameters(field);
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const qsizetype equals = pieces[i].indexOf('=');
        if (equals < 0 || pieces[i].left(equals).trimmed().toLower() != key)
            continue;
        QByteArray value = pieces[i].mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return std::nullopt;
}

} // namespace

namespace SampleMultipart {

std::optional<QList<Part>> parse(const QByteArray& contentTypeField, const QByteArray& body) {
    if (!splitParameters(contentTypeField).value(0).toLower().startsWith("multipart/form-data"))
        return std::nullopt;
    const std::optional<QByteArray> boundary = parameter(contentTypeField, "boundary");
    if (!boundary || boundary->isEmpty())
        return std::nullopt;
    const QByteArray delimiter = "--" + *boundary;

    QList<Part> parts;
    // Text ahead of the first delimiter is skipped.
    qsizetype position = body.indexOf(delimiter);
    if (position < 0)
        return std::nullopt;
    while (true) {
        // At the top of each round the position is at the start of a delimiter. What follows it
        // decides: two hyphens end the body, a line break starts a part, anything else is
        // malformed.
        position += delimiter.size();
        if (body.mid(position, 2) == "--")
            return parts; // the closing delimiter
        if (body.mid(position, 2) != crlf)
            return std::nullopt;
        position += 2;
        const qsizetype headerEnd = body.indexOf(crlf + crlf, position);
        if (headerEnd < 0)
            return std::nullopt;
        Part part;
        // Splitting at the line feed leaves a carriage return at the end of a line, which
        // trimmed() takes off.
        for (const QByteArray& line : body.mid(position, headerEnd - position).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                part.name = parameter(value, "name").value_or(QByteArray());
                part.fileName = parameter(value, "filename").value_or(QByteArray());
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        const qsizetype dataStart = headerEnd + 4;
        // The line break before a delimiter belongs to the delimiter and not to the data, so it is
        // searched for together with it. Line breaks at the end of an uploaded file itself are
        // kept.
        const qsizetype next = body.indexOf(crlf + delimiter, dataStart);
        if (next < 0)
            return std::nullopt;
        part.data = body.mid(dataStart, next - dataStart);
        parts.append(part);
        // Skips that line break to reach the delimiter again: with next at 100, the position
        // becomes 102.
        position = next + 2;
    }
}

} // namespace SampleMultipart

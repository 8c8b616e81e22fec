#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace JsonDecode {

// The record (or list of records) that the bytes of a body decode to, read straight from the
// bytes without building a JSON document; for DashboardSummary, AdminPackage, LicenseKey,
// DeviceRecord, AdminUser and lists of the last four. No value whenever the bytes hold anything
// unusual, down to an error: the document path then reads them and names the error, so this
// never answers differently from it. decodeJsonBytes() tries it first.
//
// Integers are read exactly, from their digits: written plainly within 64 bits, or as a whole
// decimal ("3.0", "1e3") no larger in magnitude than 2^53. When the cause of no value is a
// number where an integer is required that fails this rule, `inexactInteger` (when given) names
// the member ("[3].totalKeys"): the document path, which reads numbers through doubles, may
// take such a number for a neighbouring integer and must not be trusted with it.
template <typename T>
std::optional<T> decodeDirectly(const QByteArray& json, QString* inexactInteger = nullptr);

// The reader looks up to this many bytes past the end of a body; a body with that much room
// left in its allocation is read in place, any other is copied once first.
inline constexpr qsizetype readAheadBytes = 64;

// False on a processor without the parser's vector instructions, where decodeDirectly() never
// answers and every body takes the document path.
bool directDecodingAvailable();

} // namespace JsonDecode

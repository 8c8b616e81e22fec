#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace JsonDecode {

// The record (or list of records) that the bytes of a body decode to, read straight from the
// bytes without building a JSON document; for DashboardSummary, AdminPackage, LicenseKey,
// DeviceRecord, AdminUser and lists of the last four. The whole body is checked as it is read;
// no value whenever the bytes hold anything unusual, down to an error, anywhere in the body: the
// document path then reads them and names the error, so this never answers differently from it,
// on any processor. decodeJsonBytes() tries it first.
//
// Integers are read exactly, from their digits: written plainly within 64 bits, or as a whole
// decimal ("3.0", "1e3") no larger in magnitude than 2^53. When the cause of no value is a
// number where an integer is required that fails this rule, `inexactInteger` (when given) names
// the member ("[3].totalKeys"): the document path, which reads numbers through doubles, may
// take such a number for a neighbouring integer and must not be trusted with it.
//
// No value either when the memory for the records cannot be had: a list's room doubles as it
// grows, where the document path reserves its list exactly, so the document path may still fit.
// But a list whose records would take more than listRecordAllowance() past its body's size is
// refused outright, with std::bad_alloc: a few bytes of "{}" must not ask for gigabytes on
// either path.
template <typename T>
std::optional<T> decodeDirectly(const QByteArray& json, QString* inexactInteger = nullptr);

// What the records of one list may take past the size of their body, in bytes (32 MiB). Tests
// that read long lists of tiny records under other limits raise it.
qsizetype listRecordAllowance();
void setListRecordAllowance(qsizetype bytes);

// Room the client leaves after a body it reserves for; the reader itself reads nothing past the
// end of a body.
inline constexpr qsizetype readAheadBytes = 64;

} // namespace JsonDecode

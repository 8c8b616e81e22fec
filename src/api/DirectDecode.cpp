// Reading the large answers straight from their bytes into records, with simdjson's on-demand
// parser: no document tree is built, and each string is unescaped once into its QString.
//
// This path only ever answers a record that the document path (QJsonDocument plus the records'
// fromJson) would answer for the same bytes. Whenever anything is unusual -- a member missing,
// null where a value is required, of another type, written twice or with an escaped name, a
// number that is not an exact integer, a date that does not read, malformed JSON anywhere, even
// in a member no record reads -- it gives up and the document path decides, so that the error,
// its kind and its member path stay exactly those of the records' own readers.

#include "DirectDecode.h"

#include "AdminPackage.h"
#include "AdminUser.h"
#include "DashboardSummary.h"
#include "DeviceRecord.h"
#include "Iso8601.h"
#include "JsonDecode.h"
#include "LicenseKey.h"

#include <QList>
#include <QString>

// Everything the parser's header includes, included here first so that the library code it
// instantiates is compiled for any processor: only what follows the target switch below is
// compiled for AVX2.
#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <cfloat>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iomanip>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

// The parser's on-demand reader exists for one kernel per build. Its AVX2 kernel is compiled
// here for AVX2 and chosen at run time; on other processors and architectures the document path
// reads every answer.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define PELMAR_DIRECT_DECODE 1
#include <immintrin.h>
#define SIMDJSON_BUILTIN_IMPLEMENTATION haswell
// Plain inline rather than forced: the standard library's templates that the reader instantiates
// (std::pair) are compiled for any processor and may not have AVX2 code forced into them.
#define simdjson_inline inline
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,bmi,pclmul,lzcnt"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,bmi,pclmul,lzcnt")
#endif
#include <simdjson.h>
#else
#define PELMAR_DIRECT_DECODE 0
#endif

namespace {

// The bytes do not decode on this path; the document path takes over. `inexactInteger` names
// the member when the cause is a number that is no exact integer where one is required.
struct GiveUp {
    QString inexactInteger;
};

} // namespace

#if PELMAR_DIRECT_DECODE

namespace {

namespace od = simdjson::haswell::ondemand;

[[noreturn]] void giveUp() {
    throw GiveUp{};
}

template <typename T> T take(simdjson::simdjson_result<T>&& result) {
    if (result.error() != simdjson::SUCCESS)
        giveUp();
    return std::move(result).value_unsafe();
}

// One member of an object as read: its JSON type, and the value for the scalar types.
struct Member {
    enum Kind : quint8 { absent, null, boolean, integer, otherNumber, string, structure };
    Kind kind = absent;
    bool flag = false;
    qint64 number = 0;
    std::string_view text; // unescaped, in the parser's buffer until the next document
    std::string_view name;
};

// Containers deeper than this are left to the document path, which refuses more than 1,024
// levels; reading them here would take one stack frame per level.
constexpr int maxSkippedDepth = 1000;

void validate(od::value value, int depth = 0);

// A number written with a fraction or an exponent ("3.0", "1e3", "150e-1") as an integer, read
// from its digits rather than from a double, which would round 9007199254740993.0 to ...992 and
// 0.99999999999999999999 to 1: a whole number no larger in magnitude than 2^53, else no value.
std::optional<qint64> wholeDecimal(std::string_view token) {
    size_t i = 0;
    const bool negative = token[i] == '-';
    if (negative)
        ++i;
    // The significant digits, without leading zeros, and where the decimal point falls among them.
    char digits[20];
    int count = 0;
    long long point = 0;
    bool nonZeroLost = false; // a significant digit beyond what 2^53 can need
    const auto addDigit = [&](char digit, bool beforePoint) {
        if (count == 0 && digit == '0') {
            if (!beforePoint)
                --point;
            return;
        }
        if (count < int(sizeof digits))
            digits[count++] = digit;
        else if (digit != '0')
            nonZeroLost = true;
        else
            ++count; // a zero past the buffer: only its place matters
        if (beforePoint)
            ++point;
    };
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i)
        addDigit(token[i], true);
    if (i < token.size() && token[i] == '.') {
        for (++i; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i)
            addDigit(token[i], false);
    }
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        const bool negativeExponent = i < token.size() && token[i] == '-';
        if (i < token.size() && (token[i] == '-' || token[i] == '+'))
            ++i;
        long long exponent = 0;
        for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i)
            exponent = std::min(exponent * 10 + (token[i] - '0'), 100000LL);
        point += negativeExponent ? -exponent : exponent;
    }
    if (count == 0)
        return 0; // zero, however written
    if (point < 1 || point > 16 || nonZeroLost)
        return std::nullopt; // a fraction below 1, or beyond 2^53 in magnitude
    // Every significant digit past the point must be zero.
    for (int d = int(point); d < std::min(count, int(sizeof digits)); ++d) {
        if (digits[d] != '0')
            return std::nullopt;
    }
    quint64 magnitude = 0;
    for (int d = 0; d < point; ++d)
        magnitude =
            magnitude * 10 + quint64(d < count && d < int(sizeof digits) ? digits[d] - '0' : 0);
    constexpr quint64 exactLimit = quint64(1) << 53;
    if (magnitude > exactLimit)
        return std::nullopt;
    return negative ? -qint64(magnitude) : qint64(magnitude);
}

// An integer is exact: written plainly within 64 bits, or a whole decimal within 2^53.
Member readNumber(od::value& value) {
    const std::string_view token = value.raw_json_token();
    const bool plain = token.find_first_of(".eE") == std::string_view::npos;
    if (plain) {
        int64_t integer = 0;
        if (value.get_int64().get(integer) == simdjson::SUCCESS)
            return {Member::integer, false, integer, {}, {}};
    }
    // Checks the number's form; also a plain one beyond 64 bits is a valid number.
    take(value.get_double());
    if (!plain) {
        if (const auto whole = wholeDecimal(token))
            return {Member::integer, false, *whole, {}, {}};
    }
    return {Member::otherNumber, false, 0, {}, {}};
}

// A text as UTF-8. Most texts hold no escape: they are taken as they stand in the body (whose
// UTF-8 and control characters the parser has already checked), which saves unescaping them
// into the parser's buffer first.
std::string_view readString(od::value& value) {
    const std::string_view token = value.raw_json_token(); // quotes and trailing white space
    const size_t end = token.rfind('"');
    if (end == 0 || end == std::string_view::npos)
        giveUp();
    const std::string_view inside = token.substr(1, end - 1);
    if (std::memchr(inside.data(), '\\', inside.size()) == nullptr)
        return inside;
    return take(value.get_string());
}

Member readMember(od::value value) {
    switch (take(value.type())) {
    case od::json_type::string:
        return {Member::string, false, 0, readString(value), {}};
    case od::json_type::number:
        return readNumber(value);
    case od::json_type::boolean:
        return {Member::boolean, take(value.get_bool()), 0, {}, {}};
    case od::json_type::null:
        if (!take(value.is_null()))
            giveUp();
        return {Member::null, false, 0, {}, {}};
    case od::json_type::object:
    case od::json_type::array:
        validate(value);
        return {Member::structure, false, 0, {}, {}};
    }
    giveUp();
}

// A raw member name (after its opening quote) that carries an escape may spell a known name;
// such names are rare enough to leave to the document path.
void refuseEscapedName(const od::raw_json_string& key) {
    for (const char* c = key.raw(); *c != '"'; ++c) {
        if (*c == '\\')
            giveUp();
    }
}

// Reads a value no record uses, only to make sure it is well-formed JSON.
void validate(od::value value, int depth) {
    switch (take(value.type())) {
    case od::json_type::object:
        if (depth >= maxSkippedDepth)
            giveUp();
        for (auto result : take(value.get_object())) {
            od::field field = take(std::move(result));
            take(field.unescaped_key());
            validate(field.value(), depth + 1);
        }
        return;
    case od::json_type::array:
        if (depth >= maxSkippedDepth)
            giveUp();
        for (auto element : take(value.get_array()))
            validate(take(std::move(element)), depth + 1);
        return;
    default:
        readMember(value);
        return;
    }
}

// Whether a raw member name (after its opening quote) is `name`, written without escapes.
bool nameIs(const char* raw, std::string_view name) {
    for (size_t i = 0; i < name.size(); ++i) {
        if (raw[i] != name[i])
            return false;
    }
    return raw[name.size()] == '"';
}

// Reads every member of one object into the slot of its name. The service writes the members of
// every record in one order, so each name is looked for first where the previous one ended.
template <size_t N>
__attribute__((flatten)) std::array<Member, N>
readObject(od::object object, const std::array<std::string_view, N>& names) {
    std::array<Member, N> members{};
    size_t next = 0;
    for (auto result : object) {
        od::field field = take(std::move(result));
        const od::raw_json_string key = field.key();
        size_t index = N;
        for (size_t tried = 0; tried < N; ++tried) {
            const size_t candidate = next + tried < N ? next + tried : next + tried - N;
            if (nameIs(key.raw(), names[candidate])) {
                index = candidate;
                break;
            }
        }
        if (index == N) {
            refuseEscapedName(key);
            validate(field.value());
            continue;
        }
        if (members[index].kind != Member::absent)
            giveUp(); // written twice
        members[index] = readMember(field.value());
        members[index].name = names[index];
        next = index + 1 == N ? 0 : index + 1;
    }
    return members;
}

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Texts that repeat across the records of one list (the package name of every key and device)
// are made into one shared QString each: an open-addressing table that compares against its own
// compact copies of the texts, not against their first place in a body of many megabytes.
class TextPool {
public:
    QString shared(std::string_view text) {
        if (m_slots.empty())
            m_slots.resize(1024);
        const quint64 hash = hashOf(text);
        size_t mask = m_slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = m_slots[i];
            if (slot.text.data() == nullptr) {
                if (2 * (m_count + 1) > m_slots.size()) {
                    grow();
                    return shared(text);
                }
                slot = Slot{hash, keep(text), toQString(text)};
                ++m_count;
                return slot.value;
            }
            if (slot.hash == hash && slot.text == text)
                return slot.value;
        }
    }

private:
    struct Slot {
        quint64 hash = 0;
        std::string_view text;
        QString value;
    };

    static quint64 hashOf(std::string_view text) {
        quint64 hash = 14695981039346656037ull; // FNV-1a
        for (const char c : text)
            hash = (hash ^ quint8(c)) * 1099511628211ull;
        return hash ^ (hash >> 29);
    }

    void grow() {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        const size_t mask = m_slots.size() - 1;
        for (Slot& slot : old) {
            if (slot.text.data() == nullptr)
                continue;
            size_t i = slot.hash & mask;
            while (m_slots[i].text.data() != nullptr)
                i = (i + 1) & mask;
            m_slots[i] = std::move(slot);
        }
    }

    std::string_view keep(std::string_view text) {
        constexpr size_t chunkSize = 64 * 1024;
        // A text larger than a chunk gets a block of its own; the current chunk stays current.
        if (text.size() > chunkSize) {
            m_large.push_back(std::make_unique<char[]>(text.size()));
            std::memcpy(m_large.back().get(), text.data(), text.size());
            return std::string_view(m_large.back().get(), text.size());
        }
        if (m_chunks.empty() || text.size() > chunkSize - m_used) {
            m_chunks.push_back(std::make_unique<char[]>(chunkSize));
            m_used = 0;
        }
        char* copy = m_chunks.back().get() + m_used;
        std::memcpy(copy, text.data(), text.size());
        m_used += text.size();
        // A non-null pointer also for the empty text: a null one marks a free slot.
        return std::string_view(copy, text.size());
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
    std::vector<std::unique_ptr<char[]>> m_chunks;
    std::vector<std::unique_ptr<char[]>> m_large;
    size_t m_used = 0; // of the last chunk, never more than chunkSize
};

// --- The strict readers, each the twin of an ObjectReader reader ---

bool present(const Member& member) {
    return member.kind != Member::absent && member.kind != Member::null;
}

qint64 integer(const Member& member) {
    if (member.kind == Member::otherNumber)
        throw GiveUp{QString::fromLatin1(member.name.data(), qsizetype(member.name.size()))};
    if (member.kind != Member::integer)
        giveUp();
    return member.number;
}

std::optional<qint64> optionalInteger(const Member& member) {
    return present(member) ? std::optional<qint64>(integer(member)) : std::nullopt;
}

bool boolean(const Member& member) {
    if (member.kind != Member::boolean)
        giveUp();
    return member.flag;
}

std::optional<bool> optionalBoolean(const Member& member) {
    return present(member) ? std::optional<bool>(boolean(member)) : std::nullopt;
}

std::string_view textBytes(const Member& member) {
    if (member.kind != Member::string)
        giveUp();
    return member.text;
}

QString text(const Member& member) {
    return toQString(textBytes(member));
}

std::optional<QString> optionalText(const Member& member) {
    return present(member) ? std::optional<QString>(text(member)) : std::nullopt;
}

// The dates are read by the same routine as on the document path, from a UTF-16 copy on the
// stack; a date is ASCII and short, so anything else fails there anyway.
QDateTime date(const Member& member) {
    const std::string_view bytes = textBytes(member);
    std::array<char16_t, 32> buffer;
    if (bytes.size() > buffer.size())
        giveUp();
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x80)
            giveUp();
        buffer[i] = byte;
    }
    auto parsed = Iso8601::parse(QStringView(buffer.data(), qsizetype(bytes.size())));
    if (!parsed)
        giveUp();
    return *std::move(parsed);
}

std::optional<QDateTime> optionalDate(const Member& member) {
    return present(member) ? std::optional<QDateTime>(date(member)) : std::nullopt;
}

// --- The lenient readers of AdminUser: never fail ---

qint64 lenientInteger(const Member& member) {
    if (member.kind == Member::integer)
        return member.number;
    if (member.kind == Member::string)
        return JsonDecode::parseDecimalInteger(toQString(member.text)).value_or(0);
    return 0;
}

QString lenientText(const Member& member, const QString& fallback = QString()) {
    return member.kind == Member::string ? toQString(member.text) : fallback;
}

// --- The records ---

template <typename T> struct Record;

template <> struct Record<DashboardSummary> {
    static constexpr std::array<std::string_view, 4> names{"packageCount", "keyCount",
                                                           "activeDeviceCount", "lockedKeyCount"};
    static DashboardSummary read(od::object object, TextPool&) {
        const auto m = readObject(object, names);
        DashboardSummary summary;
        summary.packageCount = integer(m[0]);
        summary.keyCount = integer(m[1]);
        summary.activeDeviceCount = integer(m[2]);
        summary.lockedKeyCount = integer(m[3]);
        return summary;
    }
};

template <> struct Record<AdminPackage> {
    static constexpr std::array<std::string_view, 14> names{"id",
                                                            "name",
                                                            "projectToken",
                                                            "project_token",
                                                            "contactLink",
                                                            "contact_link",
                                                            "maintenanceEnabled",
                                                            "is_maintenance",
                                                            "guestModeEnabled",
                                                            "guest_mode",
                                                            "totalKeys",
                                                            "key_count",
                                                            "deviceCount",
                                                            "device_count"};

    // The first member unless it is absent or null, then the second, as on the document path:
    // the second is not looked at when the first is present.
    template <typename T, typename Read>
    static T firstOf(Read read, const Member& first, const Member& second, T fallback) {
        if (auto value = read(first))
            return *std::move(value);
        if (auto value = read(second))
            return *std::move(value);
        return fallback;
    }
    static bool flag(const Member& camel, const Member& snake) {
        if (const auto on = optionalBoolean(camel))
            return *on;
        if (const auto number = optionalInteger(snake))
            return *number == 1;
        return false;
    }

    static AdminPackage read(od::object object, TextPool&) {
        const auto m = readObject(object, names);
        AdminPackage package;
        package.id = integer(m[0]);
        package.name = text(m[1]);
        package.projectToken = firstOf(optionalText, m[2], m[3], QString());
        package.contactLink = firstOf(optionalText, m[4], m[5], QString());
        package.maintenanceEnabled = flag(m[6], m[7]);
        package.guestModeEnabled = flag(m[8], m[9]);
        package.totalKeys = firstOf(optionalInteger, m[10], m[11], qint64(0));
        package.deviceCount = firstOf(optionalInteger, m[12], m[13], qint64(0));
        return package;
    }
};

template <> struct Record<LicenseKey> {
    static constexpr std::array<std::string_view, 9> names{
        "id",         "code",          "packageID", "packageName", "type",
        "maxDevices", "activeDevices", "isLocked",  "expiresAt"};
    static LicenseKey read(od::object object, TextPool& pool) {
        const auto m = readObject(object, names);
        LicenseKey key;
        key.id = integer(m[0]);
        key.code = text(m[1]);
        key.packageID = integer(m[2]);
        key.packageName = pool.shared(textBytes(m[3]));
        const std::string_view type = textBytes(m[4]);
        if (type == "static")
            key.type = LicenseKey::KeyType::Static;
        else if (type == "dynamic")
            key.type = LicenseKey::KeyType::Dynamic;
        else
            giveUp();
        key.maxDevices = integer(m[5]);
        key.activeDevices = integer(m[6]);
        key.isLocked = boolean(m[7]);
        key.expiresAt = optionalDate(m[8]);
        return key;
    }
};

template <> struct Record<DeviceRecord> {
    static constexpr std::array<std::string_view, 7> names{
        "id", "uuid", "deviceName", "packageName", "keyCode", "isLocked", "activatedAt"};
    static DeviceRecord read(od::object object, TextPool& pool) {
        const auto m = readObject(object, names);
        DeviceRecord device;
        device.id = integer(m[0]);
        device.uuid = text(m[1]);
        device.deviceName = text(m[2]);
        device.packageName = pool.shared(textBytes(m[3]));
        device.keyCode = text(m[4]);
        device.isLocked = boolean(m[5]);
        device.activatedAt = date(m[6]);
        return device;
    }
};

template <> struct Record<AdminUser> {
    static constexpr std::array<std::string_view, 13> names{
        "id",           "username",     "role",  "max_packages", "max_keys",   "used_packages",
        "used_keys",    "used_devices", "email", "full_name",    "avatar_url", "created_at",
        "last_login_at"};
    static AdminUser read(od::object object, TextPool&) {
        const auto m = readObject(object, names);
        AdminUser user;
        user.id = lenientInteger(m[0]);
        user.username = lenientText(m[1]);
        user.role = lenientText(m[2], QStringLiteral("user"));
        user.max_packages = lenientInteger(m[3]);
        user.max_keys = lenientInteger(m[4]);
        user.used_packages = lenientInteger(m[5]);
        user.used_keys = lenientInteger(m[6]);
        user.used_devices = lenientInteger(m[7]);
        user.email = lenientText(m[8]);
        user.full_name = lenientText(m[9]);
        user.avatar_url = lenientText(m[10]);
        user.created_at = lenientText(m[11]);
        user.last_login_at = lenientText(m[12]);
        return user;
    }
};

template <typename T> struct Body {
    static T read(od::document& document, TextPool& pool) {
        return Record<T>::read(take(document.get_object()), pool);
    }
};

template <typename T> struct Body<QList<T>> {
    static QList<T> read(od::document& document, TextPool& pool) {
        od::array array = take(document.get_array());
        QList<T> records;
        for (auto element : array) {
            try {
                records.append(Record<T>::read(take(take(std::move(element)).get_object()), pool));
            } catch (GiveUp& failure) {
                if (!failure.inexactInteger.isNull())
                    failure.inexactInteger = QLatin1Char('[') + QString::number(records.size()) +
                                             QStringLiteral("].") + failure.inexactInteger;
                throw;
            }
        }
        // Counting the elements first would walk the array once more; growing and then
        // giving back the slack is cheaper.
        records.squeeze();
        return records;
    }
};

static_assert(JsonDecode::readAheadBytes >= qsizetype(simdjson::SIMDJSON_PADDING));

template <typename T> std::optional<T> readBytes(const QByteArray& json, QString* inexactInteger) {
    // The parser reads up to SIMDJSON_PADDING bytes past the end; a body with that much room in
    // its allocation is read in place, any other is copied once.
    const size_t size = size_t(json.size());
    simdjson::padded_string copy;
    simdjson::padded_string_view input;
    if (size_t(json.capacity()) >= size + simdjson::SIMDJSON_PADDING) {
        input = simdjson::padded_string_view(json.constData(), size, size_t(json.capacity()));
    } else {
        copy = simdjson::padded_string(json.constData(), size);
        input = copy;
    }
    // A parser of its own for every body: its buffers, several times the size of the body, go
    // away with it instead of staying with the thread.
    static thread_local od::parser parser;
    try {
        od::document document = take(parser.iterate(input));
        TextPool pool;
        T result = Body<T>::read(document, pool);
        if (document.current_location().error() != simdjson::OUT_OF_BOUNDS)
            giveUp(); // something follows the value
        return result;
    } catch (const GiveUp& failure) {
        if (inexactInteger)
            *inexactInteger = failure.inexactInteger;
        return std::nullopt;
    }
}

} // namespace

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace {

// Outside the AVX2 region: asked on any processor.
bool kernelRuns() {
    static const bool runs = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                             __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("lzcnt");
    return runs;
}

} // namespace

#endif // PELMAR_DIRECT_DECODE

namespace JsonDecode {

bool directDecodingAvailable() {
#if PELMAR_DIRECT_DECODE
    return kernelRuns();
#else
    return false;
#endif
}

template <typename T>
std::optional<T> decodeDirectly(const QByteArray& json, QString* inexactInteger) {
#if PELMAR_DIRECT_DECODE
    if (kernelRuns())
        return readBytes<T>(json, inexactInteger);
#else
    Q_UNUSED(json);
    Q_UNUSED(inexactInteger);
#endif
    return std::nullopt;
}

template std::optional<DashboardSummary> decodeDirectly(const QByteArray&, QString*);
template std::optional<AdminPackage> decodeDirectly(const QByteArray&, QString*);
template std::optional<LicenseKey> decodeDirectly(const QByteArray&, QString*);
template std::optional<DeviceRecord> decodeDirectly(const QByteArray&, QString*);
template std::optional<AdminUser> decodeDirectly(const QByteArray&, QString*);
template std::optional<QList<AdminPackage>> decodeDirectly(const QByteArray&, QString*);
template std::optional<QList<LicenseKey>> decodeDirectly(const QByteArray&, QString*);
template std::optional<QList<DeviceRecord>> decodeDirectly(const QByteArray&, QString*);
template std::optional<QList<AdminUser>> decodeDirectly(const QByteArray&, QString*);

} // namespace JsonDecode

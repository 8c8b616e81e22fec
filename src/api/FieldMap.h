#pragma once

#include "SharedText.h"

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// How the members of a record are read from JSON: one table per record (RecordFields.h), a
// constant tuple of fields, each naming its member(s), its rule and the record's field it fills.
// Both readers of a record walk the same table in its order: the document reader
// (JsonDecode::readFields, behind every fromJson) and the direct reader (DirectDecode.cpp). A
// member is therefore added, renamed or made optional in one place, and the two can never
// disagree on a name or a rule.
//
// Every reader starts from a default-constructed record: a field whose member is absent (or null,
// where the rule allows it) keeps the value the record's own declaration gives it.
namespace FieldMap {

enum class Rule {
    integer,        // required JSON integer (a whole number, read exactly)
    text,           // required JSON string
    sharedText,     // as text, stored once per distinct text across the records of one list
                    // (SharedText)
    boolean,        // required JSON boolean
    date,           // required ISO-8601 date string
    optionalDate,   // as date, or absent or null for none
    choice,         // required JSON string naming one of a fixed set of values
    eitherText,     // optional string under the first name, else under the second
    eitherInteger,  // optional integer under the first name, else under the second
    switchFlag,     // optional boolean under the first name, else an integer under the second,
                    // on exactly when it is 1
    lenientInteger, // never fails: an integer, else a base-10 text, else 0
    lenientText,    // never fails: a string, else the record's default
};

// The names a rule reads: the either-rules and switches have a second, older spelling that is
// looked at only when the first is absent or null; a first member of the wrong type fails the
// record before the second is looked at.
constexpr std::size_t nameCount(Rule rule) {
    return rule == Rule::eitherText || rule == Rule::eitherInteger || rule == Rule::switchFlag ? 2
                                                                                               : 1;
}

// One field of a record, of type V, read under `rule` from the member(s) `names`.
template <Rule kind, typename Record, typename V> struct Field {
    static constexpr Rule rule = kind;

    constexpr Field(std::array<std::string_view, nameCount(kind)> memberNames, V Record::*field,
                    std::optional<V> (*parseChoice)(QStringView) = nullptr,
                    const char* choiceDescription = nullptr)
        : names(memberNames)
        , member(field)
        , parse(parseChoice)
        , choiceError(choiceDescription) {}

    std::array<std::string_view, nameCount(kind)> names;
    V Record::*member;
    // For a choice: the value a text names, if any, and the error's description for any other.
    std::optional<V> (*parse)(QStringView);
    const char* choiceError;
};

template <typename Record> constexpr auto integer(std::string_view name, qint64 Record::*member) {
    return Field<Rule::integer, Record, qint64>{{name}, member};
}

// A QString, or a CompactText for texts of a fixed ASCII form.
template <typename Record, typename V>
constexpr auto text(std::string_view name, V Record::*member) {
    return Field<Rule::text, Record, V>{{name}, member};
}

template <typename Record>
constexpr auto sharedText(std::string_view name, SharedText Record::*member) {
    return Field<Rule::sharedText, Record, SharedText>{{name}, member};
}

template <typename Record> constexpr auto boolean(std::string_view name, bool Record::*member) {
    return Field<Rule::boolean, Record, bool>{{name}, member};
}

template <typename Record> constexpr auto date(std::string_view name, QDateTime Record::*member) {
    return Field<Rule::date, Record, QDateTime>{{name}, member};
}

template <typename Record>
constexpr auto optionalDate(std::string_view name, std::optional<QDateTime> Record::*member) {
    return Field<Rule::optionalDate, Record, std::optional<QDateTime>>{{name}, member};
}

template <typename Record, typename V>
constexpr auto choice(std::string_view name, V Record::*member,
                      std::optional<V> (*parse)(QStringView), const char* error) {
    return Field<Rule::choice, Record, V>{{name}, member, parse, error};
}

// A QString, or a ShortText.
template <typename Record, typename V>
constexpr auto eitherText(std::string_view first, std::string_view second, V Record::*member) {
    return Field<Rule::eitherText, Record, V>{{first, second}, member};
}

template <typename Record>
constexpr auto eitherInteger(std::string_view first, std::string_view second,
                             qint64 Record::*member) {
    return Field<Rule::eitherInteger, Record, qint64>{{first, second}, member};
}

template <typename Record>
constexpr auto switchFlag(std::string_view first, std::string_view second, bool Record::*member) {
    return Field<Rule::switchFlag, Record, bool>{{first, second}, member};
}

template <typename Record>
constexpr auto lenientInteger(std::string_view name, qint64 Record::*member) {
    return Field<Rule::lenientInteger, Record, qint64>{{name}, member};
}

// A QString, or a ShortText.
template <typename Record, typename V>
constexpr auto lenientText(std::string_view name, V Record::*member) {
    return Field<Rule::lenientText, Record, V>{{name}, member};
}

// For `if constexpr` chains over the rules: a rule a reader does not handle fails to compile.
template <Rule> inline constexpr bool unhandled = false;

} // namespace FieldMap

// The field map of each record the service sends: `typeName` (for the error on a value that is
// not an object) and `fields`, a constant std::tuple of FieldMap fields in the order the service
// writes the members. Specialised in RecordFields.h.
template <typename T> struct RecordFields;

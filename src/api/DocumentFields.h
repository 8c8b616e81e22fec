/*
 * Fills a default-constructed record from a JSON object by walking the record's constant tuple of
 * fields. readFields() wraps the value in an ObjectReader, readAll() expands the tuple into one
 * read() per field, and read() picks its branch from the field's rule at compile time. An
 * exception from any field leaves readFields() before it returns, so no caller receives a partly
 * filled record.
 */
#pragma once

// The document reader's side of the field maps: a record read from a parsed JSON value, field by
// field in the order of its map (RecordFields.h), through ObjectReader.

#include "FieldMap.h"
#include "JsonDecode.h"

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace JsonDecode {

namespace FieldReading {

// The view copies nothing, so the name's characters must outlive it.
inline QLatin1StringView key(std::string_view name) {
    return QLatin1StringView(name.data(), qsizetype(name.size()));
}

template <typename Field, typename Record>
void read(const ObjectReader& json, const Field& field, Record& record) {
    using FieldMap::Rule;
    auto& target = record.*field.member;
    const QLatin1StringView first = key(field.names[0]);
    if constexpr (Field::rule == Rule::integer) {
        target = json.integer(first);
    } else if constexpr (Field::rule == Rule::text) {
        target = json.string(first);
    } else if constexpr (Field::rule == Rule::sharedText) {
        target = json.sharedString(first);
    } else if constexpr (Field::rule == Rule::boolean) {
        target = json.boolean(first);
    } else if constexpr (Field::rule == Rule::date) {
        target = json.date(first);
    } else if constexpr (Field::rule == Rule::optionalDate) {
        target = json.optionalDate(first);
    } else if constexpr (Field::rule == Rule::choice) {
        const auto value = field.parse(json.string(first));
        // The assignment below dereferences value unchecked, so it relies on fail() not returning.
        if (!value)
            json.fail(DecodingError::Kind::dataCorrupted, first,
                      QString::fromLatin1(field.choiceError));
        target = *value;
    } else if constexpr (Field::rule == Rule::eitherText) {
        // With neither name present, target is not assigned and keeps its default.
        if (auto value = json.optionalString(first))
            target = *std::move(value);
        else if (auto second = json.optionalString(key(field.names[1])))
            target = *std::move(second);
    } else if constexpr (Field::rule == Rule::eitherInteger) {
        // The test is for presence, not for non-zero: a 0 under the first name is taken and the
        // second ignored.
        if (const auto value = json.optionalInteger(first))
            target = *value;
        else if (const auto second = json.optionalInteger(key(field.names[1])))
            target = *second;
    } else if constexpr (Field::rule == Rule::switchFlag) {
        // A false under the first name wins over a 1 under the second; a second member of 2 gives
        // false.
        if (const auto on = json.optionalBoolean(first))
            target = *on;
        else if (const auto number = json.optionalInteger(key(field.names[1])))
            target = *number == 1;
    } else if constexpr (Field::rule == Rule::lenientInteger) {
        target = json.lenientInteger(first);
    } else if constexpr (Field::rule == Rule::lenientText) {
        // target still holds its default here and serves as the fallback.
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(target)>, QString>)
            target = json.lenientString(first, target);
        else
            target = json.lenientString(first, target.toString());
    } else {
        // The condition depends on Field, so it fires only when this branch is instantiated.
        static_assert(FieldMap::unhandled<Field::rule>, "a rule the document reader lacks");
    }
}

template <typename T, std::size_t... I>
void readAll(const ObjectReader& json, T& record, std::index_sequence<I...>) {
    // A comma fold: in the order of the map.
    (read(json, std::get<I>(RecordFields<T>::fields), record), ...);
}

} // namespace FieldReading

// The record T from `value` by its field map; throws DecodingError.
template <typename T> T readFields(const QJsonValue& value) {
    const ObjectReader json(value, RecordFields<T>::typeName);
    // Scalar fields of T need initializers, or an absent optional member leaves them
    // indeterminate.
    T record;
    FieldReading::readAll(
        json, record,
        std::make_index_sequence<std::tuple_size_v<decltype(RecordFields<T>::fields)>>{});
    return record;
}

} // namespace JsonDecode

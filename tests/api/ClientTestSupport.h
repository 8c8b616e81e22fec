#pragma once

#include "APIError.h"

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>
#include <variant>

namespace ClientTestDetail {
// QCoro::waitFor() never returns when the task throws, so the tests wait on their own loop.
template <typename T, typename Outcome>
QCoro::Task<> finish(QCoro::Task<T> task, std::optional<Outcome>* outcome, QEventLoop* loop) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome->emplace(std::monostate{});
        } else {
            outcome->emplace(co_await std::move(task));
        }
    } catch (const APIError& error) {
        outcome->emplace(error);
    }
    loop->quit();
}
} // namespace ClientTestDetail

// Runs a client task to its end on a nested event loop and hands back its value or its error.
template <typename T> auto outcomeOf(QCoro::Task<T> task) {
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    using Outcome = std::variant<Value, APIError>;
    std::optional<Outcome> outcome;
    QEventLoop loop;
    auto runner = ClientTestDetail::finish<T, Outcome>(std::move(task), &outcome, &loop);
    if (!outcome)
        loop.exec();
    return std::move(*outcome);
}

template <typename T> std::optional<APIError> errorOf(const std::variant<T, APIError>& outcome) {
    if (const auto* error = std::get_if<APIError>(&outcome))
        return *error;
    return std::nullopt;
}

inline QJsonObject parsedObject(const QByteArray& body) {
    return QJsonDocument::fromJson(body).object();
}

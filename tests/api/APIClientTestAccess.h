/*
 * Forwards static calls to the request templates of the client passed in, one overload with a body
 * and one without, handing back the client's own task.
 */
#pragma once

#include "APIClient.h"

// Reaches the client's request template, so its steps can be tested on their own.
struct APIClientTestAccess {
    // Response appears only in the return type, so callers must name it; Body is deduced only from
    // an actual std::optional, not from std::nullopt.
    template <typename Response, typename Body>
    static QCoro::Task<Response> request(const APIClient& client, SessionState session,
                                         QString path, QByteArray method, std::optional<Body> body,
                                         bool requiresAuthorization, bool appRoute = false,
                                         std::optional<QString> route = std::nullopt) {
        return client.request<Response, Body>(std::move(session), std::move(path),
                                              std::move(method), std::move(body),
                                              requiresAuthorization, appRoute, std::move(route));
    }

    // A bool as fifth argument cannot match std::optional<Body> by deduction, so a call naming
    // only Response lands here.
    template <typename Response>
    static QCoro::Task<Response> request(const APIClient& client, SessionState session,
                                         QString path, QByteArray method,
                                         bool requiresAuthorization, bool appRoute = false,
                                         std::optional<QString> route = std::nullopt) {
        return client.request<Response>(std::move(session), std::move(path), std::move(method),
                                        requiresAuthorization, appRoute, std::move(route));
    }
};

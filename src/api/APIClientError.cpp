/*
 * Turns each client failure into a user-facing text, looked up on every call; invalidResponse
 * breaks out of the switch to the final return.
 */
#include "APIClientError.h"

#include "AppLocalizer.h"

QString APIClientError::errorDescription() const {
    switch (m_value) {
    case invalidBaseURL:
        return AppLocalizer::localized("Cấu hình server không hợp lệ.");
    case missingToken:
        return AppLocalizer::localized("Bạn chưa đăng nhập.");
    case invalidResponse:
        break;
    }
    return AppLocalizer::localized("Server trả về dữ liệu không hợp lệ.");
}

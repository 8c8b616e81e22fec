// How an answer with a status outside 200…299 becomes the error the user sees.

#include "APIClient.h"

#include "AppLocalizer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {

// The service's error body: {"message": text, "code": optional text}. Anything else about the
// body (not JSON, no text message, a code that is not a text) makes it unreadable as a whole.
struct APIErrorMessage {
    // Empty when the member is absent or null; an empty text still counts as a code.
    std::optional<QString> code;
    QString message;

    // Yields a message only when the whole body is well formed, so callers need no further checks
    // on its members.
    static std::optional<APIErrorMessage> decode(const QByteArray& data) {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
        if (parseError.error != QJsonParseError::NoError || !document.isObject())
            return std::nullopt;
        const QJsonObject object = document.object();
        APIErrorMessage result;
        const QJsonValue code = object.value(QLatin1StringView("code"));
        // A missing member reads as undefined and is accepted like null. A number such as {"code":
        // 12} rejects the body even if its message is readable.
        if (code.isString())
            result.code = code.toString();
        else if (!code.isUndefined() && !code.isNull())
            return std::nullopt;
        const QJsonValue message = object.value(QLatin1StringView("message"));
        if (!message.isString())
            return std::nullopt;
        result.message = message.toString();
        return result;
    }
};

// The service's error codes the console knows, with their messages (looked up when used).
struct KnownCode {
    // Plain literals, so the table can be constexpr; the message is the untranslated source text.
    const char* code;
    const char* message;
};

// QT_TRANSLATE_NOOP only marks a text for the translation tools and leaves the literal as it is.
// The context must stay "AppLocalizer", and the translation happens in responseError.
constexpr KnownCode knownCodes[] = {
    {"invalid_credentials",
     QT_TRANSLATE_NOOP("AppLocalizer", "Không tìm thấy tài khoản hoặc sai mật khẩu.")},
    {"invalid_input", QT_TRANSLATE_NOOP("AppLocalizer", "Kiểm tra thông tin đã nhập.")},
    {"invalid_code",
     QT_TRANSLATE_NOOP("AppLocalizer", "Mã xác thực không đúng. Vui lòng thử lại.")},
    {"challenge_expired",
     QT_TRANSLATE_NOOP("AppLocalizer", "Mã xác thực đã hết hạn. Vui lòng bắt đầu lại.")},
    {"rate_limited",
     QT_TRANSLATE_NOOP("AppLocalizer", "Bạn đã thử quá nhiều lần. Vui lòng thử lại sau.")},
    {"account_exists",
     QT_TRANSLATE_NOOP("AppLocalizer", "Username hoặc email này đã được sử dụng.")},
    {"mail_unavailable",
     QT_TRANSLATE_NOOP("AppLocalizer", "Chưa gửi được email. Vui lòng thử lại sau.")},
    {"auth_unavailable",
     QT_TRANSLATE_NOOP("AppLocalizer", "Dịch vụ tài khoản tạm thời không khả dụng.")},
    {"email_verification_required",
     QT_TRANSLATE_NOOP("AppLocalizer", "Cần email hợp lệ để bật xác minh hai bước.")},
    {"already_enabled", QT_TRANSLATE_NOOP("AppLocalizer", "Xác minh hai bước đã được bật.")},
    {"already_disabled", QT_TRANSLATE_NOOP("AppLocalizer", "Xác minh hai bước đã được tắt.")},
};

// Exact, case-sensitive match. The pointer refers to the static table and stays valid.
const KnownCode* findKnownCode(const QString& code) {
    for (const KnownCode& known : knownCodes) {
        if (code == QLatin1StringView(known.code))
            return &known;
    }
    return nullptr;
}

} // namespace

// Decides from the most specific evidence to the least: a known code, then the body's message for
// statuses other than 401, then the separate rules for 401. The order matters because each step
// returns at once.
APIError APIClient::responseError(const QByteArray& data, int status,
                                  const QByteArray& wwwAuthenticate, bool requiresAuthorization) {
    const std::optional<APIErrorMessage> body = APIErrorMessage::decode(data);

    // A known code wins whatever the status, 401 included, and is the only case that stores a code
    // in the error. An unknown code is dropped and the body is then judged by its message.
    if (body && body->code) {
        if (const KnownCode* known = findKnownCode(*body->code))
            return APIError::http(
                status, AppLocalizer::localized(QString::fromUtf8(known->message)), *body->code);
    }

    // Without a readable body the status is appended to the general text: a 503 with an HTML page
    // ends in " (HTTP 503)".
    if (status != 401) {
        if (body)
            return APIError::http(status, body->message);
        return APIError::http(status,
                              AppLocalizer::localized("Máy chủ trả về lỗi. Vui lòng thử lại.") +
                                  QStringLiteral(" (HTTP ") + QString::number(status) + u')');
    }

    // Tested before the session rule, otherwise an authorised call would be reported as an expired
    // session. Lowercasing lets "Basic realm=..." match.
    if (QString::fromUtf8(wwwAuthenticate).toLower().contains(u"basic"))
        return APIError::http(status, AppLocalizer::localized("Máy chủ đang dùng API quản trị cũ. "
                                                              "Cần cập nhật API để đăng nhập bằng "
                                                              "tài khoản web."));
    // The call carried a token, so a 401 is reported as an ended session and the body's own
    // message is ignored.
    if (requiresAuthorization)
        return APIError::http(
            status, AppLocalizer::localized("Phiên đăng nhập đã hết hạn. Vui lòng đăng nhập lại."));
    // From here on the call needed no token. This one exact English message is replaced by a
    // localized text; other messages are shown as received.
    if (body && body->message == u"Invalid credentials")
        return APIError::http(
            status, AppLocalizer::localized("Không tìm thấy tài khoản hoặc sai mật khẩu."));
    if (body)
        return APIError::http(status, body->message);
    // No readable body, and the header did not mention Basic.
    return APIError::http(
        status,
        AppLocalizer::localized("Máy chủ từ chối đăng nhập. Vui lòng kiểm tra cấu hình API."));
}

// The operations that change packages, keys, devices, console users and the signed-in account.

#include "APIClient.h"

#include "AppLocalizer.h"
#include "ChangePasswordPayload.h"
#include "CreateKeyPayload.h"
#include "CreatePackagePayload.h"
#include "CreateUserPayload.h"
#include "UpdateKeyPayload.h"
#include "UpdateMePayload.h"
#include "UpdatePackagePayload.h"
#include "UpdateUserPayload.h"

namespace {

// Gives a relative path such as "packages/42"; the number is written in plain base-10 digits, so
// it needs no escaping.
QString idPath(QLatin1StringView collection, qint64 id) {
    return collection + u'/' + QString::number(id);
}

// Names the last path segment of the lock requests. The wanted state travels in the URL, so those
// requests need no body.
QLatin1StringView lockAction(bool locked) {
    return locked ? QLatin1StringView("lock") : QLatin1StringView("unlock");
}

// A device UUID comes from the service, so it is written as one opaque path segment: everything
// but letters, digits, "-", "_" and "~" is percent-encoded, "." included.
QString devicePathSegment(const QString& uuid) {
    // The "." argument adds the dot to the characters that are encoded, since toPercentEncoding
    // leaves it alone by default. For example "a/b.c" becomes "a%2Fb%2Ec". The output is pure
    // ASCII, so fromLatin1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(uuid, QByteArray(), "."));
}

} // namespace

// --- Packages, keys and devices ---

QCoro::Task<AdminPackage> APIClient::createPackage(SessionState session,
                                                   PackageFormData form) const {
    // The payload lives in this coroutine's frame, which co_await keeps until the request has
    // ended. Returning the inner task directly would destroy the payload as soon as this method
    // returned.
    const CreatePackagePayload payload{form.name, form.contactLink, form.maintenanceEnabled,
                                       form.guestModeEnabled};
    co_return co_await request<AdminPackage, CreatePackagePayload>(
        std::move(session), QStringLiteral("packages"), "POST", payload, true);
}

QCoro::Task<AdminPackage> APIClient::updatePackage(SessionState session, qint64 packageID,
                                                   PackageUpdate update) const {
    // The package is named by the path alone; its id is not part of the body. The texts can be
    // moved because the coroutine owns its by-value copy of the update.
    const UpdatePackagePayload payload{std::move(update.name), std::move(update.contactLink),
                                       update.maintenanceEnabled, update.guestModeEnabled,
                                       update.addDays};
    co_return co_await request<AdminPackage, UpdatePackagePayload>(
        std::move(session), idPath(QLatin1StringView("packages"), packageID), "PATCH", payload,
        true);
}

// There is no result to hand back: the task finishing without an exception is the sign of success.
QCoro::Task<void> APIClient::deletePackage(SessionState session, qint64 packageID) const {
    co_await request<EmptyResponse>(
        std::move(session), idPath(QLatin1StringView("packages"), packageID), "DELETE", true);
}

QCoro::Task<LicenseKey> APIClient::createKey(SessionState session, KeyFormData form) const {
    // Checked before the URL and the token: a form without a package is never sent.
    if (!form.packageID)
        throw APIError(APIClientError::invalidResponse);
    // Dereferencing packageID relies on the check above. Both expiry members start empty and only
    // the one matching the key type is filled, so a date left in the form of a key that is not
    // Static is not sent.
    CreateKeyPayload payload{*form.packageID, form.type.rawValue(), form.maxDevices, {}, {}};
    if (form.type == LicenseKey::KeyType::Static)
        payload.static_expiry_date = form.staticExpiryDate;
    else
        payload.dynamic_days = form.dynamicDays;
    co_return co_await request<LicenseKey, CreateKeyPayload>(
        std::move(session), QStringLiteral("keys"), "POST", std::move(payload), true);
}

QCoro::Task<LicenseKey> APIClient::updateKey(SessionState session, qint64 keyID,
                                             std::optional<QDateTime> expiresAt,
                                             std::optional<qint64> maxDevices) const {
    // Both values go into the payload as given, present or not; nothing is filled in here for an
    // empty one.
    const UpdateKeyPayload payload{std::move(expiresAt), maxDevices};
    co_return co_await request<LicenseKey, UpdateKeyPayload>(
        std::move(session), idPath(QLatin1StringView("keys"), keyID), "PATCH", payload, true);
}

QCoro::Task<void> APIClient::setKeyLock(SessionState session, qint64 keyID, bool locked) const {
    // The caller passes the state it wants, not a toggle: key 7 with locked true posts to
    // "keys/7/lock", with false to "keys/7/unlock".
    co_await request<EmptyResponse>(
        std::move(session), idPath(QLatin1StringView("keys"), keyID) + u'/' + lockAction(locked),
        "POST", true);
}

// Addressed by the key's id and not by a device: key 7 gives "keys/7/reset-device".
QCoro::Task<void> APIClient::resetDevice(SessionState session, qint64 keyID) const {
    co_await request<EmptyResponse>(
        std::move(session),
        idPath(QLatin1StringView("keys"), keyID) + QStringLiteral("/reset-device"), "POST", true);
}

QCoro::Task<void> APIClient::deleteKey(SessionState session, qint64 keyID) const {
    co_await request<EmptyResponse>(std::move(session), idPath(QLatin1StringView("keys"), keyID),
                                    "DELETE", true);
}

QCoro::Task<void> APIClient::setDeviceLock(SessionState session, QString uuid, bool locked) const {
    // Qt turns "%2E" back into "." and then treats "." and ".." as dot segments, which would
    // address another resource; such a UUID cannot name a device safely.
    if (uuid == u"." || uuid == u"..")
        throw APIError::encoding(AppLocalizer::localized("Mã thiết bị không hợp lệ."));
    // The UUID stays a single segment even if it contains a slash: "a/b" gives
    // "devices/a%2Fb/lock" and cannot add a path level.
    co_await request<EmptyResponse>(std::move(session),
                                    QStringLiteral("devices/") + devicePathSegment(uuid) + u'/' +
                                        lockAction(locked),
                                    "POST", true);
}

// Takes the record's numeric id, unlike setDeviceLock, which addresses a device by its UUID. The
// two are not interchangeable.
QCoro::Task<void> APIClient::deleteDevice(SessionState session, qint64 deviceID) const {
    co_await request<EmptyResponse>(std::move(session),
                                    idPath(QLatin1StringView("devices"), deviceID), "DELETE", true);
}

// --- Console users and the signed-in account ---

QCoro::Task<AdminUser> APIClient::createUser(SessionState session, UserFormData form) const {
    // The form is this coroutine's own copy, so its texts are moved out; the form must not be read
    // after this.
    const CreateUserPayload payload{std::move(form.username), std::move(form.password),
                                    std::move(form.role), form.maxPackages, form.maxKeys};
    co_return co_await request<AdminUser, CreateUserPayload>(
        std::move(session), QStringLiteral("users"), "POST", payload, true);
}

QCoro::Task<AdminUser> APIClient::updateUser(SessionState session, qint64 userID,
                                             UpdateUserPayload change) const {
    // The caller's payload is sent as it stands, without a form being converted first as in
    // createUser.
    co_return co_await request<AdminUser, UpdateUserPayload>(
        std::move(session), idPath(QLatin1StringView("users"), userID), "PATCH", change, true);
}

QCoro::Task<void> APIClient::deleteUser(SessionState session, qint64 userID) const {
    co_await request<EmptyResponse>(std::move(session), idPath(QLatin1StringView("users"), userID),
                                    "DELETE", true);
}

QCoro::Task<AdminUser> APIClient::updateMe(SessionState session, QString email,
                                           QString fullName) const {
    // Both texts are always handed over, so a caller that changes one must pass the current value
    // of the other as well.
    const UpdateMePayload payload{std::move(email), std::move(fullName)};
    co_return co_await request<AdminUser, UpdateMePayload>(std::move(session), QStringLiteral("me"),
                                                           "PATCH", payload, true);
}

QCoro::Task<void> APIClient::changePassword(SessionState session, PasswordChange change) const {
    // Shares the path "me" with updateMe; the method alone tells them apart, POST for the password
    // and PATCH for the profile. The retyped password is passed on without being compared here.
    const ChangePasswordPayload payload{std::move(change.currentPassword),
                                        std::move(change.newPassword),
                                        std::move(change.retypePassword)};
    co_await request<EmptyResponse, ChangePasswordPayload>(std::move(session), QStringLiteral("me"),
                                                           "POST", payload, true);
}

QCoro::Task<AdminUser> APIClient::updateAvatar(SessionState session, AvatarUploadForm form) const {
    // The base is read as a whole URL and "me/avatar" appended to its path with exactly one "/"
    // (QUrl::resolved would drop the base's last segment).
    QUrl url(m_adminBaseURLString, QUrl::StrictMode);
    // isValid alone is not enough: a text without a scheme is a valid relative URL, and other
    // valid URLs have no host. QUrl lowercases the scheme, so comparing with lower-case names
    // suffices.
    if (!url.isValid() || url.isRelative() || url.host().isEmpty() ||
        (url.scheme() != u"https" && url.scheme() != u"http"))
        throw APIError(APIClientError::invalidBaseURL);
    // The path is read encoded and set in a mode that parses escapes, so a "%20" in the base stays
    // "%20" and does not become "%2520". "/admin" and "/admin/" both give "/admin/me/avatar".
    QString path = url.path(QUrl::FullyEncoded);
    if (!path.endsWith(u'/'))
        path += u'/';
    url.setPath(path + QStringLiteral("me/avatar"), QUrl::TolerantMode);
    // A query or fragment in the configured base belongs to the base alone and must not reach the
    // avatar request.
    url.setQuery(QString());
    url.setFragment(QString());
    if (!url.isValid())
        throw APIError(APIClientError::invalidBaseURL);

    // The token check and the common headers; only the URL differs from the template's.
    QNetworkRequest prepared =
        prepareRequest(session, QStringLiteral("me/avatar"), false, std::nullopt, true);
    // Must follow prepareRequest, whose URL it replaces.
    prepared.setUrl(url);
    // Replaces any Content-Type set before. The type and the body come from the same form and must
    // stay paired.
    prepared.setRawHeader("Content-Type", form.contentType);
    // The body goes out as built: a picture of many megabytes is not copied on this thread.
    const QByteArray data = co_await send(network(), std::move(prepared), "POST",
                                          std::move(form.body), true, m_maxAnswerBytes);
    // Only the decoding is inside the try: an APIError thrown by send passes through unchanged,
    // while a reader's failure is converted so that callers still catch a single type.
    try {
        co_return decodeJsonBytes<AdminUser>(data);
    } catch (const DecodingError& error) {
        throw APIError::decoding(QString::fromUtf8(error.what()));
    }
}

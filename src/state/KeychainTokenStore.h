#pragma once

#include "TokenStore.h"

// The bearer token as one item of the system keychain (the Secret Service on Linux), under the
// service "<application id>.session" and the account "bearer". Never falls back to a plain file.
class KeychainTokenStore final : public TokenStore {
public:
    std::optional<QString> readNow() override;
    QCoro::Task<std::optional<QString>> read() override;
    QCoro::Task<bool> write(QString token) override;

    // The application's reverse-DNS id (the desktop file name the shell sets) followed by
    // ".session"; "com.vesk.Pelmar.session" when the application has none.
    static QString serviceName();
    static constexpr char accountName[] = "bearer";
    static constexpr char fallbackApplicationId[] = "com.vesk.Pelmar";
};

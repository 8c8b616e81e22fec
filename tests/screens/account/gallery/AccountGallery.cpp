// Renders the account screen over the sample service to PNG files, in light and dark, Vietnamese
// and English: the account tab, and the security tab with two-step verification off, with a
// pending code, and on. account_gallery <output folder>. Not a test.

#include "AccountDetailView.h"
#include "AccountEditorCard.h"
#include "AppAppearance.h"
#include "AppLanguage.h"
#include "AppState.h"
#include "DSStyle.h"
#include "PreferenceNotifier.h"
#include "SampleService.h"
#include "TokenStore.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

namespace {

// The session token lives in this object alone, so the run starts signed out and leaves no token
// behind when it ends. Both ways of reading give the same value.
class MemoryTokens final : public TokenStore {
public:
    std::optional<QString> stored;
    std::optional<QString> readNow() override { return stored; }
    QCoro::Task<std::optional<QString>> read() override { co_return stored; }
    QCoro::Task<bool> write(QString token) override {
        stored = token;
        co_return true;
    }
};

// A copy of the store's present values, not a live link: each view is built from a new call, so it
// shows the store as it stood then. With no users loaded, the user keeps its default, as first()
// must not be called on an empty list.
AccountDetailView::Data dataOf(const AppState& state) {
    AccountDetailView::Data data;
    data.session = state.session();
    if (!state.users().isEmpty())
        data.user = state.users().first();
    data.avatarData = state.currentAvatarData();
    data.summary = state.dashboard();
    return data;
}

// Runs the event loop for about 150 ms (5 × 30), so that pending layout and repaints are done
// before a picture is taken.
void settle() {
    for (int i = 0; i < 5; ++i)
        QTest::qWait(30);
}

} // namespace

// Returns 1 if the service cannot listen, 2 if signing in leaves no token, and 0 at the end of the
// run.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("PelmarGallery"));
    QCoreApplication::setApplicationName(QStringLiteral("account_gallery"));
    // QSettings without arguments finds its storage by the two names set above, so they must come
    // first. The clear then touches this program's own settings only.
    QSettings().clear();
    DSStyle::install(app);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    // An optional second argument sets the width of the views in pixels.
    const int width = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 1000;

    SampleService service;
    if (!service.listen())
        return 1;
    AppState state(APIClient(service.adminBaseUrl().toString(), service.appRouteUrl().toString()),
                   std::make_shared<MemoryTokens>());
    const QString password = service.passwordFor(QStringLiteral("admin"));
    state.setUsername(QStringLiteral("admin"));
    state.setPassword(password);
    // Blocks in a local event loop until signing in has finished, so the token check below sees
    // its outcome.
    QCoro::waitFor(state.authenticate());
    if (state.session().bearerToken.isEmpty())
        return 2;

    // Two languages by two schemes with four pictures each give 16 files, such as
    // security_off_vi_dark.png.
    for (const char* language : {"vi", "en"}) {
        for (const char* scheme : {"light", "dark"}) {
            QSettings().setValue(QString::fromLatin1(AppLanguage::settingsKey),
                                 QString::fromLatin1(language));
            QSettings().setValue(QString::fromLatin1(AppAppearance::settingsKey),
                                 QString::fromLatin1(scheme));
            // Both settings are written before either notice goes out, so a listener that reads
            // them finds the new pair.
            PreferenceNotifier::instance()->notifyLanguageChanged();
            PreferenceNotifier::instance()->notifyAppearanceChanged();
            const QString suffix =
                QStringLiteral("_%1_%2.png").arg(QLatin1String(language), QLatin1String(scheme));
            const auto shoot = [&](AccountDetailView& view, const QString& name) {
                settle();
                view.grab().save(out.filePath(name + suffix));
            };
            // The two-step panel loads and drops its state through the store; nothing else acts.
            AccountDetailView::Actions none;
            none.loadSecurity = [&state] { return state.loadSecurity(); };
            none.dropSecurityChallenge = [&state] { state.setSecurityChallenge(std::nullopt); };
            AccountDetailView account(AccountDetailTab::account, dataOf(state), none, &state);
            account.resize(width, 980);
            account.show();
            shoot(account, QStringLiteral("account"));
            account.hide();

            AccountDetailView security(AccountDetailTab::security, dataOf(state), none, &state);
            security.resize(width, 980);
            security.show();
            // Gives the security state time to come back from the service before the first picture
            // of this tab.
            QTest::qWait(200);
            shoot(security, QStringLiteral("security_off"));
            // The pending code exists only between begin and confirm, so its picture has to be
            // taken here.
            QCoro::waitFor(state.beginSecurityChange(true, password));
            shoot(security, QStringLiteral("security_code"));
            QCoro::waitFor(
                state.confirmSecurityChange(service.lastCodeFor(QStringLiteral("admin"))));
            shoot(security, QStringLiteral("security_on"));
            // Back to off for the next round.
            QCoro::waitFor(state.beginSecurityChange(false, password));
            // The store and the service outlive the round: left on, two-step verification would
            // show in the next round's security_off picture.
            QCoro::waitFor(
                state.confirmSecurityChange(service.lastCodeFor(QStringLiteral("admin"))));
            security.hide();
        }
    }
    return 0;
}

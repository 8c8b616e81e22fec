#pragma once

#include "../../state/StoreFixture.h"

#include "AccountDetailView.h"
#include "AccountEditorCard.h"
#include "AccountSecurityView.h"
#include "DSSegmentedControl.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <memory>

// The account screen over a store that talks to the loopback test service, wired to the store the
// way the window wires it: its data follows the store, each callback awaits one store action.
struct AccountScreen {
    StoreFixture::Context ctx;
    std::unique_ptr<AccountDetailView> view;

    AccountDetailView::Data data() const {
        const AppState& state = *ctx.state;
        AccountDetailView::Data data;
        data.session = state.session();
        if (!state.users().isEmpty())
            data.user = state.users().first();
        data.avatarData = state.currentAvatarData();
        data.summary = state.dashboard();
        return data;
    }

    static AccountDetailView::Actions actions(AppState* state) {
        AccountDetailView::Actions actions;
        actions.updateAccount = [state](QString email, QString fullName) {
            return state->updateCurrentAccount(email, fullName);
        };
        actions.changePassword = [state](QString current, QString next, QString retype) {
            return state->changeCurrentPassword(current, next, retype);
        };
        actions.uploadAvatar = [state](QByteArray data, QString fileName) {
            return state->updateCurrentAvatar(data, fileName);
        };
        actions.logout = [state] { state->logout(); };
        actions.reportError = [state](QString message) { state->setErrorMessage(message); };
        actions.loadSecurity = [state] { return state->loadSecurity(); };
        actions.beginSecurityChange = [state](bool enabled, QString password) {
            return state->beginSecurityChange(enabled, password);
        };
        actions.confirmSecurityChange = [state](QString code) {
            return state->confirmSecurityChange(code);
        };
        actions.dropSecurityChallenge = [state] { state->setSecurityChallenge(std::nullopt); };
        return actions;
    }

    AccountDetailView& open(AccountDetailTab tab = AccountDetailTab::account) {
        AppState* state = ctx.state.get();
        view = std::make_unique<AccountDetailView>(tab, data(), actions(state), state);
        AccountDetailView* shown = view.get();
        for (auto signal : {&AppState::sessionChanged, &AppState::usersChanged,
                            &AppState::currentAvatarDataChanged, &AppState::dashboardChanged})
            QObject::connect(state, signal, shown, [this, shown] { shown->setData(data()); });
        view->resize(1100, 900);
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            qWarning("the account screen was not exposed");
        return *view;
    }

    AccountEditorCard* editor() const { return view->editorCard(); }
    AccountSecurityView* panel() const { return editor()->securityView(); }
};

// Picks the tab the way a person does, on the editor card's picker.
inline void chooseTab(AccountEditorCard* editor, AccountDetailTab tab) {
    QTest::mouseClick(editor->tabPicker()->segment(tab == AccountDetailTab::security ? 1 : 0),
                      Qt::LeftButton);
}

// Replaces a line edit's text as typed by hand.
inline void retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

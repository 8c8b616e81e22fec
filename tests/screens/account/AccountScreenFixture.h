#pragma once

#include "../../state/StoreFixture.h"

#include "AccountDetailView.h"
#include "AccountEditorCard.h"
#include "AccountSecurityView.h"
#include "AccountStoreBinding.h"
#include "DSSegmentedControl.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <memory>

// The account screen over a store that talks to the loopback test service, bound to the store by
// the window's own binding: its data follows the store, each callback awaits one store action.
struct AccountScreen {
    StoreFixture::Context ctx;
    std::unique_ptr<AccountDetailView> view;

    AccountDetailView& open(AccountDetailTab tab = AccountDetailTab::account) {
        AppState* state = ctx.state.get();
        view =
            std::make_unique<AccountDetailView>(tab, AccountStoreBinding::accountData(*state),
                                                AccountStoreBinding::accountActions(state), state);
        AccountStoreBinding::follow(view.get(), state);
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

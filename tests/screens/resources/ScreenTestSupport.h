#pragma once

#include "AppLanguage.h"
#include "DSStyle.h"
#include "ListModelChecks.h"
#include "ResourceListView.h"
#include "TestSettings.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QVBoxLayout>

// Shows one screen in a window of its own, as the shell would.
struct ScreenWindow {
    QWidget window;
    explicit ScreenWindow(QWidget* screen, QSize size = QSize(1000, 800)) {
        checkListModels(screen);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(screen);
        window.resize(size);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("the window was not exposed");
    }
};

// Clicks a list row as a user would.
inline void clickRow(ResourceListView* view, int row) {
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

// The dialogs open right now.
inline QList<QDialog*> openDialogs() {
    QList<QDialog*> dialogs;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
            dialogs.append(dialog);
    return dialogs;
}

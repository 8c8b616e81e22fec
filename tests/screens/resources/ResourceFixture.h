#pragma once

#include "../../state/StoreFixture.h"

#include "AppState.h"
#include "DSActionButton.h"
#include "DSStyle.h"
#include "KeyManagementView.h"
#include "ListModelChecks.h"
#include "PackageManagementView.h"
#include "ResourceListPanel.h"
#include "ResourceListView.h"
#include "ResourceStoreBinding.h"
#include "ScreenTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

// The resource screens over a signed-in store that talks to the scripted test service, bound to
// the store by the shell's own binding, in a shown window.
namespace ResourceFixture {

using namespace StoreFixture;

inline const QByteArray createdPackageJson = R"({"id":3,"name":"Gamma"})";
inline const QByteArray createdKeyJson =
    R"({"id":11,"code":"K-11","packageID":1,"packageName":"Alpha","type":"dynamic",)"
    R"("maxDevices":1,"activeDevices":0,"isLocked":false})";

inline void scriptResourceActions(TestService& service) {
    service.setAnswer("POST", path("packages"), TestService::json(201, createdPackageJson));
    service.setAnswer("PATCH", path("packages/1"),
                      TestService::json(200, R"({"id":1,"name":"A"})"));
    service.setAnswer("PATCH", path("packages/2"),
                      TestService::json(200, R"({"id":2,"name":"B"})"));
    service.setAnswer("DELETE", path("packages/1"), TestService::json(200, ""));
    service.setAnswer("POST", path("keys"), TestService::json(201, createdKeyJson));
    service.setAnswer("PATCH", path("keys/10"), TestService::json(200, createdKeyJson));
    for (const char* p : {"keys/10/lock", "keys/10/unlock", "keys/10/reset-device"})
        service.setAnswer("POST", path(p), TestService::json(200, ""));
    service.setAnswer("DELETE", path("keys/10"), TestService::json(200, ""));
}

// A window holding one screen.
struct Window {
    QWidget window;
    explicit Window(QWidget* screen) {
        checkListModels(screen);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(screen);
        window.resize(1000, 800);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("the window was not exposed");
    }
};

// The screens as the shell builds them.
using ResourceStoreBinding::devicesScreen;
using ResourceStoreBinding::keysScreen;
using ResourceStoreBinding::packagesScreen;

// Types any text (also letters outside Latin-1 and combining marks) as key events.
inline void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

inline void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

// The delete confirmation opened over `sheet`.
inline QMessageBox* confirmation(QWidget* sheet) {
    return sheet->findChild<QMessageBox*>(QStringLiteral("deleteConfirmation"));
}

inline QStringList methodsAndPaths(const TestService& service) {
    return requestedPaths(service);
}

} // namespace ResourceFixture

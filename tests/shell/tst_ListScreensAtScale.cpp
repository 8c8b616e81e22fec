#include "ScriptedShell.h"

#include "DSText.h"
#include "TestMain.h"

#include <QMessageBox>
#include <QPushButton>

// Every list screen shows what the store holds once its rows are in, for lists indexed on the spot
// and for lists long enough to be indexed on a worker: the list card or the empty state, the
// count line and the package counts, after the first load, after a reload and after a delete made
// through the screen.
namespace {

// What a user reads on a list screen, in one line.
struct Seen {
    bool list = false;
    int rows = -1;
    int count = -1;       // the count line's number; -1 when the screen shows none
    int maintenance = -1; // the packages screen's maintenance count; -1 elsewhere

    QString line() const {
        return QStringLiteral("%1 rows=%2 count=%3 maintenance=%4")
            .arg(list ? QStringLiteral("list") : QStringLiteral("empty"))
            .arg(rows)
            .arg(count)
            .arg(maintenance);
    }
};

// The number a count line starts with, whatever its digit grouping; -1 when the line is hidden.
int leadingNumber(const DSText* text) {
    if (!text || text->isHidden())
        return -1;
    QString digits;
    for (const QChar c : text->shownText().section(QLatin1Char(' '), 0, 0))
        if (c.isDigit())
            digits += c;
    bool ok = false;
    const int value = digits.toInt(&ok);
    return ok ? value : -1;
}

struct Case {
    SidebarSection section;
    const char* resource;     // the list's path under the admin base
    const char* countName;    // object name of the count line, or null
    const char* deleteButton; // object name of the sheet's delete button
    QByteArray (*answer)(int count);
};

Case caseFor(const QString& name) {
    if (name == QLatin1String("packages"))
        return {SidebarSection::packages, "packages", "packageCount", "deletePackage",
                &ScaleAnswers::packages};
    if (name == QLatin1String("keys"))
        return {SidebarSection::keys, "keys", "keyCount", "deleteKey", &ScaleAnswers::keys};
    if (name == QLatin1String("devices"))
        return {SidebarSection::devices, "devices", "deviceCount", "deviceDelete",
                &ScaleAnswers::devices};
    return {SidebarSection::users, "users", nullptr, "userDelete", &ScaleAnswers::users};
}

Seen expected(const Case& c, int count) {
    Seen seen;
    seen.list = count > 0;
    seen.rows = count;
    seen.count = c.countName ? count : -1;
    if (c.section == SidebarSection::packages) {
        seen.maintenance = 0;
        for (int i = 0; i < count; ++i)
            seen.maintenance += ScaleAnswers::packageInMaintenance(i) ? 1 : 0;
    }
    return seen;
}

} // namespace

class TestListScreensAtScale : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedShell> shell;

    Seen seen(const Case& c) const {
        Seen s;
        QWidget* shown = shell->screen();
        auto* panel = shown ? shown->findChild<ResourceListPanel*>() : nullptr;
        if (!panel)
            return s;
        s.list = !panel->showsEmpty();
        s.rows = panel->view()->model()->rowCount();
        if (c.countName)
            s.count = leadingNumber(shown->findChild<DSText*>(QLatin1String(c.countName)));
        if (c.section == SidebarSection::packages)
            s.maintenance = leadingNumber(shown->findChild<DSText*>("maintenanceCount"));
        return s;
    }

private Q_SLOTS:
    void init() { shell = std::make_unique<ScriptedShell>(); }
    void cleanup() { shell.reset(); }

    void showsTheStoresList_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("count");
        for (const char* screen : {"packages", "keys", "devices", "users"})
            for (const int count : {4999, 5000, 100'000})
                QTest::addRow("%s %d", screen, count) << QString::fromLatin1(screen) << count;
    }
    void showsTheStoresList() {
        QFETCH(QString, screen);
        QFETCH(int, count);
        const Case c = caseFor(screen);
        TestService& service = shell->service;
        const auto answer = [&](int n) { return TestService::json(200, c.answer(n)); };
        service.setAnswer("GET", ScriptedShell::path(c.resource), answer(count));
        shell->start();
        AppState* state = shell->state();
        QTRY_VERIFY_WITH_TIMEOUT(shell->loaded(), 30000);

        // First load: the section opens over the store's list.
        shell->window->setSelectedSection(c.section);
        QVERIFY(shell->screen());
        QTRY_COMPARE_WITH_TIMEOUT(seen(c).line(), expected(c, count).line(), 30000);

        // A reload brings one record more.
        service.setAnswer("GET", ScriptedShell::path(c.resource), answer(count + 1));
        QTest::mouseClick(shell->window->findChild<QWidget*>("reloadButton"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(seen(c).line(), expected(c, count + 1).line(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!state->isLoading(), 30000);

        // A delete through the row's sheet: the refresh after it has one record fewer.
        service.setAnswer("GET", ScriptedShell::path(c.resource), answer(count));
        QPointer<QDialog> sheet = shell->openFirstRow();
        QVERIFY(sheet);
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        QTest::mouseClick(sheet->findChild<QWidget*>(QLatin1String(c.deleteButton)),
                          Qt::LeftButton);
        auto* confirmation = sheet->findChild<QMessageBox*>("deleteConfirmation");
        QVERIFY(confirmation);
        QTest::mouseClick(confirmation->findChild<QPushButton*>("confirmDelete"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!sheet, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(seen(c).line(), expected(c, count).line(), 30000);
        QVERIFY(state->errorMessage() == std::nullopt);
    }
};

PELMAR_TEST_MAIN(TestListScreensAtScale)
#include "tst_ListScreensAtScale.moc"

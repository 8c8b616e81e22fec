#include "DS.h"
#include "DSActionButton.h"
#include "DSBadge.h"
#include "DSCard.h"
#include "DSIcon.h"
#include "DSInfoChip.h"
#include "DSInputFrame.h"
#include "DSLabel.h"
#include "DesignTestSupport.h"
#include "WorkspacePage.h"

#include <QLabel>
#include <QRawFont>
#include <QSignalSpy>
#include <QTest>

class TestDesignComponents : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useIsolatedSettings(); }
    void init() { resetDesignPreferences(); }

    void labelLooksUpAndFollowsTheLanguage() {
        setLanguagePreference(QStringLiteral("vi"));
        DSLabel label(QStringLiteral("Active"));
        QCOMPARE(label.shownText(), QStringLiteral("Hoạt động"));
        setLanguagePreference(QStringLiteral("en"));
        QCOMPARE(label.shownText(), QStringLiteral("Active"));
        // A text without an entry shows as written; "VI" is no language and follows the system.
        DSLabel missing(QStringLiteral("Không có mục này"));
        QCOMPARE(missing.shownText(), QStringLiteral("Không có mục này"));
        AppLanguage::setPreferredLanguagesOverride(QStringList{QStringLiteral("vi-VN")});
        setLanguagePreference(QStringLiteral("VI"));
        QCOMPARE(label.shownText(), QStringLiteral("Hoạt động"));
    }

    void cardIsAsWideAsItsContent() {
        WorkspacePage page;
        page.resize(900, 400);
        auto* card = new DSCard;
        auto* text = new QLabel(QStringLiteral("Short"));
        card->addWidget(text);
        page.addWidget(card);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(card->width(), text->sizeHint().width() + 32);
        QCOMPARE(text->geometry().topLeft(), QPoint(16, 16));
    }

    void inputStyleWithoutTextField() {
        auto* content = new QLabel(QStringLiteral("row"));
        DSInputFrame frame(content);
        frame.resize(300, 60);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QCOMPARE(content->geometry().topLeft(), QPoint(14, 12));
        // The outline is drawn even with no text field inside.
        const QImage image = render(&frame);
        QVERIFY(near(image.pixelColor(150, 0), DS::border().color(), 12));
        QVERIFY(near(image.pixelColor(150, 30), DS::elevated().color(), 4));
    }

    void badgeWords_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("dot");
        QTest::addColumn<QString>("tooltipVi");
        QTest::newRow("Active") << "Active" << true << "Hoạt động";
        QTest::newRow("Locked") << "Locked" << true
                                << AppLocalizer::localized("Locked", AppLanguage::vi);
        QTest::newRow("Expired") << "Expired" << true
                                 << AppLocalizer::localized("Expired", AppLanguage::vi);
        QTest::newRow("Maintenance")
            << "Maintenance" << true << AppLocalizer::localized("Maintenance", AppLanguage::vi);
        QTest::newRow("active") << "active" << false << "";
        QTest::newRow("LOCKED") << "LOCKED" << false << "";
        QTest::newRow("admin") << "admin" << false << "";
    }
    void badgeWords() {
        QFETCH(QString, text);
        QFETCH(bool, dot);
        QFETCH(QString, tooltipVi);
        setLanguagePreference(QStringLiteral("vi"));
        DSBadge badge(text, DS::danger());
        QCOMPARE(DSBadge::isStatusWord(text), dot);
        QCOMPARE(DSBadge::toolTipFor(text), tooltipVi);
        if (dot) {
            QCOMPARE(badge.sizeHint(), QSize(20, 20));
            QCOMPARE(badge.accessibleName(), tooltipVi);
        }
    }

    void badgeDotColourDependsOnTheWordOnly_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("scheme");
        QTest::newRow("Active light") << "Active"
                                      << "light";
        QTest::newRow("Locked light") << "Locked"
                                      << "light";
        QTest::newRow("Active dark") << "Active"
                                     << "dark";
        QTest::newRow("Expired dark") << "Expired"
                                      << "dark";
    }
    void badgeDotColourDependsOnTheWordOnly() {
        QFETCH(QString, text);
        QFETCH(QString, scheme);
        setAppearancePreference(scheme);
        DSBadge badge(text, DS::danger()); // the caller's colour is never drawn
        badge.resize(badge.sizeHint());
        const QColor centre = render(&badge).pixelColor(10, 10);
        const AdaptiveColor& expected = text == u"Active" ? DS::accentAlt() : DS::textSub();
        QVERIFY2(near(centre, expected.color()), qPrintable(centre.name()));
    }

    void chipShowsStatusAsBadge() {
        setLanguagePreference(QStringLiteral("vi"));
        DSInfoChip status(QStringLiteral("lock.fill"), QStringLiteral("Status"),
                          QStringLiteral("Expired"), DS::textSub());
        QVERIFY(status.showsBadge());
        QVERIFY(
            status.accessibleName().startsWith(AppLocalizer::localized("Status", AppLanguage::vi)));
        QVERIFY(
            status.accessibleName().endsWith(AppLocalizer::localized("Expired", AppLanguage::vi)));
        status.resize(240, status.sizeHint().height());
        // The dot sits at the value's place, drawn in DS.textSub.
        const QImage image = render(&status);
        const int top = status.sizeHint().height() - 12 - 20;
        QVERIFY(near(image.pixelColor(12 + 10, top + 10), DS::textSub().color()));

        // Any other label shows the value as data, even a status word.
        DSInfoChip other(QStringLiteral("shippingbox"), QStringLiteral("Package"),
                         QStringLiteral("Active"), DS::accent());
        QVERIFY(!other.showsBadge());
        QVERIFY(other.accessibleName().endsWith(QStringLiteral(": Active")));
        QCOMPARE(other.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    }

    void actionButtonIgnoresPressesWhileLoading() {
        DSActionButton button(QStringLiteral("Lưu thay đổi"), QStringLiteral("checkmark"));
        button.resize(240, button.sizeHint().height());
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QSignalSpy clicked(&button, &QAbstractButton::clicked);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);

        button.setLoading(true);
        QTest::mouseClick(&button, Qt::LeftButton);
        button.setFocus();
        QTest::keyClick(&button, Qt::Key_Space);
        QCOMPARE(clicked.count(), 1);
        // The spinner turns in the symbol's place and the title stays.
        const QImage first = render(&button);
        QTest::qWait(3 * 80);
        const QImage later = render(&button);
        QVERIFY(first != later);
        QCOMPARE(button.text(), AppLocalizer::localized("Lưu thay đổi"));

        button.setLoading(false);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 2);
        // The caller's own disabled state is kept apart from loading.
        button.setEnabled(false);
        button.setLoading(true);
        button.setLoading(false);
        QVERIFY(!button.isEnabled());
    }

    void actionButtonTitleFollowsTheLanguage() {
        setLanguagePreference(QStringLiteral("vi"));
        DSActionButton button(QStringLiteral("Active"), QStringLiteral("plus"),
                              DSActionButton::Style::secondary);
        QCOMPARE(button.text(), QStringLiteral("Hoạt động"));
        setLanguagePreference(QStringLiteral("en"));
        QCOMPARE(button.text(), QStringLiteral("Active"));
        QCOMPARE(button.accessibleName(), QStringLiteral("Active"));
    }

    void everySymbolHasAGlyph() {
        QVERIFY(DSIcon::loadFont());
        const QRawFont font = QRawFont::fromFont(DSIcon::font(14));
        QVERIFY(font.isValid());
        for (const QString& symbol : DSIcon::knownSymbols()) {
            const QString glyph = DSIcon::glyph(symbol);
            QVERIFY2(glyph.size() == 1 && font.supportsCharacter(glyph.at(0)), qPrintable(symbol));
        }
        QVERIFY(DSIcon::glyph(QStringLiteral("no.such.symbol")).isEmpty());
    }
};

QTEST_MAIN(TestDesignComponents)
#include "tst_DesignComponents.moc"

#include "DS.h"
#include "DSControlStyle.h"
#include "DSFont.h"
#include "DSPaint.h"
#include "DSStyle.h"
#include "DSText.h"
#include "DesignTestSupport.h"
#include "UITheme.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTest>

using TokenGetter = const AdaptiveColor& (*)();
Q_DECLARE_METATYPE(TokenGetter)
Q_DECLARE_METATYPE(ColorScheme)

class TestDesignTheme : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useIsolatedSettings(); }
    void init() { resetDesignPreferences(); }

    void tokensResolvePerScheme_data() {
        QTest::addColumn<TokenGetter>("token");
        QTest::addColumn<QString>("light");
        QTest::addColumn<QString>("dark");
        QTest::newRow("bg") << TokenGetter(&DS::bg) << "#f7f7f8"
                            << "#141516";
        QTest::newRow("surface") << TokenGetter(&DS::surface) << "#ffffff"
                                 << "#1b1c1e";
        QTest::newRow("elevated") << TokenGetter(&DS::elevated) << "#f1f2f3"
                                  << "#242629";
        QTest::newRow("border") << TokenGetter(&DS::border) << "#e0e2e5"
                                << "#34363a";
        QTest::newRow("textPrimary") << TokenGetter(&DS::textPrimary) << "#24272b"
                                     << "#e9eaed";
        QTest::newRow("textSub") << TokenGetter(&DS::textSub) << "#666d77"
                                 << "#a6adb6";
        QTest::newRow("accent") << TokenGetter(&DS::accent) << "#3d536b"
                                << "#7298c0";
        QTest::newRow("accentText") << TokenGetter(&DS::accentText) << "#ffffff"
                                    << "#ffffff";
        QTest::newRow("accentAlt") << TokenGetter(&DS::accentAlt) << "#147d55"
                                   << "#62d5a4";
        QTest::newRow("danger") << TokenGetter(&DS::danger) << "#c6383b"
                                << "#ff8587";
        QTest::newRow("warning") << TokenGetter(&DS::warning) << "#996311"
                                 << "#ebc078";
    }
    void tokensResolvePerScheme() {
        QFETCH(TokenGetter, token);
        QFETCH(QString, light);
        QFETCH(QString, dark);
        QCOMPARE(token().resolve(ColorScheme::light).name(), light);
        QCOMPARE(token().resolve(ColorScheme::dark).name(), dark);
        QCOMPARE(token().resolve(ColorScheme::dark).alpha(), 255);
        // color() follows the scheme the application shows.
        setAppearancePreference(QStringLiteral("dark"));
        QCOMPARE(token().color().name(), dark);
        setAppearancePreference(QStringLiteral("light"));
        QCOMPARE(token().color().name(), light);
    }

    void aliasesAreThePaletteColours() {
        // Reading the token first creates the palette colour; both name the same object.
        QCOMPARE(&DS::accent(), &UITheme::accent());
        QCOMPARE(&DS::bg(), &UITheme::background());
        QCOMPARE(&DS::accentAlt(), &UITheme::success());
        QCOMPARE(&DS::textSub(), &UITheme::muted());
        QCOMPARE(&DS::textPrimary(), &UITheme::text());
    }

    void appearanceRawValues() {
        QCOMPARE(AppAppearance::fromRawValue("system"), AppAppearance(AppAppearance::system));
        QCOMPARE(AppAppearance::fromRawValue("light"), AppAppearance(AppAppearance::light));
        QCOMPARE(AppAppearance::fromRawValue("dark"), AppAppearance(AppAppearance::dark));
        for (const char* raw : {"Dark", "DARK", "", " dark", "auto"})
            QVERIFY2(!AppAppearance::fromRawValue(QString::fromUtf8(raw)), raw);
        QCOMPARE(AppAppearance::allCases(),
                 (QList<AppAppearance>{AppAppearance::system, AppAppearance::light,
                                       AppAppearance::dark}));
        QCOMPARE(AppAppearance(AppAppearance::dark).id(), QStringLiteral("dark"));
        QCOMPARE(qHash(AppAppearance(AppAppearance::light)), qHash(QStringLiteral("light")));
    }

    void preferenceDecidesTheScheme_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<ColorScheme>("desktop");
        QTest::addColumn<ColorScheme>("shown");
        QTest::newRow("missing, desktop dark")
            << QVariant() << ColorScheme::dark << ColorScheme::dark;
        QTest::newRow("system, desktop light")
            << QVariant("system") << ColorScheme::light << ColorScheme::light;
        QTest::newRow("system, desktop dark")
            << QVariant("system") << ColorScheme::dark << ColorScheme::dark;
        QTest::newRow("light over dark desktop")
            << QVariant("light") << ColorScheme::dark << ColorScheme::light;
        QTest::newRow("dark over light desktop")
            << QVariant("dark") << ColorScheme::light << ColorScheme::dark;
        QTest::newRow("Dark follows the desktop")
            << QVariant("Dark") << ColorScheme::light << ColorScheme::light;
        QTest::newRow("empty follows the desktop")
            << QVariant("") << ColorScheme::dark << ColorScheme::dark;
    }
    void preferenceDecidesTheScheme() {
        QFETCH(QVariant, stored);
        QFETCH(ColorScheme, desktop);
        QFETCH(ColorScheme, shown);
        QSettings().clear();
        if (stored.isValid())
            QSettings().setValue(AppAppearance::settingsKey, stored);
        PreferenceNotifier::instance()->setSystemColorSchemeOverride(desktop);
        PreferenceNotifier::instance()->notifyAppearanceChanged();
        QCOMPARE(PreferenceNotifier::instance()->colorScheme(), shown);
    }

    void portalValues() {
        QCOMPARE(PreferenceNotifier::schemeFromPortalValue(1), ColorScheme::dark);
        QCOMPARE(PreferenceNotifier::schemeFromPortalValue(2), ColorScheme::light);
        // No preference, or a value the portal does not define, is light.
        QCOMPARE(PreferenceNotifier::schemeFromPortalValue(0), ColorScheme::light);
        QCOMPARE(PreferenceNotifier::schemeFromPortalValue(7), ColorScheme::light);
    }

    void schemeChangesRepaintWithNewColours() {
        QSignalSpy changed(PreferenceNotifier::instance(), &PreferenceNotifier::colorSchemeChanged);
        DSText text(QStringLiteral("██████"), DSText::Lookup::verbatim, DSFont::system(20),
                    DS::textPrimary());
        text.resize(text.sizeHint());
        const QColor before = render(&text).pixelColor(text.width() / 2, text.height() / 2);
        QVERIFY(near(before, DS::textPrimary().resolve(ColorScheme::light), 40));
        // The desktop turning dark repaints a view following the system.
        PreferenceNotifier::instance()->setSystemColorSchemeOverride(ColorScheme::dark);
        QCOMPARE(changed.count(), 1);
        const QColor after = render(&text).pixelColor(text.width() / 2, text.height() / 2);
        QVERIFY(near(after, DS::textPrimary().resolve(ColorScheme::dark), 40));
        // The same scheme again is no change.
        setAppearancePreference(QStringLiteral("dark"));
        QCOMPARE(changed.count(), 1);
    }

    void applicationPaletteFollowsTheScheme() {
        const QPalette dark = DSStyle::palette(ColorScheme::dark);
        QCOMPARE(dark.color(QPalette::Window), DS::bg().resolve(ColorScheme::dark));
        QCOMPARE(dark.color(QPalette::Text), DS::textPrimary().resolve(ColorScheme::dark));
        QCOMPARE(dark.color(QPalette::Highlight), DS::accent().resolve(ColorScheme::dark));
        DSStyle::install(*qApp);
        setAppearancePreference(QStringLiteral("dark"));
        QCOMPARE(QApplication::palette().color(QPalette::Window),
                 DS::bg().resolve(ColorScheme::dark));
        setAppearancePreference(QStringLiteral("light"));
        QCOMPARE(QApplication::palette().color(QPalette::Window),
                 DS::bg().resolve(ColorScheme::light));
    }

    // Scroll bars of pages, lists and sheets are the slim kind: no arrow buttons, a thin thumb
    // that a drag still moves, and pickers that open a short list under their field.
    void stockControlsTakeTheDesignLook() {
        DSStyle::install(*qApp);
        QScrollBar bar(Qt::Vertical);
        bar.setRange(0, 1000);
        bar.setPageStep(100);
        bar.resize(bar.sizeHint().width(), 400);
        QCOMPARE(bar.sizeHint().width(), DSControlStyle::scrollBarExtent);
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.orientation = Qt::Vertical;
        option.minimum = 0;
        option.maximum = 1000;
        option.pageStep = 100;
        option.sliderPosition = 0;
        option.rect = bar.rect();
        QStyle* style = bar.style();
        for (const auto arrow : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine})
            QVERIFY(style->subControlRect(QStyle::CC_ScrollBar, &option, arrow, &bar).isEmpty());
        const QRect thumb =
            style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
        QCOMPARE(thumb.top(), 0);
        QVERIFY(thumb.height() >= 28 && thumb.height() < 60);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QTest::mousePress(&bar, Qt::LeftButton, {}, thumb.center());
        QTest::mouseMove(&bar, thumb.center() + QPoint(0, 100));
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, thumb.center() + QPoint(0, 100));
        QVERIFY(bar.value() > 0);
        QVERIFY(!style->styleHint(QStyle::SH_ComboBox_Popup));
    }

    void continuousCorners() {
        const QRectF rect(0, 0, 200, 100);
        const QPainterPath path = DSPaint::continuousRoundedRect(rect, 10);
        QVERIFY(qAbs(path.boundingRect().width() - 200) < 0.01);
        QVERIFY(path.contains(QPointF(100, 50)));
        QVERIFY(path.contains(QPointF(100, 1)));
        QVERIFY(!path.contains(QPointF(1, 1)));
        // Half the shorter side makes a capsule; the corners of a square become a circle.
        const QPainterPath circle = DSPaint::continuousRoundedRect(QRectF(0, 0, 40, 40), 20);
        QVERIFY(!circle.contains(QPointF(4, 4)));
        QVERIFY(circle.contains(QPointF(20, 1)));
    }
};

QTEST_MAIN(TestDesignTheme)
#include "tst_DesignTheme.moc"

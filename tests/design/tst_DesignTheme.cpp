/*
 * Checks the colour tokens, the appearance preference and the stock-control style against each
 * other by running the real preference path and then reading colours, pixels and geometry back. A
 * test usually sets the preference or overrides the desktop's scheme through PreferenceNotifier,
 * then asks a token for color(), which depends on that shared state; resolve() takes the scheme as
 * an argument and so supplies the expected values. The preference, the override and the
 * application's style outlive a single test, so init() resets the preferences before each test
 * row. Contrast rules are computed from the WCAG luminance formula, not from stored numbers.
 */
#include "DS.h"
#include "DSControlStyle.h"
#include "DSFont.h"
#include "DSPaint.h"
#include "DSStyle.h"
#include "DSText.h"
#include "DesignTestSupport.h"
#include "UITheme.h"

#include <QApplication>
#include <QHash>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTest>
#include <algorithm>
#include <cmath>

using TokenGetter = const AdaptiveColor& (*)();
// QTest keeps the cells of a data table in QVariant, so a function pointer type and an enum class
// need this registration before addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(TokenGetter)
Q_DECLARE_METATYPE(ColorScheme)

namespace {

// Relative luminance and contrast ratio as the web content accessibility guidelines define them.
double luminance(const QColor& color) {
    // Undoes the gamma encoding of one channel in 0..1. Very dark values take the linear branch,
    // the others the power curve; 0 stays 0 and 1 stays 1.
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The three weights add up to 1, so black gives 0 and white gives 1, and the result can be
    // compared with plain fractions such as 0.5. Alpha plays no part, which suits tokens that are
    // opaque.
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Shows the application in `scheme` the way the user picks it: through the appearance preference.
void showScheme(ColorScheme scheme) {
    setAppearancePreference(scheme == ColorScheme::dark ? QStringLiteral("dark")
                                                        : QStringLiteral("light"));
}

} // namespace

// Slots named with a _data suffix fill the table for the slot of the same name, which then runs
// once per row. Q_OBJECT is what lets QTest find the slots by name.
class TestDesignTheme : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once, ahead of the first test. It has to come first because
    // preferenceDecidesTheScheme() clears QSettings and other tests write the appearance into it.
    void initTestCase() { useIsolatedSettings(); }
    // Runs before each row as well as each plain test. Several tests end with a dark preference or
    // a dark desktop override, and later ones start by expecting light.
    void init() { resetDesignPreferences(); }

    // Every token is drawn in the scheme the appearance asks for (or the desktop's, for
    // "system"), opaque, and changes with the scheme; only the text on accent fills stays white.
    void tokensFollowTheAppearance_data() {
        // The column's type must match the type streamed into each row exactly, which is why the
        // rows spell out TokenGetter around the function's address.
        QTest::addColumn<TokenGetter>("token");
        QTest::addColumn<bool>("alwaysWhite");
        QTest::newRow("bg") << TokenGetter(&DS::bg) << false;
        QTest::newRow("surface") << TokenGetter(&DS::surface) << false;
        QTest::newRow("elevated") << TokenGetter(&DS::elevated) << false;
        QTest::newRow("border") << TokenGetter(&DS::border) << false;
        QTest::newRow("textPrimary") << TokenGetter(&DS::textPrimary) << false;
        QTest::newRow("textSub") << TokenGetter(&DS::textSub) << false;
        QTest::newRow("accent") << TokenGetter(&DS::accent) << false;
        QTest::newRow("accentText") << TokenGetter(&DS::accentText) << true;
        QTest::newRow("accentAlt") << TokenGetter(&DS::accentAlt) << false;
        QTest::newRow("danger") << TokenGetter(&DS::danger) << false;
        QTest::newRow("warning") << TokenGetter(&DS::warning) << false;
    }
    void tokensFollowTheAppearance() {
        QFETCH(TokenGetter, token);
        QFETCH(bool, alwaysWhite);
        // Both expected colours are taken before the preference is touched. They name their
        // scheme, so later switches do not affect them.
        const QColor light = token().resolve(ColorScheme::light);
        const QColor dark = token().resolve(ColorScheme::dark);
        QCOMPARE(light.alpha(), 255);
        QCOMPARE(dark.alpha(), 255);
        // The white token is the same in both schemes, so the switches below cannot tell the
        // schemes apart for it; its value is pinned here instead.
        if (alwaysWhite) {
            QCOMPARE(light, QColor(Qt::white));
            QCOMPARE(dark, QColor(Qt::white));
        } else {
            QVERIFY(light != dark);
        }
        // Dark comes first and light second, so the token has to follow a real change and cannot
        // pass by keeping a colour it looked up earlier.
        setAppearancePreference(QStringLiteral("dark"));
        QCOMPARE(token().color(), dark);
        setAppearancePreference(QStringLiteral("light"));
        QCOMPARE(token().color(), light);
        // "system" follows the desktop.
        setAppearancePreference(QStringLiteral("system"));
        // Relies on the desktop counting as light until the override on the next line. The
        // preference has just been light too, so the dark step after it is what proves that
        // "system" listens to the desktop.
        QCOMPARE(token().color(), light);
        PreferenceNotifier::instance()->setSystemColorSchemeOverride(ColorScheme::dark);
        QCOMPARE(token().color(), dark);
    }

    // Each design token draws exactly its palette colour, in either scheme.
    void tokensDrawTheirPaletteColours_data() {
        QTest::addColumn<TokenGetter>("token");
        QTest::addColumn<TokenGetter>("palette");
        // Names differ between the two sides in places: bg pairs with background, textSub with
        // muted and accentAlt with success. accentText has no row here; its white is checked in
        // tokensFollowTheAppearance().
        QTest::newRow("bg") << TokenGetter(&DS::bg) << TokenGetter(&UITheme::background);
        QTest::newRow("surface") << TokenGetter(&DS::surface) << TokenGetter(&UITheme::surface);
        QTest::newRow("elevated") << TokenGetter(&DS::elevated) << TokenGetter(&UITheme::elevated);
        QTest::newRow("border") << TokenGetter(&DS::border) << TokenGetter(&UITheme::border);
        QTest::newRow("textPrimary")
            << TokenGetter(&DS::textPrimary) << TokenGetter(&UITheme::text);
        QTest::newRow("textSub") << TokenGetter(&DS::textSub) << TokenGetter(&UITheme::muted);
        QTest::newRow("accent") << TokenGetter(&DS::accent) << TokenGetter(&UITheme::accent);
        QTest::newRow("accentAlt") << TokenGetter(&DS::accentAlt) << TokenGetter(&UITheme::success);
        QTest::newRow("danger") << TokenGetter(&DS::danger) << TokenGetter(&UITheme::danger);
        QTest::newRow("warning") << TokenGetter(&DS::warning) << TokenGetter(&UITheme::warning);
    }
    void tokensDrawTheirPaletteColours() {
        QFETCH(TokenGetter, token);
        QFETCH(TokenGetter, palette);
        // Both getters are read after the switch, so they answer for the same scheme. Comparing in
        // each scheme catches a token that shares its palette entry's light colour but not its
        // dark one.
        for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            showScheme(scheme);
            QCOMPARE(token().color(), palette().color());
        }
    }

    // What the tokens are for holds in both schemes: text and symbols read on the page, on cards
    // and on input rows (4.5 : 1, the guidelines' level for body text), white reads on an accent
    // fill (3 : 1, bold button titles), and outlines and cards stand apart from what lies under
    // them.
    void colourPairsStayLegible_data() {
        QTest::addColumn<TokenGetter>("foreground");
        QTest::addColumn<TokenGetter>("background");
        QTest::addColumn<double>("minimum");
        // Foregrounds that carry meaning as text or symbols. Each is crossed with each ground
        // below, so an entry added here brings three new rows.
        const QList<std::pair<const char*, TokenGetter>> inks{
            {"textPrimary", &DS::textPrimary}, {"textSub", &DS::textSub},
            {"accent", &DS::accent},           {"accentAlt", &DS::accentAlt},
            {"danger", &DS::danger},           {"warning", &DS::warning}};
        const QList<std::pair<const char*, TokenGetter>> grounds{
            {"bg", &DS::bg}, {"surface", &DS::surface}, {"elevated", &DS::elevated}};
        // Six inks on three grounds make 18 rows. Their names are put together by addRow, for
        // example "danger on surface", so a failing pair can be read from the report.
        for (const auto& [inkName, ink] : inks)
            for (const auto& [groundName, ground] : grounds)
                QTest::addRow("%s on %s", inkName, groundName) << ink << ground << 4.5;
        QTest::newRow("accentText on accent")
            << TokenGetter(&DS::accentText) << TokenGetter(&DS::accent) << 3.0;
        // Outlines and cards need to be told apart, not read, so their minimum lies just above 1,
        // the ratio of two identical colours.
        QTest::newRow("border on surface")
            << TokenGetter(&DS::border) << TokenGetter(&DS::surface) << 1.1;
        QTest::newRow("border on elevated")
            << TokenGetter(&DS::border) << TokenGetter(&DS::elevated) << 1.1;
        QTest::newRow("surface on bg") << TokenGetter(&DS::surface) << TokenGetter(&DS::bg) << 1.05;
    }
    void colourPairsStayLegible() {
        QFETCH(TokenGetter, foreground);
        QFETCH(TokenGetter, background);
        QFETCH(double, minimum);
        // One row covers both schemes. QVERIFY2 leaves the slot at the first failure, so the
        // message names the scheme; if light fails, dark is not measured for that row.
        for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            showScheme(scheme);
            const double ratio = contrast(foreground().color(), background().color());
            QVERIFY2(ratio >= minimum,
                     qPrintable(QStringLiteral("%1 : 1 in the %2 scheme")
                                    .arg(ratio, 0, 'f', 2)
                                    .arg(scheme == ColorScheme::dark ? QLatin1String("dark")
                                                                     : QLatin1String("light"))));
        }
    }

    // The light scheme draws dark text on a light page, the dark scheme the reverse.
    void schemesAreLightAndDark() {
        // The colour pairs above would still pass if the two schemes were swapped, since contrast
        // ignores which side is lighter. Absolute luminance settles that: the page must lie above
        // 0.5 in light and below 0.1 in dark.
        showScheme(ColorScheme::light);
        QVERIFY(luminance(DS::bg().color()) > 0.5);
        QVERIFY(luminance(DS::textPrimary().color()) < luminance(DS::bg().color()));
        showScheme(ColorScheme::dark);
        QVERIFY(luminance(DS::bg().color()) < 0.1);
        QVERIFY(luminance(DS::textPrimary().color()) > luminance(DS::bg().color()));
    }

    // The raw values are what the settings store, so their spelling is a storage format: changing
    // one would orphan preferences already saved.
    void appearanceRawValues() {
        QCOMPARE(AppAppearance::fromRawValue("system"), AppAppearance(AppAppearance::system));
        QCOMPARE(AppAppearance::fromRawValue("light"), AppAppearance(AppAppearance::light));
        QCOMPARE(AppAppearance::fromRawValue("dark"), AppAppearance(AppAppearance::dark));
        // Matching is exact: other capitals, a leading space, an empty text and an unknown word
        // each give no value rather than a nearest guess.
        for (const char* raw : {"Dark", "DARK", "", " dark", "auto"})
            QVERIFY2(!AppAppearance::fromRawValue(QString::fromUtf8(raw)), raw);
        QCOMPARE(AppAppearance::allCases(),
                 (QList<AppAppearance>{AppAppearance::system, AppAppearance::light,
                                       AppAppearance::dark}));
        QCOMPARE(AppAppearance(AppAppearance::dark).id(), QStringLiteral("dark"));
        // As a key, each case is one entry, found again from its stored text.
        QHash<AppAppearance, QString> stored;
        // Needs hashing and equality to agree for the type. Three entries afterwards show that no
        // two cases were taken for the same key.
        for (const AppAppearance appearance : AppAppearance::allCases())
            stored.insert(appearance, appearance.rawValue());
        QCOMPARE(stored.size(), 3);
        // Dereferencing the parsed value relies on the comparisons at the top of the test, which
        // end it if one of these three texts does not parse.
        for (const char* raw : {"system", "light", "dark"})
            QCOMPARE(stored.value(*AppAppearance::fromRawValue(QString::fromUtf8(raw))),
                     QString::fromUtf8(raw));
    }

    void preferenceDecidesTheScheme_data() {
        // A QVariant rather than a string, so that a row can tell "no entry stored" (an invalid
        // variant) from "an empty text stored".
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
        // An unrecognised text counts as "system". The light desktop makes the row meaningful:
        // reading "Dark" loosely would show dark.
        QTest::newRow("Dark follows the desktop")
            << QVariant("Dark") << ColorScheme::light << ColorScheme::light;
        QTest::newRow("empty follows the desktop")
            << QVariant("") << ColorScheme::dark << ColorScheme::dark;
    }
    void preferenceDecidesTheScheme() {
        QFETCH(QVariant, stored);
        QFETCH(ColorScheme, desktop);
        QFETCH(ColorScheme, shown);
        // Starts from an empty store, so that the row with a missing preference really has none.
        QSettings().clear();
        if (stored.isValid())
            QSettings().setValue(AppAppearance::settingsKey, stored);
        // The value went straight into QSettings, past setAppearancePreference(), so the notifier
        // is told by hand before its scheme is read.
        PreferenceNotifier::instance()->setSystemColorSchemeOverride(desktop);
        PreferenceNotifier::instance()->notifyAppearanceChanged();
        QCOMPARE(PreferenceNotifier::instance()->colorScheme(), shown);
    }

    // The desktop portal reports its colour scheme as a number: 1 asks for dark and 2 for light.
    void portalValues() {
        QCOMPARE(PreferenceNotifier::schemeFromPortalValue(1), ColorScheme::dark);
        QCOMPARE(PreferenceNotifier::schemeFromPortalValue(2), ColorScheme::light);
        // No preference, or a value the portal does not define, is light.
        QCOMPARE(PreferenceNotifier::schemeFromPortalValue(0), ColorScheme::light);
        // Stands for numbers outside the defined range, which must not be taken for dark.
        QCOMPARE(PreferenceNotifier::schemeFromPortalValue(7), ColorScheme::light);
    }

    void schemeChangesRepaintWithNewColours() {
        // Created before the first switch so that its count starts at zero and includes that
        // switch.
        QSignalSpy changed(PreferenceNotifier::instance(), &PreferenceNotifier::colorSchemeChanged);
        // Full-block characters fill their cells, so the pixel in the middle is solid text colour
        // and not a gap between strokes.
        DSText text(QStringLiteral("██████"), DSText::Lookup::verbatim, DSFont::system(20),
                    DS::textPrimary());
        // No layout sizes this widget. At its size hint the middle of the widget falls inside the
        // text, where the pixel is sampled.
        text.resize(text.sizeHint());
        const QColor before = render(&text).pixelColor(text.width() / 2, text.height() / 2);
        // The tolerance of 40 leaves room for blending while rendering, and the light and dark
        // text colours must lie further apart than that for the test to tell them apart.
        QVERIFY(near(before, DS::textPrimary().resolve(ColorScheme::light), 40));
        // The desktop turning dark repaints a view following the system.
        PreferenceNotifier::instance()->setSystemColorSchemeOverride(ColorScheme::dark);
        QCOMPARE(changed.count(), 1);
        const QColor after = render(&text).pixelColor(text.width() / 2, text.height() / 2);
        QVERIFY(near(after, DS::textPrimary().resolve(ColorScheme::dark), 40));
        // The same scheme again is no change.
        setAppearancePreference(QStringLiteral("dark"));
        // The preference moves from following a dark desktop to plain dark. The signal reports the
        // resulting scheme and not the stored preference, so the count stays at 1.
        QCOMPARE(changed.count(), 1);
    }

    void applicationPaletteFollowsTheScheme() {
        // palette() is given its scheme and can be checked before anything is installed; the
        // second half checks that the application really receives such a palette.
        const QPalette dark = DSStyle::palette(ColorScheme::dark);
        QCOMPARE(dark.color(QPalette::Window), DS::bg().resolve(ColorScheme::dark));
        QCOMPARE(dark.color(QPalette::Text), DS::textPrimary().resolve(ColorScheme::dark));
        QCOMPARE(dark.color(QPalette::Highlight), DS::accent().resolve(ColorScheme::dark));
        // Must precede the switches, which are then expected to reach QApplication's palette
        // without a further call.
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
        // With 400 pixels of track, a proportional thumb takes 400 * 100 / (1000 + 100), about 36
        // pixels, which lies inside the 28 to 60 checked below.
        bar.setRange(0, 1000);
        bar.setPageStep(100);
        bar.resize(bar.sizeHint().width(), 400);
        QCOMPARE(bar.sizeHint().width(), DSControlStyle::scrollBarExtent);
        // QScrollBar keeps its own initStyleOption() protected, so the option is filled by hand.
        // Its range, page step and rectangle must repeat the bar's, or the style would measure a
        // different bar.
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.orientation = Qt::Vertical;
        option.minimum = 0;
        option.maximum = 1000;
        option.pageStep = 100;
        option.sliderPosition = 0;
        option.rect = bar.rect();
        QStyle* style = bar.style();
        // An empty rectangle means the arrow takes no room and cannot be hit, so the track runs
        // the full length.
        for (const auto arrow : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine})
            QVERIFY(style->subControlRect(QStyle::CC_ScrollBar, &option, arrow, &bar).isEmpty());
        const QRect thumb =
            style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
        QCOMPARE(thumb.top(), 0);
        QVERIFY(thumb.height() >= 28 && thumb.height() < 60);
        // The style's geometry can be asked of a hidden bar, but the drag goes through real mouse
        // events, so the window is shown and exposed first.
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // The press must land on the thumb; on the track it would page instead of drag. Moving 100
        // of roughly 364 free pixels should give a value near 275, but the test asks just for
        // movement.
        QTest::mousePress(&bar, Qt::LeftButton, {}, thumb.center());
        QTest::mouseMove(&bar, thumb.center() + QPoint(0, 100));
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, thumb.center() + QPoint(0, 100));
        QVERIFY(bar.value() > 0);
        QVERIFY(!style->styleHint(QStyle::SH_ComboBox_Popup));
    }

    void continuousCorners() {
        const QRectF rect(0, 0, 200, 100);
        const QPainterPath path = DSPaint::continuousRoundedRect(rect, 10);
        // Compared with a small margin because the outline is made of floating-point curves.
        QVERIFY(qAbs(path.boundingRect().width() - 200) < 0.01);
        QVERIFY(path.contains(QPointF(100, 50)));
        QVERIFY(path.contains(QPointF(100, 1)));
        // The point (1, 1) is about 12.7 from (10, 10), the centre of a circular corner of radius
        // 10, so it is cut off, while (100, 1) on the straight top edge stays inside.
        QVERIFY(!path.contains(QPointF(1, 1)));
        // Half the shorter side makes a capsule; the corners of a square become a circle.
        const QPainterPath circle = DSPaint::continuousRoundedRect(QRectF(0, 0, 40, 40), 20);
        // The circle's centre is (20, 20). The point (4, 4) is about 22.6 away and so outside the
        // radius of 20; (20, 1) is 19 away and inside.
        QVERIFY(!circle.contains(QPointF(4, 4)));
        QVERIFY(circle.contains(QPointF(20, 1)));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestDesignTheme)
#include "tst_DesignTheme.moc"

/*
 * Proves that keyboard focus is visible by rendering a control before, during and after it holds
 * the focus and comparing the pixels. Data tables supply factories, so each row builds its control
 * inside a fresh window, behind a line edit from which Tab enters and to which Backtab returns.
 * The design's own controls pass if their picture changes and then comes back exactly; stock Qt
 * controls must show accent pixels along their edge. The comparison depends on a steady caret and
 * on the design style being installed before a widget exists. A few smaller tests cover fading,
 * symbol direction and link width by the same kind of measurement.
 */
#include "DS.h"
#include "DSAccentButton.h"
#include "DSActionButton.h"
#include "DSIcon.h"
#include "DSIconButton.h"
#include "DSInputFrame.h"
#include "DSLinkButton.h"
#include "DSPlainButton.h"
#include "DSSegmentedControl.h"
#include "DSStyle.h"
#include "DSSymbolView.h"
#include "DSTextButton.h"
#include "DesignTestSupport.h"
#include "WorkspacePage.h"
#include "WorkspaceSearch.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

using Factory = std::function<QWidget*()>;
// Lets a std::function travel through QTest's data table, which stores its cells in QVariant.
Q_DECLARE_METATYPE(Factory)

namespace {

// Differences between two renderings of one widget, counted in the outer `band` pixels only
// (0: everywhere).
int changedPixels(const QImage& a, const QImage& b, int band = 0) {
    // The loops run over the first image's size, so both renderings must have the same size; the
    // callers render one widget twice without resizing it.
    int changed = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            // With a band of 3 and a width of 100, columns 0 to 2 and 97 to 99 count, and rows
            // likewise at the top and bottom.
            const bool inBand = band == 0 || x < band || y < band || x >= a.width() - band ||
                                y >= a.height() - band;
            if (inBand && a.pixel(x, y) != b.pixel(x, y))
                ++changed;
        }
    }
    return changed;
}

// Ink (darkness against white) in the left and right halves of a rendering.
std::pair<double, double> inkOfHalves(const QImage& image) {
    // Ink is the pixel's alpha from 0 to 1 and its colour is ignored, so the picture must be
    // painted on a transparent ground. In an odd width the middle column falls to the right half.
    double left = 0, right = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double ink = qAlpha(image.pixel(x, y)) / 255.0;
            (x < image.width() / 2 ? left : right) += ink;
        }
    }
    return {left, right};
}

} // namespace

// Every focusable control of the design shows where the keyboard focus is.
class TestFocusIndication : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The style goes in before the first control is built, so the stock controls measured later
    // are drawn by it from the start.
    void initTestCase() {
        useIsolatedSettings();
        DSStyle::install(*qApp);
        // A steady caret, so that renderings taken apart in time compare.
        QApplication::setCursorFlashTime(0);
    }
    void init() { resetDesignPreferences(); }

    void tabFocusIsDrawn_data() {
        // A factory instead of a finished widget: the table is filled before the rows run, and
        // each control has to be built after its row's scheme is set. Ownership passes to whoever
        // calls it.
        QTest::addColumn<Factory>("make");
        // Pixels of the outer band compared; 0 compares the whole control.
        QTest::addColumn<int>("band");
        QTest::addColumn<QString>("scheme");
        const QList<std::pair<const char*, Factory>> controls{
            {"bare icon button",
             [] {
                 auto* button =
                     new DSIconButton(QStringLiteral("arrow.clockwise"), 16, DS::textSub());
                 button->setMinimumBox(26);
                 return button;
             }},
            {"tight icon button",
             [] { return new DSIconButton(QStringLiteral("eye"), 14, DS::textSub()); }},
            {"circled icon button",
             [] {
                 auto* button = new DSIconButton(QStringLiteral("gearshape"), 13, DS::textSub());
                 // Here a fill and an outline are already drawn around the icon, so the focus has
                 // to show up beside them.
                 button->setCircle(DS::elevated(), DS::border(), 7);
                 return button;
             }},
            {"text button", [] { return new DSTextButton(QStringLiteral("Hủy")); }},
            {"accent button",
             [] { return new DSAccentButton(QStringLiteral("Add"), QStringLiteral("plus")); }},
            {"primary action",
             [] {
                 return new DSActionButton(QStringLiteral("Save"), QStringLiteral("checkmark"));
             }},
            {"secondary action",
             [] {
                 return new DSActionButton(QStringLiteral("Copy"), QStringLiteral("doc.on.doc"),
                                           DSActionButton::Style::secondary);
             }},
            {"segmented control",
             [] {
                 auto* picker = new DSSegmentedControl;
                 picker->addSegment(QStringLiteral("a"), QStringLiteral("First"));
                 picker->addSegment(QStringLiteral("b"), QStringLiteral("Second"));
                 picker->setSelection(QStringLiteral("a"));
                 return picker;
             }},
            {"link",
             [] {
                 return new DSLinkButton(QStringLiteral("Terms of Service"), QApplication::font(),
                                         DS::textSub());
             }},
            {"plain button with a picture filling it",
             [] {
                 // The picture covers the button from edge to edge, so a ring painted beneath the
                 // child would be hidden. The focus radius of 13 is half of 26, which makes the
                 // ring a circle like the picture.
                 auto* button = new DSPlainButton;
                 button->setFixedSize(26, 26);
                 button->setFocusRadius(13);
                 auto* layout = new QHBoxLayout(button);
                 layout->setContentsMargins(0, 0, 0, 0);
                 auto* picture = new DSSymbolView(QString(), 0, DS::accent());
                 picture->setBoxSize({26, 26});
                 picture->setFill(DS::accent(), 13);
                 layout->addWidget(picture);
                 return button;
             }},
        };
        // Ten controls and the two fields make 12 rows for each scheme, 24 in total.
        for (const char* scheme : {"light", "dark"}) {
            for (const auto& [name, make] : controls)
                QTest::addRow("%s, %s", name, scheme) << make << 0 << QString::fromLatin1(scheme);
            // The caret shows the focus too; the frame's own ring is checked at its edge.
            QTest::addRow("text field, %s", scheme)
                << Factory([] { return dsInputStyle(new QLineEdit); }) << 3
                << QString::fromLatin1(scheme);
            // A list screen's search field: the ring goes around its card.
            QTest::addRow("search field, %s", scheme)
                << Factory([] { return new WorkspaceSearch(QStringLiteral("Search")); }) << 3
                << QString::fromLatin1(scheme);
        }
    }
    void tabFocusIsDrawn() {
        QFETCH(Factory, make);
        QFETCH(int, band);
        QFETCH(QString, scheme);
        // Set before the control is made, so that the unfocused picture is already in the row's
        // scheme and the later difference comes from the focus.
        setAppearancePreference(scheme);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        // Gives the focus a place to be while the control is drawn without it. Being created and
        // added first, it also comes before the control in the tab order.
        auto* before = new QLineEdit;
        layout->addWidget(before);
        // The layout hands the control to the window on the stack, which deletes it at the end of
        // the row, even when a check returns early.
        QWidget* control = make();
        layout->addWidget(control, 0, Qt::AlignLeft);
        window.show();
        // A widget gets the keyboard focus only in an active window, so the test waits for
        // activation before moving the focus.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        before->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(before->hasFocus());
        // The reference picture, taken once the focus is known to be in the other field.
        const QImage unfocused = render(control);

        // A real key press, so the control receives the focus for the Tab reason; a ring reserved
        // for keyboard users would not appear after a plain setFocus().
        QTest::keyClick(before, Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        // A compound control may pass the focus to a child, as a search card does to its editor,
        // so a descendant is accepted too. The null check comes first because nothing may have the
        // focus.
        QVERIFY(focused && (focused == control || control->isAncestorOf(focused)));
        const QImage ringed = render(control);
        QVERIFY2(changedPixels(unfocused, ringed, band) > 0,
                 "the control looks the same with and without the keyboard focus");

        // The ring goes with the focus.
        QTest::keyClick(focused, Qt::Key_Backtab);
        QTRY_VERIFY(before->hasFocus());
        // Must match the first picture pixel for pixel within the band, so a leftover of the ring
        // fails here.
        QCOMPARE(changedPixels(unfocused, render(control), band), 0);
    }

    // The stock controls among the components (the settings' pickers, the package pickers, the
    // forms' steppers and date fields, the alerts' buttons) draw the same ring, through the
    // application's style.
    void stockControlsDrawTheDesignRing_data() {
        QTest::addColumn<Factory>("make");
        QTest::addColumn<QString>("scheme");
        const QList<std::pair<const char*, Factory>> controls{
            {"combo box",
             [] {
                 auto* combo = new QComboBox;
                 combo->addItems({QStringLiteral("Theo hệ thống"), QStringLiteral("English")});
                 return combo;
             }},
            {"editable combo box",
             [] {
                 auto* combo = new QComboBox;
                 combo->setEditable(true);
                 combo->addItems({QStringLiteral("Alpha"), QStringLiteral("Beta")});
                 return combo;
             }},
            {"spin box",
             [] {
                 auto* spin = new QSpinBox;
                 spin->setRange(1, 10);
                 return spin;
             }},
            {"date field",
             [] {
                 // A fixed date and time keep the field's text the same from run to run.
                 auto* date = new QDateTimeEdit(QDateTime(QDate(2027, 1, 16), QTime(7, 14)));
                 date->setCalendarPopup(true);
                 return date;
             }},
            {"push button", [] { return new QPushButton(QStringLiteral("Hủy")); }},
        };
        // Five controls in two schemes make 10 rows.
        for (const char* scheme : {"light", "dark"})
            for (const auto& [name, make] : controls)
                QTest::addRow("%s, %s", name, scheme) << make << QString::fromLatin1(scheme);
    }
    void stockControlsDrawTheDesignRing() {
        QFETCH(Factory, make);
        QFETCH(QString, scheme);
        setAppearancePreference(scheme);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* before = new QLineEdit;
        layout->addWidget(before);
        QWidget* control = make();
        // Widens short controls such as the spin box, so the ring has long edges to count.
        control->setMinimumWidth(160);
        layout->addWidget(control, 0, Qt::AlignLeft);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        before->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(before->hasFocus());
        // The design's ring is DS.accent along the control's edge.
        const auto ringPixels = [control] {
            // Renders anew on each call, so the same function measures the control before, during
            // and after it has the focus.
            const QImage image = render(control);
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const bool edge =
                        x < 3 || y < 3 || x >= image.width() - 3 || y >= image.height() - 3;
                    // The accent is looked up in the scheme now shown. The tolerance of 24 accepts
                    // pixels slightly blended at the ring's edge.
                    if (edge && near(image.pixelColor(x, y), DS::accent().color(), 24))
                        ++count;
                }
            return count;
        };
        // Shows that the control has no accent colour at its edge by itself; without this, the
        // count below could come from its normal drawing.
        QCOMPARE(ringPixels(), 0);
        QTest::keyClick(before, Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused && (focused == control || control->isAncestorOf(focused)));
        // Width plus height is half the way around. For a control of 160 by 30 the threshold is
        // 190, while an unbroken outline one pixel thick has 376, so rounded corners and blended
        // pixels may be lost but a line along one side is not enough.
        const int perimeter = control->width() + control->height();
        QVERIFY2(ringPixels() > perimeter, qPrintable(QString::number(ringPixels())));
        QTest::keyClick(focused, Qt::Key_Backtab);
        QTRY_VERIFY(before->hasFocus());
        // The application's style has to drop the ring together with the focus, not at some later
        // repaint.
        QCOMPARE(ringPixels(), 0);
    }

    // With no focus policy the page is skipped by Tab and does not take the focus on a click, so
    // the focus stays with the controls inside it.
    void pagesScrollWithoutTakingTheFocus() {
        WorkspacePage page;
        QCOMPARE(page.focusPolicy(), Qt::NoFocus);
    }

    void disabledSegmentedControlFades() {
        DSSegmentedControl picker;
        picker.addSegment(QStringLiteral("a"), QStringLiteral("First"));
        picker.addSegment(QStringLiteral("b"), QStringLiteral("Second"));
        picker.setSelection(QStringLiteral("a"));
        // Sized before the first picture, since no layout does it and both pictures must match in
        // size.
        picker.resize(picker.sizeHint());
        const QImage enabled = render(&picker);
        picker.setEnabled(false);
        // More than a quarter of the pixels must differ. At 200 by 32 that means over 1600 of
        // 6400, more than a small mark or a single label would change.
        QVERIFY2(changedPixels(enabled, render(&picker)) > enabled.width() * enabled.height() / 4,
                 "a disabled picker should look disabled");
    }

    // The sidebar symbol shows the panel on the leading (left) side: the font's glyph is mirrored,
    // so the wide filled pane lies on the right.
    void sidebarSymbolShowsTheLeadingPanel() {
        // The format needs an alpha channel and a clear start, because inkOfHalves() counts alpha;
        // an opaque background would weigh both halves equally.
        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        DSIcon::paint(&painter, QRectF(0, 0, 40, 40), QStringLiteral("sidebar.leading"), 28,
                      Qt::black);
        // Painting has to be finished before the image is read.
        painter.end();
        const auto [left, right] = inkOfHalves(image);
        // Some ink on the left shows that the frame was drawn at all. The factor asks for a clear
        // surplus: 100 on the left needs more than 130 on the right.
        QVERIFY2(left > 0 && right > left * 1.3,
                 qPrintable(QStringLiteral("ink left %1, right %2").arg(left).arg(right)));
    }

    // A link adds no padding of its own, so it lines up with the text around it.
    void linkIsAsWideAsItsText() {
        // The same font is given to the link and to the measurement, so the two widths can be
        // compared.
        const QFont font = QApplication::font();
        DSLinkButton link(QStringLiteral("Terms of Service"), font, DS::textSub());
        // Text widths are fractional and size hints whole, so the width is rounded up: 103.2
        // becomes 104. Rounding down could clip the last letter.
        QCOMPARE(link.sizeHint().width(),
                 int(std::ceil(QFontMetricsF(font).horizontalAdvance(link.text()))));
    }
};

// Brings its own main() and QApplication, so these tests run as a program of their own.
QTEST_MAIN(TestFocusIndication)
#include "tst_FocusIndication.moc"

/*
 * Tests the design's display components one at a time: labels, cards, frames, badges, chips,
 * captions, alerts, the loading button and the icon font. A typical test builds a widget, chooses
 * a language or colour scheme, and compares the widget's words, layout or pixels with a value
 * obtained separately, such as a translation from AppLocalizer or a colour token from DS. Language
 * and appearance are preferences outside the widgets, so init() resets them before every data row.
 * Several tests change the language after the widget exists and expect it to follow without being
 * rebuilt.
 */
#include "DS.h"
#include "DSActionButton.h"
#include "DSAlertBox.h"
#include "DSAlignedCaptions.h"
#include "DSBadge.h"
#include "DSCard.h"
#include "DSFont.h"
#include "DSIcon.h"
#include "DSInfoChip.h"
#include "DSInputFrame.h"
#include "DSLabel.h"
#include "DSText.h"
#include "DesignTestSupport.h"
#include "WorkspacePage.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRawFont>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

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
        // The override supplies the system's language list. The preference is still "en" at this
        // point, so the label returning to Vietnamese proves that the unknown value fell through
        // to this list and did not leave the earlier choice in force.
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
        // 32 is the padding of 16 on the left and again on the right, matching the corner checked
        // next. The page is 900 wide, so a card stretched to fill it would miss this by far.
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
        // Column 150 is the middle of the 300 wide frame, to the right of the short text. Row 0
        // meets the top outline, and row 30, halfway down the 60, meets the fill.
        QVERIFY(near(image.pixelColor(150, 0), DS::border().color(), 12));
        QVERIFY(near(image.pixelColor(150, 30), DS::elevated().color(), 4));
    }

    // Data functions run before the test chooses its language, so the expected words are looked up
    // with Vietnamese passed explicitly and not through the current preference.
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
        // Status words match by exact spelling: "active" and "LOCKED" are not among them and get
        // an empty tool tip, although "Active" and "Locked" are.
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
            // A dot keeps the same 20 by 20 square however long its word is, so the word has to
            // reach the user through the accessible name and the tool tip.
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
        QTest::newRow("Locked dark") << "Locked"
                                     << "dark";
        QTest::newRow("Expired light") << "Expired"
                                       << "light";
        QTest::newRow("Maintenance light") << "Maintenance"
                                           << "light";
    }
    // Every row passes the danger colour to the badge. For "Locked" that is also the expected
    // colour, so it is the other words that show the argument being ignored.
    void badgeDotColourDependsOnTheWordOnly() {
        QFETCH(QString, text);
        QFETCH(QString, scheme);
        setAppearancePreference(scheme);
        DSBadge badge(text, DS::danger()); // the caller's colour is never drawn
        badge.resize(badge.sizeHint());
        // The badge has its hinted size of 20 by 20, so (10, 10) is the middle of the dot, clear
        // of its softened edge.
        const QColor centre = render(&badge).pixelColor(10, 10);
        // Locked and Expired differ, each in the token of its meaning.
        const AdaptiveColor expected = text == u"Active"    ? DS::accentAlt()
                                       : text == u"Locked"  ? DS::danger()
                                       : text == u"Expired" ? DS::warning()
                                                            : DS::textSub();
        // color() is read here, after the row's scheme was set, so the same token gives the light
        // or the dark shade to compare with.
        QVERIFY2(near(centre, expected.color()), qPrintable(centre.name()));
    }

    // The status chip of a detail sheet reads as its word, in the chosen language, after the dot.
    void statusChipShowsTheWord_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        // The Vietnamese words are the text tables' own; each must be a translation.
        for (const char* word : {"Active", "Locked", "Expired"}) {
            const QString vi = AppLocalizer::localized(word, AppLanguage::vi);
            // If the lookup handed back the English word, the Vietnamese rows would pass with
            // nothing translated. The switch of language at the end of the test also relies on the
            // two words being different.
            QVERIFY(vi != QLatin1String(word));
            QTest::addRow("vi %s", word) << "vi" << QString::fromLatin1(word) << vi;
        }
        QTest::newRow("en Active") << "en"
                                   << "Active"
                                   << "Active";
        QTest::newRow("en Locked") << "en"
                                   << "Locked"
                                   << "Locked";
        QTest::newRow("en Expired") << "en"
                                    << "Expired"
                                    << "Expired";
    }
    void statusChipShowsTheWord() {
        QFETCH(QString, language);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        setLanguagePreference(language);
        DSInfoChip chip(QStringLiteral("lock.fill"), QStringLiteral("Status"), value,
                        DS::textSub());
        QCOMPARE(chip.shownValue(), shown);
        QVERIFY(chip.accessibleName().endsWith(QStringLiteral(": ") + shown));
        // Wide enough for the word, which is drawn: the value area has ink beyond the dot.
        QVERIFY(chip.sizeHint().width() >=
                QFontMetrics(DSFont::system(14, QFont::DemiBold)).horizontalAdvance(shown) + 24);
        chip.resize(260, chip.sizeHint().height());
        const QImage image = render(&chip);
        // The value line is the 20 pixels above the bottom margin of 12, so rows run from height -
        // 32 to height - 13. Columns start at 32, past the left margin and the 20 kept for the
        // dot; at a width of 260 the last one is 247.
        const int valueTop = chip.height() - 12 - 20;
        int ink = 0;
        for (int y = valueTop; y < chip.height() - 12; ++y)
            for (int x = 12 + 20; x < chip.width() - 12; ++x)
                if (near(image.pixelColor(x, y), DS::textPrimary().color(), 40))
                    ++ink;
        // Counting pixels close to the text colour avoids depending on the exact shape of the
        // letters, which varies with the font in use.
        QVERIFY2(ink > 20, "the status word is not drawn");
        // A switch of language rewrites the word in place.
        setLanguagePreference(language == u"vi" ? QStringLiteral("en") : QStringLiteral("vi"));
        QVERIFY(chip.shownValue() != shown);
    }

    // Controls after captions of one form column start at the same x, in either language.
    void alignedCaptionsLineUpTheirControls() {
        setLanguagePreference(QStringLiteral("en"));
        QWidget form;
        auto* column = new QVBoxLayout(&form);
        QList<QWidget*> captions;
        QList<QWidget*> controls;
        // Two captions of clearly different length: left to their own widths, they would push
        // their controls to different positions.
        for (const char* text : {"Max Devices:", "Days:"}) {
            auto* row = new QHBoxLayout;
            auto* caption = new DSText(QString::fromUtf8(text), DSText::Lookup::localized,
                                       DSFont::system(13), DS::textPrimary());
            auto* control = new QLabel(QStringLiteral("10"));
            row->addWidget(caption);
            row->addWidget(control);
            row->addStretch(1);
            column->addLayout(row);
            captions.append(caption);
            controls.append(control);
        }
        // Called once, before the form is shown. The language switch below must be followed
        // without a second call.
        DSAlignedCaptions::align(captions);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Layouts settle through posted events, so the comparison is retried while the event loop
        // runs.
        QTRY_COMPARE(controls[0]->x(), controls[1]->x());
        setLanguagePreference(QStringLiteral("vi"));
        // The second caption must take the first one's new width as its minimum, the first being
        // the wider in Vietnamese too. Waiting for this comes first on purpose: the controls were
        // already level before the switch, so the position check alone could pass before the new
        // widths arrive.
        QTRY_COMPARE(captions[1]->minimumWidth(), captions[0]->sizeHint().width());
        QTRY_COMPARE(controls[0]->x(), controls[1]->x());
    }

    // What decides is the chip's label, not its value: under "Status" the value becomes a
    // translated badge, under "Package" the same kind of word stays plain.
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
        // The dot sits at the start of the value, under the label's symbol, in its status colour.
        const QImage image = render(&status);
        const int top = status.sizeHint().height() - 12 - 20;
        // x = 16 lies 4 pixels inside the left margin of 12, and top + 10 is the middle of the 20
        // pixel value line, so the sample falls on the dot.
        QVERIFY(near(image.pixelColor(12 + 4, top + 10), DS::warning().color()));

        // Any other label shows the value as data, even a status word.
        DSInfoChip other(QStringLiteral("shippingbox"), QStringLiteral("Package"),
                         QStringLiteral("Active"), DS::accent());
        QVERIFY(!other.showsBadge());
        // Vietnamese is still chosen here, so the English word at the end shows that the value was
        // not looked up.
        QVERIFY(other.accessibleName().endsWith(QStringLiteral(": Active")));
        QCOMPARE(other.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    }

    // An alert's title and message start as far from the left edge as its buttons end from the
    // right one.
    void alertTextsLineUpWithTheButtons_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("buttons");
        QTest::newRow("alert") << QStringLiteral("Đã tạo key.") << 1;
        QTest::newRow("confirmation") << QStringLiteral("Hành động này không thể hoàn tác.") << 2;
        QTest::newRow("long message")
            << QStringLiteral("Kết nối tới máy chủ bị ngắt khi đang gửi yêu cầu nên thay đổi có "
                              "thể chưa được thực hiện. Hãy kiểm tra lại trước khi thử lại.")
            << 2;
    }
    void alertTextsLineUpWithTheButtons() {
        QFETCH(QString, message);
        QFETCH(int, buttons);
        QWidget window;
        window.resize(700, 500);
        window.show();
        auto* box = new DSAlertBox(&window);
        // The box is also a child of the window on the stack. close() disposes of it when the test
        // succeeds, and the window's destructor does so when a failed check returns early.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setTexts(QStringLiteral("Thành công"), message);
        box->addStyledButton(QStringLiteral("OK"), QMessageBox::AcceptRole,
                             QStringLiteral("primary"));
        if (buttons > 1)
            box->addStyledButton(QStringLiteral("Hủy"), QMessageBox::RejectRole, QString());
        // open() returns at once, unlike exec(), which would block here until someone pressed a
        // button.
        box->open();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        // Finds a label by the object name QMessageBox gives it and returns its left edge in the
        // box's own coordinates, however deeply it is nested. A label that is missing or hidden
        // yields -1.
        const auto left = [box](const char* name) {
            auto* label = box->findChild<QLabel*>(QLatin1String(name));
            return label && label->isVisible() ? label->mapTo(box, QPoint(0, 0)).x() : -1;
        };
        int buttonsEnd = 0;
        // Takes the furthest right edge among the visible buttons, because their order depends on
        // the platform and the role of each. In a box 400 wide, a last button at x = 300 with a
        // width of 76 ends at 376 and leaves a margin of 24; both texts must then start at 24.
        for (QPushButton* button : box->findChildren<QPushButton*>())
            if (button->isVisible())
                buttonsEnd =
                    std::max(buttonsEnd, button->mapTo(box, QPoint(button->width(), 0)).x());
        const int rightMargin = box->width() - buttonsEnd;
        // Keeps the comparisons below meaningful: a margin above zero can never equal the -1 of a
        // label that was not found.
        QVERIFY(rightMargin > 0);
        QCOMPARE(left("qt_msgbox_label"), rightMargin);
        QCOMPARE(left("qt_msgbox_informativelabel"), rightMargin);
        box->close();
    }

    // Loading has to block the mouse and the keyboard alike, and must end without touching the
    // enabled state the caller chose. The spy counts clicks over the whole test, so the expected
    // totals go from 1, unchanged while loading, to 2 afterwards.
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
        // Still the one click from before loading: neither the mouse click nor the Space key added
        // to it.
        QCOMPARE(clicked.count(), 1);
        // The spinner turns in the symbol's place and the title stays.
        const QImage first = render(&button);
        // Each retry draws the button again while the event loop runs, so the check passes as soon
        // as one frame of the animation differs from the first.
        QTRY_VERIFY(render(&button) != first);
        // No language is chosen in this test, so the expected title comes from a lookup in the
        // current one and not from a fixed string.
        QCOMPARE(button.text(), AppLocalizer::localized("Lưu thay đổi"));

        button.setLoading(false);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 2);
        // The caller's own disabled state is kept apart from loading.
        button.setEnabled(false);
        // The button is already disabled by its caller. An implementation that used
        // setEnabled(false) and setEnabled(true) to mark loading would leave it enabled after this
        // pair of calls.
        button.setLoading(true);
        button.setLoading(false);
        QVERIFY(!button.isEnabled());
    }

    void actionButtonTitleFollowsTheLanguage() {
        setLanguagePreference(QStringLiteral("vi"));
        DSActionButton button(QStringLiteral("Active"), QStringLiteral("plus"),
                              DSActionButton::Style::secondary);
        // text() gives the translated words and not the key passed to the constructor, so its
        // value changes with the language and cannot serve to identify a button.
        QCOMPARE(button.text(), QStringLiteral("Hoạt động"));
        setLanguagePreference(QStringLiteral("en"));
        QCOMPARE(button.text(), QStringLiteral("Active"));
        QCOMPARE(button.accessibleName(), QStringLiteral("Active"));
    }

    void everySymbolHasAGlyph() {
        QVERIFY(DSIcon::loadFont());
        // QRawFont speaks for this one font only. A QFont may quietly borrow a missing character
        // from another family, which would hide a gap in the icon font.
        const QRawFont font = QRawFont::fromFont(DSIcon::font(14));
        QVERIFY(font.isValid());
        for (const QString& symbol : DSIcon::knownSymbols()) {
            const QString glyph = DSIcon::glyph(symbol);
            // The size is tested first so that at(0) is never reached on an empty string. It also
            // demands a single UTF-16 unit: a character above U+FFFF would take two and fail.
            QVERIFY2(glyph.size() == 1 && font.supportsCharacter(glyph.at(0)), qPrintable(symbol));
        }
        QVERIFY(DSIcon::glyph(QStringLiteral("no.such.symbol")).isEmpty());
    }

    // Every symbol at the sizes the screens use comes out as its glyph set as centred text in the
    // icon font: same box, same pixels, on a plain and on a high-density screen.
    void symbolsDrawAsTheirGlyphAsText_data() {
        QTest::addColumn<QList<qreal>>("sizes");
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("plain") << QList<qreal>{28, 20, 14, 13, 11, 9.5} << 1.0;
        QTest::newRow("high density") << QList<qreal>{14, 20, 11} << 2.0;
    }
    void symbolsDrawAsTheirGlyphAsText() {
        QFETCH(QList<qreal>, sizes);
        QFETCH(qreal, ratio);
        QVERIFY(DSIcon::loadFont());
        // The half pixel on the left and the odd width put the centre off the pixel grid, so both
        // ways of drawing must also round positions alike.
        const QRectF box(0.5, 1, 37, 36);
        for (const qreal size : sizes) {
            const QFont font = DSIcon::font(size);
            QCOMPARE(DSIcon::lineHeight(size), QFontMetricsF(font).height());
            for (const QString& symbol : DSIcon::knownSymbols()) {
                if (symbol == u"sidebar.leading")
                    continue; // drawn mirrored
                QImage drawn(QSize(40, 40) * ratio, QImage::Format_ARGB32_Premultiplied);
                // Set before painting, so that the box keeps its logical coordinates: at a ratio
                // of 2 the image has 80 by 80 pixels but is still drawn on as 40 by 40.
                drawn.setDevicePixelRatio(ratio);
                drawn.fill(Qt::transparent);
                // Copied while still transparent. QImage shares its data only until one copy is
                // written to, so painting the first image leaves this one blank.
                QImage asText = drawn;
                QPainter painter(&drawn);
                DSIcon::paint(&painter, box, symbol, size, Qt::black);
                painter.end();
                // begin() starts with fresh painter state, so nothing that DSIcon::paint set
                // carries over, and the font and pen have to be given again.
                painter.begin(&asText);
                painter.setFont(font);
                painter.setPen(Qt::black);
                painter.drawText(box, Qt::AlignCenter, DSIcon::glyph(symbol));
                painter.end();
                // Compares every pixel without tolerance, so even a different antialiasing of one
                // edge fails; the message names the symbol and size.
                QVERIFY2(drawn == asText,
                         qPrintable(QStringLiteral("%1 at %2").arg(symbol).arg(size)));
            }
        }
    }
};

QTEST_MAIN(TestDesignComponents)
#include "tst_DesignComponents.moc"

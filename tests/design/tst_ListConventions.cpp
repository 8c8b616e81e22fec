/*
 * Checks the rules shared by the lists, sheets and text helpers: strict number parsing, search
 * folding, dates, row handling and how dialogs close. A function ending in _data fills the rows
 * its namesake test runs on. The folding tests compare FoldBlock and the quick fold byte for byte
 * with SearchFold::fold, partly over random texts whose fixed seeds make a failure repeatable. The
 * list tests mostly drive a shown ResourceListView over NumberModel. init resets the design
 * preferences before each test, while the time zone set in initTestCase holds for the whole run.
 */
#include "CompactText.h"
#include "DSActionButton.h"
#include "DSAlertBox.h"
#include "DateDisplay.h"
#include "DesignTestSupport.h"
#include "DetailSheet.h"
#include "FoldBlock.h"
#include "ListCard.h"
#include "ListClock.h"
#include "ResourceListModel.h"
#include "ResourceListPanel.h"
#include "ResourceListView.h"
#include "SearchFold.h"
#include "SheetFlow.h"
#include "StrictInteger.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QDateTimeEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <ctime>
#include <limits>

namespace {

// Items 1…n, each a row of fixed height.
class NumberModel : public ResourceListModel {
public:
    explicit NumberModel(int count) { setCount(count); }
    // Shows the source indexes 0 to count - 1 in order; a count of 0 shows an empty list.
    void setCount(int count) {
        QList<int> rows;
        for (int i = 0; i < count; ++i)
            rows.append(i);
        setShownRows(rows, ListClock::nowMSecs());
    }
    // Takes source indexes, not ids, in the order they are to appear: {4, 0} shows item 5 above
    // item 1.
    void show(const QList<int>& rows) { setShownRows(rows, ListClock::nowMSecs()); }

protected:
    // One above the source index, so index 50 is item 51. Ids start at 1 and never meet the -1
    // that lastShownId gives for an empty list.
    qint64 itemId(int sourceIndex) const override { return sourceIndex + 1; }
    QVariant itemData(int sourceIndex, int role) const override {
        // The same height for each row puts row n at 40 * n pixels, which the scroll and
        // visibility checks below count on.
        if (role == Qt::SizeHintRole)
            return QSize(200, 40);
        if (role == Qt::DisplayRole)
            return QString::number(sourceIndex + 1);
        return {};
    }
};

// Counts the model indexes a view asks for: what it walks of the rows.
class CountingModel : public NumberModel {
public:
    using NumberModel::NumberModel;
    // The total also holds the test's own calls to index, so a limit on it needs some room.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override {
        ++asked;
        return NumberModel::index(row, column, parent);
    }
    // Changed inside index, which is const, hence mutable.
    mutable qint64 asked = 0;
};

// A QCoro task runs at once up to its first suspension, and this one has none, so it is finished
// by the time the caller gets it.
QCoro::Task<bool> finishes(bool through) {
    co_return through;
}

} // namespace

class TestListConventions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        useIsolatedSettings();
        // Set ahead of the date tests; tzset makes the C library read the changed variable.
        // dateIsTakenInTheLocalZone needs the seven hours this zone is ahead of UTC.
        qputenv("TZ", "Asia/Ho_Chi_Minh");
        tzset();
    }
    void init() { resetDesignPreferences(); }

    // Where parses is false, the value column is a filler and is not compared.
    void strictInteger_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("parses");
        QTest::addColumn<qint64>("value");
        const qint64 max = std::numeric_limits<qint64>::max();
        const qint64 min = std::numeric_limits<qint64>::min();
        QTest::newRow("plain") << "30" << true << qint64(30);
        QTest::newRow("blanks around") << " \t30\n " << true << qint64(30);
        QTest::newRow("plus") << "+7" << true << qint64(7);
        QTest::newRow("minus") << "-7" << true << qint64(-7);
        QTest::newRow("zero") << "0" << true << qint64(0);
        QTest::newRow("leading zeros") << "007" << true << qint64(7);
        // A 64-bit number reaches from -2^63 to 2^63 - 1, so the two limits differ in size by one.
        // A parser that read the digits into a qint64 first and negated them later would overflow
        // on the smallest.
        QTest::newRow("largest") << "9223372036854775807" << true << max;
        QTest::newRow("smallest") << "-9223372036854775808" << true << min;
        // One step outside has to fail, not wrap round: 2^63 forced into a qint64 would read as
        // the smallest value.
        QTest::newRow("one past largest") << "9223372036854775808" << false << qint64(0);
        QTest::newRow("one past smallest") << "-9223372036854775809" << false << qint64(0);
        QTest::newRow("far too large") << "99999999999999999999999" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("blanks only") << "   " << false << qint64(0);
        QTest::newRow("lone plus") << "+" << false << qint64(0);
        QTest::newRow("lone minus") << "-" << false << qint64(0);
        QTest::newRow("two signs") << "+-3" << false << qint64(0);
        QTest::newRow("inner blank") << "1 0" << false << qint64(0);
        QTest::newRow("blank after sign") << "- 3" << false << qint64(0);
        QTest::newRow("decimal point") << "1.5" << false << qint64(0);
        QTest::newRow("group separator") << "1,000" << false << qint64(0);
        QTest::newRow("unit") << "30 ngày" << false << qint64(0);
        QTest::newRow("letters") << "abc" << false << qint64(0);
        QTest::newRow("hex") << "0x10" << false << qint64(0);
        QTest::newRow("exponent") << "1e3" << false << qint64(0);
        // Unicode counts these as decimal digits too, so a check by QChar::isDigit would let them
        // in.
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("٣") << false << qint64(0);
        QTest::newRow("fullwidth digits") << QString::fromUtf8("３０") << false << qint64(0);
    }
    void strictInteger() {
        QFETCH(QString, text);
        QFETCH(bool, parses);
        QFETCH(qint64, value);
        const std::optional<qint64> parsed = StrictInteger::parse(text);
        QCOMPARE(parsed.has_value(), parses);
        // QCOMPARE leaves the test when it fails, so a true parses here means that parsed holds a
        // value to read.
        if (parses)
            QCOMPARE(*parsed, value);
    }

    void strictIntegerRange() {
        // Both ends belong to the range: 1 and 10 pass, while 0 and 11 give no value and are not
        // clamped to the nearest end.
        QCOMPARE(StrictInteger::parse(u"10", 1, 10), std::optional<qint64>(10));
        QCOMPARE(StrictInteger::parse(u"11", 1, 10), std::nullopt);
        QCOMPARE(StrictInteger::parse(u"0", 1, 10), std::nullopt);
        QCOMPARE(StrictInteger::parse(u" 1 ", 1, 10), std::optional<qint64>(1));
    }

    void searchFold_data() {
        QTest::addColumn<QString>("haystack");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<bool>("matches");
        // The ệ of Việt spelled as e, U+0323, U+0302 instead of the single U+1EC7. Both spellings
        // look the same on screen and have to match each other.
        const QString decomposedViet = QString::fromUtf8("Vie\u0323\u0302t"); // e + dot + hat
        QTest::newRow("case") << "Alpha Project"
                              << "alpha" << true;
        QTest::newRow("upper query") << "abc-123"
                                     << "ABC" << true;
        QTest::newRow("empty query") << "anything"
                                     << "" << true;
        QTest::newRow("decomposed query")
            << QString::fromUtf8("Gói Việt Nam") << decomposedViet << true;
        QTest::newRow("decomposed text") << decomposedViet << QString::fromUtf8("VIỆT") << true;
        QTest::newRow("accent counts") << QString::fromUtf8("Việt") << "Viet" << false;
        QTest::newRow("accent counts the other way")
            << "Viet" << QString::fromUtf8("Việt") << false;
        QTest::newRow("d with stroke")
            << QString::fromUtf8("Đà Nẵng") << QString::fromUtf8("đà") << true;
        // The query is not trimmed, so its last blank needs a blank in the text.
        QTest::newRow("trailing blank kept") << "Alpha"
                                             << "Alpha " << false;
        QTest::newRow("blank inside") << "Alpha Beta"
                                      << "a b" << true;
        QTest::newRow("Latin-1 letters")
            << QString::fromUtf8("Müller Ærø") << QString::fromUtf8("MÜLLER æ") << true;
        // Folding keeps one letter for one letter; widening ß to ss would make this pair match.
        QTest::newRow("sharp s stays one letter")
            << QString::fromUtf8("Straße") << QString::fromUtf8("STRASSE") << false;
        QTest::newRow("final sigma")
            << QString::fromUtf8("ΟΔΟΣ") << QString::fromUtf8("οδος") << true;
        QTest::newRow("Vietnamese tone and hat")
            << QString::fromUtf8("Máy chấm công") << QString::fromUtf8("CHẤM") << true;
        QTest::newRow("Vietnamese without the tone")
            << QString::fromUtf8("Máy chấm công") << QString::fromUtf8("châm") << false;
        QTest::newRow("beyond the BMP")
            << QString::fromUtf8("Nhóm 🚀 Alpha") << QString::fromUtf8("🚀 a") << true;
        // UTF-8 cannot hold a lone surrogate, and a conversion that writes a question mark for it
        // would make this match.
        QTest::newRow("a lone surrogate is no question mark")
            << (QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b")) << "a?b" << false;
        QTest::newRow("a lone surrogate matches itself")
            << (QStringLiteral("a") + QChar(0xDC00) + QStringLiteral("b"))
            << (QString(QChar(0xDC00)) + QStringLiteral("B")) << true;
        // The rocket is the pair D83D DE80 in UTF-16, so its first half alone is found when code
        // units are compared.
        QTest::newRow("half of a pair")
            << QString::fromUtf8("x🚀") << QString(QChar(0xD83D)) << true;
    }
    // The long lists' UTF-8 form matches exactly where the text does; a query with an unpaired
    // surrogate is the one the lists compare as text.
    void searchFold() {
        QFETCH(QString, haystack);
        QFETCH(QString, needle);
        QFETCH(bool, matches);
        const QString foldedNeedle = SearchFold::fold(needle);
        QCOMPARE(SearchFold::contains(SearchFold::fold(haystack), foldedNeedle), matches);
        // The leading line break checks that appendFolded adds behind what is there. It also puts
        // the text at offset 1, so a real match in it lies above 0; an empty needle may be found
        // at 0, which is why it is let through separately below.
        QByteArray bytes("\n");
        SearchFold::appendFolded(bytes, haystack);
        QCOMPARE(bytes.mid(1), SearchFold::foldToUtf8(haystack));
        if (!SearchFold::hasUnpairedSurrogate(foldedNeedle)) {
            QCOMPARE(SearchFold::contains(bytes, SearchFold::foldToUtf8(needle)), matches);
            QCOMPARE(SearchFold::indexOf(bytes, SearchFold::foldToUtf8(needle)) > 0 ||
                         foldedNeedle.isEmpty(),
                     matches);
        }
    }

    // The quick fold of the long lists' index writes exactly the bytes of the full fold.
    void quickFoldMatchesTheFullFold_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << QStringLiteral("pm-7k2q-xa9d");
        QTest::newRow("upper-case ASCII") << QStringLiteral("PM-7K2Q-XA9D Vesk PRO");
        QTest::newRow("Vietnamese with diacritics") << QString::fromUtf8("MÁY CHẤM CÔNG Đồng Nai");
        QTest::newRow("mixed") << QString::fromUtf8("MacBook Pro của An 123");
        QTest::newRow("long ASCII, then Vietnamese")
            << QString::fromUtf8("PELMAR-CLOUD-OFFICE Việt");
        QTest::newRow("empty") << QString();
        QTest::newRow("sharp s") << QString::fromUtf8("Straße ẞ");
        QTest::newRow("dotted capital I") << QString::fromUtf8("İstanbul");
        QTest::newRow("decomposed Vietnamese") << QString::fromUtf8("Vie\u0323\u0302t");
        QTest::newRow("letter then combining mark")
            << (QString::fromUtf8("Bả") + QChar(0x0301) + QStringLiteral("o"));
        QTest::newRow("Greek") << QString::fromUtf8("ΟΔΟΣ");
        QTest::newRow("beyond the BMP") << QString::fromUtf8("Nhóm 🚀 Alpha");
        QTest::newRow("lone surrogate") << (QStringLiteral("a") + QChar(0xD800));
    }
    void quickFoldMatchesTheFullFold() {
        QFETCH(QString, text);
        const QByteArray full = SearchFold::fold(text).toUtf8();
        QByteArray appended("x");
        SearchFold::appendFolded(appended, text);
        // For a lone surrogate toUtf8 is no usable reference, so that row goes on to compare
        // FoldBlock with appendFolded alone.
        if (!SearchFold::hasUnpairedSurrogate(text))
            QCOMPARE(appended.mid(1), full);
        FoldBlock block(1);
        block.append('\n');
        block.append(text);
        block.append('\n');
        // FoldBlock has to give the same bytes as appendFolded, with the separators before and
        // after them untouched.
        QCOMPARE(block.take(), QByteArray("\n") + appended.mid(1) + '\n');
    }
    // Every letter the quick fold knows, alone and next to every other one (letters that
    // combined would show here), folds to the full fold's bytes.
    void quickFoldOfEveryLetterPair() {
        QList<QChar> letters;
        // Runs from A to U+1EFF and leaves out U+007B to U+00BF and U+0250 to U+1DFF. What remains
        // is A to z, U+00C0 to U+024F and U+1E00 to U+1EFF.
        for (char16_t c = 0x41; c < 0x1F00; ++c) {
            if ((c > 0x7A && c < 0xC0) || (c >= 0x250 && c < 0x1E00))
                continue;
            char bytes[6];
            const QChar letter(c);
            // A null return means the quick fold does not take this text; such letters stay out of
            // the pairs.
            if (SearchFold::writeQuickFold(QStringView(&letter, 1), bytes))
                letters.append(letter);
        }
        // Without this, a quick fold that refused each letter would leave no pairs, and the loops
        // below would pass without a check. Over 500 letters give more than 250,000 pairs.
        QVERIFY(letters.size() > 500);
        QVERIFY(letters.contains(QChar(0x1EC7))); // ệ
        // One buffer serves all the pairs. writeQuickFold gets a bare pointer with no length, so
        // the room has to be there beforehand; a BMP character takes at most three bytes in UTF-8,
        // so two take six.
        QByteArray bytes(8, '\0');
        for (const QChar first : std::as_const(letters)) {
            for (const QChar second : std::as_const(letters)) {
                const QChar pair[] = {first, second};
                const char* end = SearchFold::writeQuickFold(QStringView(pair, 2), bytes.data());
                QVERIFY(end);
                // end points just behind the last byte written, so its distance from the start is
                // the length. Bytes left over from a longer pair lie past it and are cut off.
                const QByteArray quick(bytes.constData(), end - bytes.constData());
                // Compared by hand so that the message can name the pair: ệ followed by A is
                // reported as U+1ec7 U+0041.
                if (quick != SearchFold::fold(QString(pair, 2)).toUtf8())
                    QFAIL(qPrintable(QStringLiteral("U+%1 U+%2")
                                         .arg(first.unicode(), 4, 16, QLatin1Char('0'))
                                         .arg(second.unicode(), 4, 16, QLatin1Char('0'))));
            }
        }
    }

    // Texts of every length up to 40 from ASCII of both cases, Vietnamese letters and letters
    // that need the full fold, at every place: the quick fold's bytes are the full fold's.
    void quickFoldOfMixedTextsOfEveryLength() {
        // The first eight characters, A Z a z 0 9 - and the blank, are the ones an ASCII round
        // draws from; the other rounds draw from the whole string.
        const QString letters = QString::fromUtf8("AZaz09- .ĐệƯưßẞİ") + QChar(0x0301);
        QRandomGenerator random(5);
        for (int round = 0; round < 3000; ++round) {
            QString text;
            // bounded leaves out its upper limit, so the lengths are 0 to 40.
            const int length = random.bounded(41);
            const bool asciiOnly = round % 2 == 0;
            for (int i = 0; i < length; ++i)
                text += letters.at(random.bounded(asciiOnly ? 8 : int(letters.size())));
            QByteArray bytes;
            SearchFold::appendFolded(bytes, text);
            QCOMPARE(bytes, SearchFold::fold(text).toUtf8());
        }
    }

    // Compact texts of every length, inline and not, one after another in one block: each is
    // lower-cased exactly, and nothing of its inline room shows past its end.
    void foldBlockTakesCompactTextsOfEveryLength() {
        // @ and [ stand right beside A to Z, ` and { right beside a to z. Lower-casing an ASCII
        // letter adds 0x20, so a range one too wide would turn @ (0x40) into ` (0x60) or [ (0x5B)
        // into { (0x7B).
        const QString letters = QStringLiteral("AZaz09-{}@[`");
        QRandomGenerator random(3);
        FoldBlock block(1);
        QByteArray expected;
        for (int round = 0; round < 400; ++round) {
            QString text;
            // Reaches capacity + 2, so some texts are too long for the inline room.
            const int length = random.bounded(UuidText::capacity + 3);
            for (int i = 0; i < length; ++i)
                text += letters.at(random.bounded(int(letters.size())));
            if (round % 7 == 0 && !text.isEmpty())
                text[0] = QChar(0x0110); // Đ: kept as a QString
            const UuidText uuid(text);
            // Runs through the lengths 0 to capacity, one more each round, or fewer where text
            // itself is shorter.
            const KeyCodeText code(text.left(round % (KeyCodeText::capacity + 1)));
            block.append(uuid);
            block.append('\n');
            block.append(code);
            block.append('\x01');
            // Taken from toString and not from text, so the comparison is about folding what the
            // compact value holds. The separators fix where each text has to end.
            expected += SearchFold::foldToUtf8(uuid.toString()) + '\n' +
                        SearchFold::foldToUtf8(code.toString()) + '\x01';
        }
        QCOMPARE(block.take(), expected);
    }

    // The search of folded bytes finds what a plain search finds, for every short needle.
    void indexOfFindsWhatAPlainSearchFinds() {
        QRandomGenerator random(11);
        for (int round = 0; round < 4000; ++round) {
            // Three letters and short needles make near misses and repeats frequent: in aabaab the
            // needle aab is found at 0 and, searched from 1, at 3.
            QByteArray haystack(random.bounded(70), '\0');
            for (char& c : haystack)
                c = char('a' + random.bounded(3));
            QByteArray needle(1 + random.bounded(5), '\0');
            for (char& c : needle)
                c = char('a' + random.bounded(3));
            // Reaches size + 1: for a haystack of 5 that is 6, beyond the end, where the answer
            // has to be -1.
            const qsizetype from = random.bounded(qsizetype(haystack.size()) + 2);
            const qsizetype expected =
                from > haystack.size() ? -1 : QByteArrayView(haystack).indexOf(needle, from);
            QCOMPARE(SearchFold::indexOf(haystack, needle, from), expected);
        }
    }

    void dateFormatHasNoWeekdayAndAShortMonth_data() {
        QTest::addColumn<QString>("locale");
        for (const char* name : {"en_US", "vi_VN", "de_DE", "fr_FR", "ja_JP", "es_ES", "C"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void dateFormatHasNoWeekdayAndAShortMonth() {
        QFETCH(QString, locale);
        const QString format = DateDisplay::abbreviatedFormat(QLocale(locale));
        // Looking for ddd also catches dddd, the two weekday forms of a Qt date format; d and dd
        // are the day's number and pass. MMMM is the full month name, MMM the short one.
        QVERIFY2(!format.contains(QLatin1String("ddd")), qPrintable(format));
        QVERIFY2(!format.contains(QLatin1String("MMMM")), qPrintable(format));
        QVERIFY2(format.contains(QLatin1Char('d')) && format.contains(QLatin1Char('y')),
                 qPrintable(format));
    }

    // The expiry editors show the same date as the lists, then hours and minutes.
    void dateTimeFormatExtendsTheListDate_data() { dateFormatHasNoWeekdayAndAShortMonth_data(); }
    // Runs on the same locales as the test above, since its data function calls that one's.
    void dateTimeFormatExtendsTheListDate() {
        QFETCH(QString, locale);
        const QString format = DateDisplay::dateTimeFormat(QLocale(locale));
        // The list's format has to stand unchanged at the front, with one blank before the time,
        // so a change to the one must carry over to the other.
        QVERIFY2(format.startsWith(DateDisplay::abbreviatedFormat(QLocale(locale)) + u' '),
                 qPrintable(format));
        QVERIFY2(format.contains(QLatin1String("mm")), qPrintable(format));
        QVERIFY2(format.contains(QLatin1Char('h')) || format.contains(QLatin1Char('H')),
                 qPrintable(format));
        QVERIFY2(!format.contains(QLatin1Char('s')), qPrintable(format));
        QDateTimeEdit editor;
        DateDisplay::setDateTimeFormat(&editor);
        QCOMPARE(editor.displayFormat(), DateDisplay::dateTimeFormat(QLocale::system()));
        // The locale has to be set along with the format, because it supplies the month names the
        // editor shows and reads.
        QCOMPARE(editor.locale(), QLocale::system());
    }

    void dateIsTakenInTheLocalZone() {
        // 20:00 UTC on the 1st is already the 2nd in Hồ Chí Minh City (UTC+7).
        const QDateTime instant(QDate(2026, 1, 1), QTime(20, 0), QTimeZone::utc());
        // The locale is passed in, so the expected text does not hang on the machine's settings;
        // only the zone comes from the environment.
        QCOMPARE(
            DateDisplay::abbreviated(instant, QLocale(QLocale::English, QLocale::UnitedStates)),
            QStringLiteral("Jan 2, 2026"));
        // A date that is not set gives an empty text, not a placeholder.
        QVERIFY(DateDisplay::abbreviated(QDateTime()).isEmpty());
    }

    void rowOpensOncePerClickOrKey() {
        NumberModel model(5);
        // Checks the model's own consistency, on changes too, and reports a breach as a failure of
        // this test.
        QAbstractItemModelTester modelTester(
            &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        ResourceListView view;
        view.setModel(&model);
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy opened(&view, &ResourceListView::rowActivated);
        const QRect second = view.visualRect(model.index(1));
        // Item views take mouse events on their viewport, and visualRect answers in the viewport's
        // coordinates.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.last().first().toModelIndex().row(), 1);
        // Making a row current must not open it: the count goes from 1 to 4 by the three keys
        // alone.
        view.setCurrentIndex(model.index(3));
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
            QTest::keyClick(&view, key);
        QCOMPARE(opened.count(), 4);
        QCOMPARE(opened.last().first().toModelIndex().row(), 3);
        QVERIFY(!view.dragEnabled());
        QVERIFY(!(model.flags(model.index(0)) & Qt::ItemIsDragEnabled));
    }

    // Assistive tools see the rows as list items named by the model, whose first action (what a
    // screen reader's activate command runs) opens the row as a click does, and whose focus
    // action only makes it current; after a reset they read the rows shown now, whether or not
    // a tool was listening when the rows changed.
    void rowsAreHeardAndOpenedAsListItems_data() {
        QTest::addColumn<bool>("listening");
        QTest::newRow("no tool listening") << false;
        QTest::newRow("a tool listening") << true;
    }
    void rowsAreHeardAndOpenedAsListItems() {
        QFETCH(bool, listening);
        const bool wasActive = QAccessible::isActive();
        // This switch holds for the whole process, so the guard below puts it back even when a
        // failed check leaves the test early.
        QAccessible::setActive(listening);
        const auto restore = qScopeGuard([wasActive] { QAccessible::setActive(wasActive); });
        NumberModel model(200);
        ResourceListView view;
        view.setModel(&model);
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy opened(&view, &ResourceListView::rowActivated);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->childCount(), 200);
        QAccessibleInterface* row = list->child(3);
        QVERIFY(row);
        QCOMPARE(row->role(), QAccessible::ListItem);
        QCOMPARE(row->text(QAccessible::Name), QStringLiteral("4"));
        QCOMPARE(list->indexOfChild(row), 3);
        QVERIFY(row->state().focusable && !row->state().invisible);
        // At 40 pixels a row, row 150 starts 6,000 pixels down in a view 200 high: out of sight,
        // yet still there as a child.
        QVERIFY(list->child(150)->state().invisible);

        QAccessibleActionInterface* actions = row->actionInterface();
        QVERIFY(actions);
        QCOMPARE(actions->actionNames().value(0), QAccessibleActionInterface::pressAction());
        // The action has to end as a click does: rowActivated is emitted once and the row becomes
        // current.
        actions->doAction(actions->actionNames().first());
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.last().first().toModelIndex().row(), 3);
        QCOMPARE(view.currentIndex().row(), 3);

        list->child(1)->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
        QCOMPARE(view.currentIndex().row(), 1);
        QVERIFY(view.selectionModel()->isSelected(model.index(1)));
        // Still the one opening from the press action: the focus action moved the current row
        // without adding to it.
        QCOMPARE(opened.count(), 1);

        // list was fetched before this reset and has to answer for the new rows; a child past the
        // new end is null.
        model.show({4, 0});
        QCOMPARE(list->childCount(), 2);
        QCOMPARE(list->child(0)->text(QAccessible::Name), QStringLiteral("5"));
        QCOMPARE(list->child(1)->text(QAccessible::Name), QStringLiteral("1"));
        QVERIFY(!list->child(2));
    }

    // Showing, resetting, scrolling and painting a list of 300,000 rows asks for the rows in
    // view, not for every row: where a row lies follows from its number.
    void aLongListWalksOnlyTheRowsInView() {
        CountingModel model(300'000);
        ResourceListView view;
        view.setModel(&model);
        view.resize(300, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Item views put off their layout until events run, and repaint paints at once, so after
        // settle the work a change causes is in the counter.
        const auto settle = [&] {
            QCoreApplication::processEvents();
            view.viewport()->repaint();
        };
        settle();
        // The bar counts pixels: 300,000 rows of 40 make 12,000,000, less the part in view.
        QCOMPARE(view.verticalScrollBar()->maximum(), 300'000 * 40 - view.viewport()->height());
        // Counting starts here, with the list already shown, and covers the reset, both jumps and
        // their painting.
        model.asked = 0;
        QList<int> rows;
        for (int i = 0; i < 299'000; ++i)
            rows.append(i);
        model.show(rows);
        settle();
        view.scrollTo(model.index(150'000), QAbstractItemView::PositionAtTop);
        settle();
        // Row 150,000 touches the top edge, so the next one begins 40 pixels down.
        QCOMPARE(view.indexAt(QPoint(1, 1)).row(), 150'000);
        QCOMPARE(view.visualRect(model.index(150'001)).top(), 40);
        QTest::keyClick(&view, Qt::Key_End);
        settle();
        QCOMPARE(view.currentIndex().row(), 298'999);
        // The bottom of a QRect is its last pixel, top + height - 1, so the last row ends exactly
        // at the view's lower edge.
        QCOMPARE(view.visualRect(view.currentIndex()).bottom(), view.viewport()->height() - 1);
        // A single pass over the rows would cost about 299,000 calls; the limit leaves room for
        // the few screens painted in between and for the test's own calls.
        QVERIFY2(model.asked < 2000, QByteArray::number(model.asked).constData());
    }

    void topRowSurvivesAReset() {
        NumberModel model(200);
        QAbstractItemModelTester modelTester(
            &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        ResourceListView view;
        view.setModel(&model);
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.scrollTo(model.index(50), QAbstractItemView::PositionAtTop);
        QCOMPARE(view.indexAt(QPoint(1, 1)).data(ResourceListModel::IdRole).toLongLong(), 51);
        // Rows before it disappear: item 51 stays on top.
        QList<int> rows;
        for (int i = 20; i < 200; ++i)
            rows.append(i);
        // The view has to hold on to the item, not to the scroll offset. Item 51 moves from row 50
        // to row 30; an unchanged offset of 2,000 pixels would put row 50 on top, which is now
        // item 71.
        model.show(rows);
        QCOMPARE(view.indexAt(QPoint(1, 1)).data(ResourceListModel::IdRole).toLongLong(), 51);
        // The top item is gone: back to the top.
        model.show({0, 1, 2});
        QCOMPARE(view.verticalScrollBar()->value(), 0);
    }

    void rowLookupAndLastRow() {
        NumberModel model(4);
        QAbstractItemModelTester modelTester(
            &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Takes an id and gives the row it is shown in, counted from 0; an id that is not shown
        // gives -1.
        QCOMPARE(model.rowOfId(3), 2);
        QCOMPARE(model.rowOfId(9), -1);
        QCOMPARE(model.lastShownId(), 4);
        // Last means lowest in the shown order, not the highest id: items 3 and 1 are shown, so
        // the answer is 1.
        model.show({2, 0});
        QCOMPARE(model.lastShownId(), 1);
        QCOMPARE(model.rowCount(), 2);
        model.show({});
        QCOMPARE(model.lastShownId(), -1);
    }

    // The panel starts on its list, and showList has to undo showEmpty.
    void panelSwitchesBetweenCardAndEmptyState() {
        ResourceListPanel panel("Package", "Access", "shippingbox");
        QVERIFY(!panel.showsEmpty());
        panel.showEmpty("No matching packages", "Try another search.");
        QVERIFY(panel.showsEmpty());
        QCOMPARE(panel.emptyTitle(), QStringLiteral("No matching packages"));
        panel.showList();
        QVERIFY(!panel.showsEmpty());
    }

    void deleteConfirmationNeverDeletesByEnterOrEscape_data() {
        QTest::addColumn<int>("key"); // 0: click "Xóa"
        QTest::addColumn<bool>("deletes");
        QTest::newRow("Enter") << int(Qt::Key_Return) << false;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
        QTest::newRow("Xóa") << 0 << true;
        // Enter while "Xóa" has the keyboard focus still answers with "Hủy".
        QTest::newRow("Enter on Xóa") << -1 << false;
    }
    void deleteConfirmationNeverDeletesByEnterOrEscape() {
        QFETCH(int, key);
        QFETCH(bool, deletes);
        // The texts compared below are Vietnamese. init runs before each data row as well and
        // resets the preferences, so the language has to be chosen here, after it.
        setLanguagePreference("vi");
        QWidget window;
        window.resize(500, 500);
        window.show();
        auto* sheet =
            new DetailSheet("Key Detail", DSText::Lookup::localized, QSize(380, 500), &window);
        sheet->open();
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        int deleted = 0;
        // The callback stands for the deletion, so its count tells whether a way of closing the
        // box would have deleted.
        QMessageBox* box = sheet->confirmDelete("Xóa key này?", [&] { ++deleted; });
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QCOMPARE(box->parentWidget(), sheet);
        QCOMPARE(box->text(), QStringLiteral("Xóa key này?"));
        QCOMPARE(box->informativeText(), QStringLiteral("Hành động này không thể hoàn tác."));
        QCOMPARE(box->defaultButton()->text(), QStringLiteral("Hủy"));
        // Hủy answers both keys, Enter as the default button and Escape as the escape button.
        QCOMPARE(box->escapeButton(), box->defaultButton());
        // The design system's look: no stock icon, the title in the body, "Xóa" drawn as a
        // destructive action.
        QVERIFY(qobject_cast<DSAlertBox*>(box));
        QCOMPARE(box->icon(), QMessageBox::NoIcon);
        QVERIFY(box->iconPixmap().isNull());
        auto* remove = box->findChild<QPushButton*>("confirmDelete");
        QCOMPARE(remove->property("dsRole").toString(), QStringLiteral("destructive"));
        // The box may be deleted once it closes. The QPointer then turns null, and the wait below
        // takes a gone box as well as a hidden one.
        QPointer<QMessageBox> alive(box);
        // -1 and 0 are markers of this table, not keys: -1 puts the focus on Xóa and presses Enter
        // there, 0 clicks it.
        if (key == -1) {
            remove->setFocus(Qt::TabFocusReason);
            // The focus may arrive only after events have run; a key sent sooner would not test
            // the focused button.
            QTRY_VERIFY(remove->hasFocus());
            QTest::keyClick(remove, Qt::Key_Return);
        } else if (key)
            QTest::keyClick(box, Qt::Key(key));
        else
            QTest::mouseClick(box->findChild<QPushButton*>("confirmDelete"), Qt::LeftButton);
        QTRY_VERIFY(!alive || !alive->isVisible());
        QCOMPARE(deleted, deletes ? 1 : 0);
        // Answering closes the box alone; the sheet under it stays open, after a deletion too.
        QVERIFY(sheet->isVisible());
    }

    // A sheet opens tall enough to show its last action without scrolling, within the screen.
    void sheetOpensTallEnoughForItsActions_data() {
        QTest::addColumn<int>("buttons");
        QTest::newRow("a few") << 3;
        QTest::newRow("taller than its minimum") << 9;
        QTest::newRow("taller than the screen") << 60;
    }
    void sheetOpensTallEnoughForItsActions() {
        QFETCH(int, buttons);
        QWidget window;
        window.resize(600, 400);
        window.show();
        auto* sheet = new DetailSheet("Sheet", DSText::Lookup::verbatim, QSize(360, 480), &window);
        DSActionButton* last = nullptr;
        for (int i = 0; i < buttons; ++i) {
            last = new DSActionButton(QStringLiteral("Action %1").arg(i), "checkmark");
            sheet->addSection(last);
        }
        sheet->open();
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        const int screenHeight = sheet->screen()->availableGeometry().height();
        QVERIFY(sheet->height() >= 480);
        // The height passed in wins over the screen's limit: where less than 480 remains after the
        // margin, 480 is still allowed.
        QVERIFY(sheet->height() <= std::max(480, screenHeight - DetailSheet::screenMargin));
        auto* scroll = sheet->findChild<QScrollArea*>();
        // The button's place as seen through the scroll area, in the viewport's coordinates, so
        // contains tells whether it is wholly in view.
        const QRect lastInViewport(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size());
        // Below the limit the sheet got the height it wanted, so nothing may scroll. At the limit
        // its height was capped, and the rest has to be reachable by scrolling.
        const bool fits = sheet->height() < screenHeight - DetailSheet::screenMargin;
        if (fits) {
            // Everything is in view: the last action too, and nothing scrolls.
            QVERIFY(scroll->viewport()->rect().contains(lastInViewport));
            QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
        } else {
            QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
        }
        sheet->close();
    }

    void busyFlagFollowsTheActionWhateverItsOutcome() {
        QWidget window;
        auto* sheet = new DetailSheet("Sheet", DSText::Lookup::verbatim, QSize(300, 300), &window);
        auto* save = new DSActionButton("Lưu thay đổi", "checkmark");
        auto* remove = new DSActionButton("Xóa", "trash", DSActionButton::Style::destructive);
        sheet->addSection(save);
        sheet->addSection(remove);
        // Names the one button that shows the action's progress; remove belongs to the same sheet
        // and must not.
        sheet->showsBusyOn(save);
        bool release = false;
        // Sleeps in steps of 5 ms until release turns true, which lets the test look at the sheet
        // in the middle of the action. It reads a local variable of the test, so it has to end
        // before the test returns.
        sheet->runBusy([&release]() -> QCoro::Task<> {
            while (!release)
                co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        });
        // No events have been run by the test since runBusy, so the flag has to be up by the time
        // that call returns.
        QVERIFY(sheet->isSaving());
        QVERIFY(save->isLoading());
        QVERIFY(!remove->isLoading());
        release = true;
        QTRY_VERIFY(!sheet->isSaving());
        QVERIFY(!save->isLoading());
    }

    // Only the sheet whose action finished closes, never another item's sheet opened since.
    void successClosesOnlyTheSheetThatAsked() {
        QWidget window;
        window.show();
        auto* first = new DetailSheet("A", DSText::Lookup::verbatim, QSize(200, 200), &window);
        first->open();
        // A closed sheet may be deleted, and the QPointer turns null when it is; closeOnSuccess is
        // called with it after the close.
        QPointer<QDialog> firstPtr(first);
        first->close();
        auto* second = new DetailSheet("B", DSText::Lookup::verbatim, QSize(200, 200), &window);
        second->open();
        // The result tells whether the action succeeded, not whether a sheet was closed: first is
        // closed already, and the answer is still true.
        QVERIFY(QCoro::waitFor(SheetFlow::closeOnSuccess(firstPtr, [] { return finishes(true); })));
        QVERIFY(second->isVisible());
        // A failed action gives false and leaves its own sheet open.
        QVERIFY(!QCoro::waitFor(SheetFlow::closeOnSuccess(second, [] { return finishes(false); })));
        QVERIFY(second->isVisible());
        // The same sheet now closes, which shows that it was the failure that kept it open before.
        QVERIFY(QCoro::waitFor(SheetFlow::closeOnSuccess(second, [] { return finishes(true); })));
        QVERIFY(!second->isVisible());
    }
};

// Sets up the QApplication that the widgets, the clicks and the accessibility checks above need,
// then runs the test class.
QTEST_MAIN(TestListConventions)
#include "tst_ListConventions.moc"

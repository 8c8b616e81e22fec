/*
 * Checks the quota bar in two ways. A table feeds `UserQuotaBar::look`, which turns use and limit
 * into text, colour, fill and a limited flag without a widget. The other tests drive live bars
 * through `setValues` and ask right after each call whether the fill is sliding or has jumped.
 */
#include "DS.h"
#include "ScreenTestSupport.h"
#include "TestMain.h"
#include "UserQuotaBar.h"

#include <QTest>

class TestUserQuotaBar : public QObject {
    Q_OBJECT

    static QString colorName(const AdaptiveColor& color) {
        // Names let the table hold colours as text and make a failed comparison readable. No row
        // expects "other", so an unlisted colour fails.
        if (color == DS::danger())
            return "danger";
        if (color == DS::warning())
            return "warning";
        if (color == DS::accentAlt())
            return "accentAlt";
        return "other";
    }

private Q_SLOTS:
    void look_data() {
        QTest::addColumn<qint64>("used");
        QTest::addColumn<qint64>("max"); // -100: no limit
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("color");
        QTest::addColumn<qreal>("fraction");
        QTest::addColumn<bool>("limited");
        QTest::newRow("seven tenths") << 7LL << 10LL << "7/10"
                                      << "accentAlt" << 0.7 << true;
        // The warning colour starts at 0.8 itself, not above it.
        QTest::newRow("exactly 0.8") << 8LL << 10LL << "8/10"
                                     << "warning" << 0.8 << true;
        QTest::newRow("nine tenths") << 9LL << 10LL << "9/10"
                                     << "warning" << 0.9 << true;
        QTest::newRow("at the limit") << 10LL << 10LL << "10/10"
                                      << "danger" << 1.0 << true;
        // The text keeps the real numbers while the fill stops at full: 12/10 would be 1.2 but 1.0
        // is expected.
        QTest::newRow("over the limit") << 12LL << 10LL << "12/10"
                                        << "danger" << 1.0 << true;
        QTest::newRow("nothing used") << 0LL << 5LL << "0/5"
                                      << "accentAlt" << 0.0 << true;
        // A limit of zero is still a limit. Its fraction is 0.0, as there is nothing to divide by,
        // and with no use it is not in danger.
        QTest::newRow("0 of 0") << 0LL << 0LL << "0/0"
                                << "accentAlt" << 0.0 << true;
        // Use above a zero limit is in danger although the fill stays empty, so the colour cannot
        // be derived from the fraction alone.
        QTest::newRow("3 of 0") << 3LL << 0LL << "3/0"
                                << "danger" << 0.0 << true;
        // Negative use keeps its sign in the text, but the fill does not go below empty.
        QTest::newRow("negative use") << -3LL << 10LL << "-3/10"
                                      << "accentAlt" << 0.0 << true;
        // Without a limit the bar is full yet keeps the normal colour; only `limited` being false
        // tells it from a bar at its limit.
        QTest::newRow("unlimited") << 5LL << -100LL << "5/∞"
                                   << "accentAlt" << 1.0 << false;
        QTest::newRow("unlimited, negative use") << -2LL << -100LL << "-2/∞"
                                                 << "accentAlt" << 1.0 << false;
    }
    void look() {
        QFETCH(qint64, used);
        QFETCH(qint64, max);
        QFETCH(QString, text);
        QFETCH(QString, color);
        QFETCH(qreal, fraction);
        QFETCH(bool, limited);
        // Only -100 becomes an empty optional; 0 passes through as a real limit.
        const std::optional<qint64> limit = max == -100 ? std::nullopt : std::optional(max);
        const UserQuotaBar::Look look = UserQuotaBar::look(used, limit);
        QCOMPARE(look.countText, text);
        QCOMPARE(colorName(look.color), color);
        // QCOMPARE compares floating-point values with a small relative tolerance, but an expected
        // 0.0 has to be exactly zero.
        QCOMPARE(look.fraction, fraction);
        QCOMPARE(look.limited, limited);
    }

    // The fill slides only when its fraction changes after the bar was shown.
    void slidesOnlyOnChange() {
        UserQuotaBar bar(QStringLiteral("Keys"), 7, 10);
        bar.resize(200, bar.sizeHint().height());
        bar.show();
        // Whether the fill slides depends on the bar being shown, so the changes wait until the
        // window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QVERIFY(!bar.isAnimating());
        QCOMPARE(bar.shownFraction(), 0.7);

        bar.setValues(7, 10);
        QVERIFY(!bar.isAnimating());
        bar.setValues(14, 20); // the same fraction
        QVERIFY(!bar.isAnimating());

        // From 0.7 to 0.9 with a limit on both sides, so this one slides. The check follows at
        // once, before the event loop can finish the animation.
        bar.setValues(9, 10);
        QVERIFY(bar.isAnimating());
        QTRY_VERIFY_WITH_TIMEOUT(!bar.isAnimating(), 2000);
        QCOMPARE(bar.shownFraction(), 0.9);

        // Unlimited and back: no slide either way.
        bar.setValues(9, std::nullopt);
        // The fraction does change here, from 0.9 to 1.0 and then to 0.1, but gaining or losing
        // the limit makes the fill jump.
        QVERIFY(!bar.isAnimating());
        QCOMPARE(bar.shownFraction(), 1.0);
        bar.setValues(1, 10);
        QVERIFY(!bar.isAnimating());
        QCOMPARE(bar.shownFraction(), 0.1);
    }

    // The bar is never shown, so going from 0.1 to 0.5 takes effect at once.
    void hiddenBarJumps() {
        UserQuotaBar bar(QStringLiteral("Keys"), 1, 10);
        bar.setValues(5, 10);
        QVERIFY(!bar.isAnimating());
        QCOMPARE(bar.shownFraction(), 0.5);
    }
};

PELMAR_TEST_MAIN(TestUserQuotaBar)
#include "tst_UserQuotaBar.moc"

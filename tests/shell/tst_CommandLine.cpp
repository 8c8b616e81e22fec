/*
 * Starts the built console as a separate process for each test row and checks what a caller gets
 * back: exit code, standard output and standard error. Rows hand their arguments and an
 * environment to run(), which points the home, configuration, data, cache and bus paths into one
 * temporary directory shared by the whole class. withoutDisplay() supplies the second environment,
 * so help, version and refusals are checked with and without a window system. The last test lets
 * the console paint on Qt's offscreen platform. initTestCase() runs first and stops the class when
 * the directory or the version is missing.
 */
#include "ProjectVersion.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The console as a program: what its command line answers, and with which exit code.
class TestCommandLine : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

    struct Run {
        // Stays -1 when the console timed out, did not start or crashed, so a comparison with 0 or
        // 1 fails in those cases.
        int exitCode = -1;
        QString out;
        QString err;
    };

    // Runs the built console with a home of its own, no keyring and no session bus.
    Run run(const QStringList& arguments, const QProcessEnvironment& base) {
        // Works on a copy: insert() replaces a variable of the same name, so these paths win over
        // whatever the base holds.
        QProcessEnvironment environment = base;
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath("config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath("data"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath("cache"));
        // Nothing creates a socket at this path, so a connection attempt fails instead of reaching
        // the bus of the user who runs the tests.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") + m_home.filePath("no-bus"));
        QProcess console;
        console.setProcessEnvironment(environment);
        console.start(QStringLiteral(PELMAR_CONSOLE_PROGRAM), arguments);
        Run result;
        // Also false when the program could not be started; the caller then gets -1 and two empty
        // texts.
        if (!console.waitForFinished(60000)) {
            console.kill();
            console.waitForFinished();
            return result;
        }
        // QProcess gives a meaningful exit code only after a normal exit, so a crash leaves the
        // -1.
        if (console.exitStatus() == QProcess::NormalExit)
            result.exitCode = console.exitCode();
        result.out = QString::fromUtf8(console.readAllStandardOutput());
        result.err = QString::fromUtf8(console.readAllStandardError());
        return result;
    }

    // An environment with no display at all: neither X11, Wayland nor a platform named.
    static QProcessEnvironment withoutDisplay() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
        return environment;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        QVERIFY2(!projectVersion().isEmpty(), "no project(VERSION) in CMakeLists.txt");
    }

    void answersHelpAndVersion_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("display");
        QTest::addColumn<QString>("expected");
        // The whole output, final line break included: one extra line on standard output fails the
        // row.
        const QString version = QStringLiteral("pelmar-console %1\n").arg(projectVersion());
        QTest::newRow("--version") << QStringList{"--version"} << true << version;
        QTest::newRow("-v") << QStringList{"-v"} << true << version;
        QTest::newRow("--version, no display") << QStringList{"--version"} << false << version;
        // An empty expectation marks the help rows, for which the test checks the usage line and
        // two option names instead of the full text.
        QTest::newRow("--help") << QStringList{"--help"} << true << QString();
        QTest::newRow("-h") << QStringList{"-h"} << true << QString();
        QTest::newRow("--help, no display") << QStringList{"--help"} << false << QString();
    }
    void answersHelpAndVersion() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, display);
        QFETCH(QString, expected);
        const Run result =
            run(arguments, display ? QProcessEnvironment::systemEnvironment() : withoutDisplay());
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QCOMPARE(result.err, QString());
        if (!expected.isEmpty()) {
            QCOMPARE(result.out, expected);
        } else {
            QVERIFY2(result.out.startsWith(QStringLiteral("Usage: pelmar-console [options]")),
                     qPrintable(result.out));
            for (const char* option : {"--help", "--version"})
                QVERIFY2(result.out.contains(QLatin1String(option)), option);
        }
    }

    void refusesWhatItDoesNotKnow_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("display");
        QTest::addColumn<QString>("message");
        for (const bool display : {true, false}) {
            const char* where = display ? "" : ", no display";
            // addRow() formats the name, so the two passes give distinct rows such as "long
            // option" and "long option, no display".
            QTest::addRow("long option%s", where)
                << QStringList{"--bogus"} << display << "Unknown option 'bogus'.";
            QTest::addRow("short option%s", where)
                << QStringList{"-x"} << display << "Unknown option 'x'.";
            QTest::addRow("argument%s", where)
                << QStringList{"licences.json"} << display << "Unexpected argument 'licences.json'";
        }
    }
    void refusesWhatItDoesNotKnow() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, display);
        QFETCH(QString, message);
        const Run result =
            run(arguments, display ? QProcessEnvironment::systemEnvironment() : withoutDisplay());
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.out, QString());
        // Qt may warn about the environment before it: the message is a line of its own.
        const QStringList lines = result.err.split(QLatin1Char('\n'));
        QVERIFY2(std::any_of(lines.cbegin(), lines.cend(),
                             [&](const QString& line) {
                                 return line.startsWith(QStringLiteral("pelmar-console: ") +
                                                        message);
                             }),
                 qPrintable(result.err));
        QVERIFY2(result.err.contains(QStringLiteral("'pelmar-console --help'")),
                 qPrintable(result.err));
    }

    // Qt's own options are no unknown options: the console starts and paints its window.
    void startsWithQtsOwnOptions() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With the variable gone, only the -platform argument can choose the offscreen platform.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.insert(QStringLiteral("PELMAR_STARTUP_PROBE"), QStringLiteral("1"));
        const Run result =
            run({QStringLiteral("-platform"), QStringLiteral("offscreen")}, environment);
        // run() waits for the process to end, so this also requires the console to quit by itself
        // with the probe variable set.
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QVERIFY2(result.out.startsWith(QStringLiteral("startup-painted ")), qPrintable(result.out));
    }
};

// A main without a GUI application: the test program itself needs no display, only the event
// support that QProcess uses.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_CommandLine.moc"

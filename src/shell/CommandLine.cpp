/*
 * Decides from the raw arguments whether the program can answer without a window, and writes that
 * answer or a refusal. answersWithoutWindow() needs no application object, so it can choose which
 * kind to create. answer() then handles version, help, a bad command line and a lack of display,
 * in that order. It shares refusal() with the start that does open a window, so both reject the
 * same input with the same message.
 */
#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <cstring>

namespace {

// `parser` must stay the first member: members are initialised in order of declaration, and the
// other two come from calls on it.
struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help;
    QCommandLineOption version;

    Parser()
        : help(parser.addHelpOption())
        , version(parser.addVersionOption()) {
        parser.setApplicationDescription(
            QStringLiteral("Administration console for the Pelmar licence service."));
    }
};

// Drops the directory, so "/opt/tools/console" gives "console"; the fixed name covers an empty
// argument list.
QString programName(const QCoreApplication& app) {
    const QStringList arguments = app.arguments();
    return arguments.isEmpty() ? QStringLiteral("pelmar-console")
                               : QFileInfo(arguments.constFirst()).fileName();
}

} // namespace

bool CommandLine::answersWithoutWindow(int argc, char* argv[]) {
    bool platformNamed = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    for (int i = 1; i < argc; ++i) {
        for (const char* option : {"-h", "-?", "--help", "--help-all", "-v", "--version"}) {
            if (std::strcmp(argv[i], option) == 0)
                return true;
        }
        platformNamed = platformNamed || std::strcmp(argv[i], "-platform") == 0 ||
                        std::strcmp(argv[i], "--platform") == 0;
    }
    // Where no window can open, QApplication would end the program before a wrong option is
    // read; it is refused here instead.
    const bool display = platformNamed || qEnvironmentVariableIsSet("DISPLAY") ||
                         qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    // Without a display, an unknown option gives true and is refused by answer(). A start with no
    // arguments gives false, as there is nothing to refuse, and goes on to QApplication.
    return argc > 1 && !display;
}

int CommandLine::answer(const QCoreApplication& app) {
    Parser p;
    // Another option beside them does not matter: the question is answered.
    p.parser.parse(app.arguments());
    QTextStream out(stdout);
    // The version is tested first, so it wins when help is asked for as well.
    if (p.parser.isSet(p.version)) {
        out << programName(app) << ' ' << QCoreApplication::applicationVersion() << '\n';
        return 0;
    }
    if (p.parser.isSet(p.help) || p.parser.isSet(QStringLiteral("help-all"))) {
        // The usage line names the program as typed, not the whole path it was found at.
        QString help = p.parser.helpText();
        const QStringList arguments = app.arguments();
        if (!arguments.isEmpty())
            help.replace(arguments.constFirst(), programName(app));
        out << help;
        return 0;
    }
    // refusal() has already written its message; only the exit code is passed on.
    if (const std::optional<int> refused = refusal(app))
        return *refused;
    // Reached when the arguments are acceptable but no window can open, for instance with a lone
    // "--", which parses without error and leaves no positional argument.
    QTextStream(stderr) << programName(app) << ": no display to open the window on\n";
    return 1;
}

// parse() reports an error by its result, where process() would end the program itself. Only one
// problem is named: an unknown option hides a stray argument, and of several stray arguments the
// first is shown.
std::optional<int> CommandLine::refusal(const QCoreApplication& app) {
    Parser p;
    QString problem;
    if (!p.parser.parse(app.arguments()))
        problem = p.parser.errorText();
    else if (!p.parser.positionalArguments().isEmpty())
        problem = QStringLiteral("Unexpected argument '%1': the console takes no file or address.")
                      .arg(p.parser.positionalArguments().constFirst());
    if (problem.isEmpty())
        return std::nullopt;
    const QString name = programName(app);
    QTextStream(stderr) << name << ": " << problem << '\n'
                        << "Try '" << name << " --help' for the options.\n";
    return 1;
}

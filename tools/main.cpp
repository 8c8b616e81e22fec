/*
 * Reads a port and a token lifetime from the command line, starts the service and hands control to
 * the Qt event loop. The lifetime is set before listening begins, so the first client already gets
 * it. Exit code 2 means unusable options, 1 a port that could not be opened.
 */
#include "SampleService.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

// Serves the sample data on 127.0.0.1 so that the console can be tried without the real service.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pelmar-sample-service"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Sample licence service for Pelmar Console, on 127.0.0.1 only."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on (default 8787)."),
                                        QStringLiteral("port"), QStringLiteral("8787"));
    const QCommandLineOption lifetimeOption(
        QStringLiteral("token-lifetime"),
        QStringLiteral("Lifetime of sign-in tokens in seconds (default 28800)."),
        QStringLiteral("seconds"), QStringLiteral("28800"));
    parser.addOption(portOption);
    parser.addOption(lifetimeOption);
    // Exits by itself after --help or an unknown option, so the code below runs only with options
    // that parsed.
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    bool lifetimeOk = false;
    const int lifetime = parser.value(lifetimeOption).toInt(&lifetimeOk);
    // toUInt() fails on text such as "-1" or "abc". The range check keeps the later cast to
    // quint16 exact: 65536 would otherwise become 0.
    if (!portOk || port == 0 || port > 65535 || !lifetimeOk || lifetime < 0) {
        std::fprintf(stderr, "pelmar-sample-service: give --port 1..65535 and "
                             "--token-lifetime 0 or more seconds.\n");
        return 2;
    }

    SampleService service;
    service.setTokenLifetime(lifetime);
    if (!service.listen(quint16(port))) {
        std::fprintf(stderr, "pelmar-sample-service: cannot listen on 127.0.0.1:%u.\n", port);
        return 1;
    }
    std::printf("Pelmar sample service on %s\n"
                "Sample accounts (passwords are new at every start):\n%s"
                "E-mail codes are written to standard error.\n",
                qUtf8Printable(service.origin().toString()),
                qUtf8Printable(service.accountsSummary()));
    // Output to a pipe is buffered and exec() blocks while the service runs, so without the flush
    // the passwords could stay unseen.
    std::fflush(stdout);
    return app.exec();
}

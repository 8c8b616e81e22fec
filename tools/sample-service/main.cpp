/*
 * Reads the options, sets up the service and runs it in Qt's event loop until the application
 * quits. The service is configured and filled before it listens, and the start-up text follows
 * once the port is open. The exit code is 2 for bad option values, 1 if the port cannot be opened,
 * and otherwise that of the event loop.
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
    const QCommandLineOption portOption(
        QStringLiteral("port"),
        QStringLiteral("Port to listen on (default 8787; 0 picks a free one)."),
        QStringLiteral("port"), QStringLiteral("8787"));
    const QCommandLineOption lifetimeOption(
        QStringLiteral("token-lifetime"),
        QStringLiteral("Lifetime of sign-in tokens in seconds (default 28800)."),
        QStringLiteral("seconds"), QStringLiteral("28800"));
    const QCommandLineOption scaleOption(
        QStringLiteral("scale"),
        QStringLiteral("Serve a large account: N keys and N devices, N/10 packages and N/10 "
                       "users (default 0: the sample data alone)."),
        QStringLiteral("N"), QStringLiteral("0"));
    parser.addOption(portOption);
    parser.addOption(lifetimeOption);
    parser.addOption(scaleOption);
    // Ends the program itself for --help and for unknown options, so the code below sees parsed
    // options only.
    parser.process(app);

    // A failed conversion returns 0, which is an allowed value for all three options; only the
    // flags tell "abc" from "0".
    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    bool lifetimeOk = false;
    const int lifetime = parser.value(lifetimeOption).toInt(&lifetimeOk);
    bool scaleOk = false;
    const int scale = parser.value(scaleOption).toInt(&scaleOk);
    constexpr int maxScale = 10'000'000;
    // The upper limit matters for the cast to quint16 below, where 65536 would wrap to 0 and mean
    // any free port.
    if (!portOk || port > 65535 || !lifetimeOk || lifetime < 0 || !scaleOk || scale < 0 ||
        scale > maxScale) {
        std::fprintf(stderr, "pelmar-sample-service: give --port 0..65535 (0: any free port), "
                             "--token-lifetime 0 or more seconds and --scale 0..10000000.\n");
        return 2;
    }

    SampleService service;
    service.setTokenLifetime(lifetime);
    if (scale > 0)
        service.scaleTo(scale);
    if (!service.listen(quint16(port))) {
        std::fprintf(stderr, "pelmar-sample-service: cannot listen on 127.0.0.1:%u.\n", port);
        return 1;
    }
    // Printed after listen, because with --port 0 the port is not settled before then.
    std::printf("Pelmar sample service on %s\n"
                "Sample accounts (passwords are new at every start):\n%s"
                "E-mail codes are written to standard error.\n",
                qUtf8Printable(service.origin().toString()),
                qUtf8Printable(service.accountsSummary()));
    // Whole-number division: a scale of 25 is reported as 2 packages and 2 users.
    if (scale > 0)
        std::printf("At scale: %d keys, %d devices, %d packages and %d users (sign in as an "
                    "administrator to see them all).\n",
                    scale, scale, scale / 10, scale / 10);
    // Output to a pipe or file is buffered and exec blocks, so without the flush a reader might
    // not see the passwords while the service runs.
    std::fflush(stdout);
    return app.exec();
}

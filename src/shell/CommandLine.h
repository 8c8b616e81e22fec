#pragma once

#include <optional>

class QCoreApplication;

// The console's command line: --help and --version, and nothing else. Qt's own options
// (-platform, -style, …) are taken by QApplication before the rest is read.
class CommandLine {
public:
    // Whether the command line asks only for the help or the version, which are answered without
    // a window, and so without a display.
    static bool asksForInformation(int argc, char* argv[]);
    // Answers --help or --version on standard output. 0, or 1 when neither was asked.
    static int answer(const QCoreApplication& app);
    // Checks the command line of the application about to open its window: an unknown option or
    // an argument gives a message on standard error and the exit code 1; nothing when it is fine.
    static std::optional<int> refusal(const QCoreApplication& app);
};

#pragma once

#include <optional>

class QCoreApplication;

// The console's command line: --help and --version, and nothing else. Qt's own options
// (-platform, -style, …) are taken by QApplication before the rest is read.
class CommandLine {
public:
    // Whether the command line is answered without a window, and so without a display: when it
    // asks for the help or the version, or when no display is there to start on.
    static bool answersWithoutWindow(int argc, char* argv[]);
    // Answers --help or --version on standard output (0), or refuses the command line (1).
    static int answer(const QCoreApplication& app);
    // Checks the command line of the application about to open its window: an unknown option or
    // an argument gives a message on standard error and the exit code 1; nothing when it is fine.
    static std::optional<int> refusal(const QCoreApplication& app);
};

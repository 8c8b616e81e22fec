#include "TestRegistry.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

struct RegisteredTest {
    const char* testClass;
    PelmarTests::Runner run;
};

// Filled by static registrars before main(); a function-local static has no order problem.
std::map<std::string, RegisteredTest>& registeredTests() {
    static std::map<std::string, RegisteredTest> tests;
    return tests;
}

int listTests(const char* program) {
    std::fprintf(stderr, "Usage: %s <test> [QTest arguments]\nTests:\n", program);
    for (const auto& [name, test] : registeredTests())
        std::fprintf(stderr, "  %s (%s)\n", name.c_str(), test.testClass);
    return 2;
}

} // namespace

namespace PelmarTests {

Registrar::Registrar(const char* sourceFile, const char* testClass, Runner run) {
    const QByteArray name = QFileInfo(QString::fromUtf8(sourceFile)).completeBaseName().toUtf8();
    const auto [it, added] =
        registeredTests().emplace(name.toStdString(), RegisteredTest{testClass, run});
    if (!added) {
        std::fprintf(stderr, "Two test classes from %s: %s and %s\n", name.constData(),
                     it->second.testClass, testClass);
        std::abort();
    }
}

int runNamedTest(const char* folder, int argc, char* argv[]) {
    if (argc < 2)
        return listTests(argv[0]);
    const auto found = registeredTests().find(argv[1]);
    if (found == registeredTests().end()) {
        std::fprintf(stderr, "No test named %s here.\n", argv[1]);
        return listTests(argv[0]);
    }
    // The name the test's own program had: Qt derives default settings and paths from it, and
    // tests running side by side must not share them.
    QCoreApplication::setApplicationName(QStringLiteral("%1_%2").arg(
        QString::fromUtf8(folder), QString::fromStdString(found->first)));
    // QTest reads the arguments after the program's name; the test's name is not one of them.
    std::vector<char*> arguments{argv[0]};
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    arguments.push_back(nullptr);
    return found->second.run(argc - 1, arguments.data());
}

} // namespace PelmarTests

#pragma once

// One program holds the test classes of one test folder; each class still runs alone, in a
// process of its own: `<folder>_tests tst_<Name> [QTest arguments]`. Every test source registers
// how its class runs instead of defining main(). The folder programs include this header before
// anything else, so a test that ends with Qt's own QTEST_MAIN, QTEST_GUILESS_MAIN or
// QTEST_APPLESS_MAIN registers too, with the application Qt's macro would create.

#include <QTest>

namespace PelmarTests {

// Runs one test class: creates its application, the class, and returns QTest::qExec's result.
using Runner = int (*)(int argc, char* argv[]);

// Records `run` under the name of `sourceFile` without its folder and suffix (tst_<Name>).
struct Registrar {
    Registrar(const char* sourceFile, const char* testClass, Runner run);
};

// The main() of a folder program: runs the test named by argv[1] with the remaining arguments,
// as a program named <folder>_tst_<Name> (its application name, and so its settings' name).
int runNamedTest(const char* folder, int argc, char* argv[]);

} // namespace PelmarTests

#if defined(PELMAR_TEST_OWN_PROGRAM)

// A test file built as a program of its own (PELMAR_TEST_PROGRAM_PER_FILE): the runner is its
// main(), and Qt's QTEST_*MAIN macros keep their own meaning.
#define PELMAR_TEST_RUNNER(TestClass)                                                              \
    static int pelmarRunTest##TestClass(int argc, char* argv[]);                                   \
    int main(int argc, char* argv[]) {                                                             \
        return pelmarRunTest##TestClass(argc, argv);                                               \
    }                                                                                              \
    static int pelmarRunTest##TestClass(int argc, char* argv[])

#else

// Defines and registers the runner of `TestClass`; the body that follows gets argc and argv.
#define PELMAR_TEST_RUNNER(TestClass)                                                              \
    static int pelmarRunTest##TestClass(int argc, char* argv[]);                                   \
    static const PelmarTests::Registrar pelmarTestRegistrar##TestClass(__FILE__, #TestClass,       \
                                                                       &pelmarRunTest##TestClass); \
    static int pelmarRunTest##TestClass(int argc, char* argv[])

// Qt's main macros, with the same applications, as registrations.
#define PELMAR_QTEST_RUNNER(TestClass, ...)                                                        \
    PELMAR_TEST_RUNNER(TestClass) {                                                                \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestClass>();                          \
        __VA_ARGS__                                                                                \
        TestClass tc;                                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }

#undef QTEST_APPLESS_MAIN
#define QTEST_APPLESS_MAIN(TestClass) PELMAR_QTEST_RUNNER(TestClass)
#undef QTEST_MAIN
#define QTEST_MAIN(TestClass) PELMAR_QTEST_RUNNER(TestClass, QTEST_MAIN_SETUP())
#undef QTEST_GUILESS_MAIN
#define QTEST_GUILESS_MAIN(TestClass)                                                              \
    PELMAR_QTEST_RUNNER(TestClass, QTEST_QAPP_SETUP(QCoreApplication))

#endif

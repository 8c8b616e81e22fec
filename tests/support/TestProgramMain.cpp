#include "TestRegistry.h"

// PELMAR_TEST_FOLDER: the test folder this program holds (api, shell, ...).
int main(int argc, char* argv[]) {
    return PelmarTests::runNamedTest(PELMAR_TEST_FOLDER, argc, argv);
}

#pragma once

// How the widget tests (shell and screens) run. Only their programs include this header: it
// names the console's language and look, which the rest of this folder stays clear of.

#include "AppLanguage.h"
#include "DSStyle.h"
#include "TestRegistry.h"
#include "TestSettings.h"

#include <QApplication>
#include <QStringList>
#include <QTest>

// Runs `TestClass` as a widget application with isolated preferences, Vietnamese preferred, and
// the design's look.
#define PELMAR_TEST_MAIN(TestClass)                                                                \
    PELMAR_TEST_RUNNER(TestClass) {                                                                \
        QApplication app(argc, argv);                                                              \
        useIsolatedSettings();                                                                     \
        AppLanguage::setPreferredLanguagesOverride(QStringList{QStringLiteral("vi-VN")});          \
        DSStyle::install(app);                                                                     \
        TestClass test;                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

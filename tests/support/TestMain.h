#pragma once

// Header only: the body of every test binary's main, on the application object the binary asks for.

#include "support/DemoDbFixture.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

/// Runs the binary's tests in an `Application` (QApplication, or the programs' own application
/// object for the tests of what it adds) on the offscreen platform unless a display was chosen, so
/// a developer can still run one test in a real window. Listing the tests needs no application.
template <class Application>
int runTalonexTests(int argc, char** argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0)
            listing = true;
    }
    ::testing::InitGoogleTest(&argc, argv);
    if (!takeTestEngineArgument(argc, argv)) {
        std::fputs("--talonex-engine takes sqlite, postgres, odbc or odbc-sqlite\n", stderr);
        return 2;
    }
    if (listing)
        return RUN_ALL_TESTS();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    Application app(argc, argv);
    return RUN_ALL_TESTS();
}

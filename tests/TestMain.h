#pragma once

#include "base/HeadlessEnvironment.h"

#include <QGuiApplication>
#include <QTest>

// A test program's main(): an offscreen GUI application, so text can be drawn
// into images without a display.
#define RUVO_TEST_MAIN(TestClass)                                                                            \
    int main(int argc, char* argv[])                                                                         \
    {                                                                                                        \
        ruvo::prepareHeadlessEnvironment();                                                                  \
        QGuiApplication app(argc, argv);                                                                     \
        TestClass test;                                                                                      \
        return QTest::qExec(&test, argc, argv);                                                              \
    }

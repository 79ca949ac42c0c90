#pragma once

#include "base/HeadlessEnvironment.h"

#include <QApplication>
#include <QTest>

// A widget test program's main(): an offscreen application with widgets.
#define RUVO_WIDGET_TEST_MAIN(TestClass)                                                                     \
    int main(int argc, char* argv[])                                                                         \
    {                                                                                                        \
        ruvo::prepareHeadlessEnvironment();                                                                  \
        QApplication app(argc, argv);                                                                        \
        TestClass test;                                                                                      \
        return QTest::qExec(&test, argc, argv);                                                              \
    }

#pragma once

#include "project1/exhibitionapplication.h"
#include "support/testoutput.h"

#include <QTest>

// QTEST_MAIN under the program's own application object, so that a widget test runs with its
// event guard, its accessibility factory and its quitting rules; its output made readable.
#define EXHIBITION_TEST_MAIN(TestObject)                                                           \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        QTest::Internal::callInitMain<TestObject>();                                               \
        ExhibitionApplication application(argc, argv);                                             \
        application.setAttribute(Qt::AA_Use96Dpi, true);                                           \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return testoutput::exec(&test, argc, argv);                                                \
    }

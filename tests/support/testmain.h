#pragma once

#include "project1/exhibitionapplication.h"

#include <QTest>

// QTEST_MAIN under the program's own application object, so that a widget test runs with its
// event guard, its accessibility factory and its quitting rules.
#define EXHIBITION_TEST_MAIN(TestObject)                                                           \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        QTest::Internal::callInitMain<TestObject>();                                               \
        ExhibitionApplication application(argc, argv);                                             \
        application.setAttribute(Qt::AA_Use96Dpi, true);                                           \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

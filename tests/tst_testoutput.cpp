#include "support/testmain.h"
#include "support/testoutput.h"

#include <QtTest>

// How a line of Qt Test's output is made readable.
class TestOutputTest : public QObject {
    Q_OBJECT
private slots:
    void readable_data();
    void readable();
};

void TestOutputTest::readable_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("expected");

    const auto row = [](const char* name, const char* line, const char* expected) {
        QTest::newRow(name) << QByteArray(line) << QByteArray(expected);
    };
    row("ASCII as it is", R"(   Actual   (caption): "BMW")", R"(   Actual   (caption): "BMW")");
    row("Cyrillic",
        R"(   Expected (text): "\u042D\u041A\u0421\u041F\u041E\u041D\u0410\u0422\u042B")",
        "   Expected (text): \"ЭКСПОНАТЫ\"");
    row("Latin letters among Cyrillic keep their escapes beside",
        R"(   Actual   (country): "\u0421\u0442\u0440\u0430\u043D\u0430: CCC\u0420")",
        "   Actual   (country): \"Страна: CCCР\" "
        R"(["\u0421\u0442\u0440\u0430\u043D\u0430: CCC\u0420"])");
    row("only the value's quoted text gets the escaped form beside",
        R"(   Expected (QStringLiteral("CCCР")): "CCC\u0420")",
        R"(   Expected (QStringLiteral("CCCР")): "CCCР" ["CCC\u0420"])");
    // The first backslash escapes the second, which leaves u0421 as plain text. Decoding it would
    // show a letter the string never held.
    row("an escaped backslash before u0421", R"("a\\u0421")", R"("a\\u0421")");
    row("control characters stay escaped", R"("\u0001\u0085\u00AD\r\n")",
        R"("\u0001\u0085\u00AD\r\n")");
    row("spaces beyond ASCII stay escaped", R"("1\u00A0938")", R"("1\u00A0938")");
    // 0x10000 + (0x3D << 10) + 0x297 gives U+1F697.
    row("a surrogate pair is one character", R"("\uD83D\uDE97")", "\"\U0001F697\"");
    row("a lone surrogate stays escaped", R"("\uD83D!")", R"("\uD83D!")");
    row("a cut escape stays", R"("\u04")", R"("\u04")");
    row("lower-case hexadecimal", R"("\u044f")", "\"я\"");
}

void TestOutputTest::readable()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, expected);
    QCOMPARE(testoutput::readable(line), expected);
}

EXHIBITION_TEST_MAIN(TestOutputTest)
#include "tst_testoutput.moc"

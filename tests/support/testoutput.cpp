#include "support/testoutput.h"

#include <QChar>
#include <QString>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace testoutput {
namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The UTF-16 unit of a "\uXXXX" escape at `at`, or -1.
int escapedUnit(const QByteArray& line, qsizetype at)
{
    if (at + 6 > line.size() || line[at] != '\\' || line[at + 1] != 'u')
        return -1;
    int unit = 0;
    for (qsizetype i = at + 2; i < at + 6; ++i) {
        const int digit = hexDigit(line[i]);
        if (digit < 0)
            return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

bool isAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Where the quoted text that begins at `begin` ends: after its closing quote, or at the end of
// the line.
qsizetype quotedEnd(const QByteArray& line, qsizetype begin)
{
    qsizetype i = begin + 1;
    while (i < line.size() && line[i] != '"')
        i += line[i] == '\\' ? 2 : 1;
    return std::min(i + 1, line.size());
}

// `quoted` with the escapes of printable characters beyond ASCII written as those characters;
// `decodedLetter` tells whether one of them is a letter.
QByteArray unescaped(const QByteArray& quoted, bool& decodedLetter)
{
    QByteArray out;
    qsizetype i = 0;
    while (i < quoted.size()) {
        if (quoted[i] != '\\' || i + 1 >= quoted.size()) {
            out += quoted[i++];
            continue;
        }
        const int unit = escapedUnit(quoted, i);
        qsizetype length = 6;
        char32_t codePoint = char32_t(unit);
        if (unit >= 0 && QChar::isHighSurrogate(char32_t(unit))) {
            const int low = escapedUnit(quoted, i + 6);
            codePoint = low >= 0 && QChar::isLowSurrogate(char32_t(low))
                            ? QChar::surrogateToUcs4(char16_t(unit), char16_t(low))
                            : char32_t(0);
            length = 12;
        }
        if (unit < 0 || codePoint < 0xA0 || QChar::isSurrogate(codePoint) ||
            !QChar::isPrint(codePoint) || QChar::isSpace(codePoint)) {
            // Any other escape is kept whole, so that an escaped backslash is not read as the
            // start of another escape; so are spaces beyond ASCII, which look like a space.
            out += quoted[i];
            out += quoted[i + 1];
            i += 2;
            continue;
        }
        out += QString::fromUcs4(&codePoint, 1).toUtf8();
        decodedLetter = decodedLetter || QChar::isLetter(codePoint);
        i += length;
    }
    return out;
}

// Standard output, as Qt Test writes it, goes line by line through readable() to the file
// descriptor it had.
QByteArray pendingLine;

void writeOut(const QByteArray& data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t written =
            ::write(STDOUT_FILENO, data.constData() + done, size_t(data.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        done += written;
    }
}

ssize_t writeReadably(void*, const char* data, size_t size)
{
    pendingLine.append(data, qsizetype(size));
    qsizetype lineEnd;
    while ((lineEnd = pendingLine.indexOf('\n')) >= 0) {
        writeOut(readable(pendingLine.left(lineEnd)) + '\n');
        pendingLine.remove(0, lineEnd + 1);
    }
    return ssize_t(size);
}

void flushPending()
{
    std::fflush(stdout);
    if (!pendingLine.isEmpty())
        writeOut(readable(pendingLine));
    pendingLine.clear();
}

void makeStandardOutputReadable()
{
    cookie_io_functions_t functions{};
    functions.write = writeReadably;
    if (FILE* readableStdout = ::fopencookie(nullptr, "w", functions)) {
        std::fflush(stdout);
        // Qt Test flushes after every message; a line is written out as soon as it is whole.
        std::setvbuf(readableStdout, nullptr, _IOLBF, BUFSIZ);
        stdout = readableStdout;
    }
}

QtMessageHandler testHandler = nullptr;

void withoutRaiseWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message == QLatin1String("This plugin does not support raise()"))
        return;
    testHandler(type, context, message);
}

} // namespace

QByteArray readable(const QByteArray& line)
{
    QByteArray out;
    out.reserve(line.size());
    QByteArray asWritten;
    qsizetype i = 0;
    while (i < line.size()) {
        if (line[i] != '"') {
            out += line[i++];
            continue;
        }
        const qsizetype end = quotedEnd(line, i);
        const QByteArray quoted = line.mid(i, end - i);
        bool decodedLetter = false;
        const QByteArray decoded = unescaped(quoted, decodedLetter);
        out += decoded;
        if (decodedLetter && std::any_of(decoded.begin(), decoded.end(), isAsciiLetter))
            asWritten += " [" + quoted + ']';
        i = end;
    }
    return out + asWritten;
}

int exec(QObject* test, int argc, char** argv)
{
    makeStandardOutputReadable();
    QTest::qInit(test, argc, argv);
    // Qt Test has put its own handler in place by now; this one goes before it.
    testHandler = qInstallMessageHandler(withoutRaiseWarnings);
    const int failures = QTest::qRun();
    qInstallMessageHandler(testHandler);
    QTest::qCleanup();
    flushPending();
    return failures;
}

} // namespace testoutput

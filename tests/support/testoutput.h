#pragma once

#include <QByteArray>

class QObject;

// What a test prints, made to be read. Qt Test writes every character of a text beyond ASCII as
// an escape, so that a failed comparison of two Russian texts reads "\u042D\u041A\u0421..."; and
// the offscreen platform warns at every raise() of a window, dozens of lines around a failure.
namespace testoutput {

// A line of Qt Test's output with the escapes of printable characters beyond ASCII written as
// those characters, in UTF-8. Where a quoted text then mixes ASCII letters with others, as the
// lookalikes do ("CCCР" with three Latin C), its escaped form follows in brackets, so that a
// Latin C and a Cyrillic С can still be told apart.
QByteArray readable(const QByteArray& line);

// Runs the test object as QTest::qExec does, its standard output made readable and the offscreen
// platform's "This plugin does not support raise()" left out.
int exec(QObject* test, int argc, char** argv);

} // namespace testoutput

/*
 * Checks how a failure is reported to the user: the text of the box, its look and buttons, and
 * what happens after each answer. Tests inside this process arrange the answer with
 * answerNextFailureBox before they cause the failure, since the box has to be answered before
 * reporting can return. Answers that end the program are tried in a child process, judged by its
 * exit code and by what it printed up to that point.
 */
#include "failures/failure.h"
#include "failures/failurereport.h"
#include "support/failurebox.h"
#include "support/testmain.h"
#include "windowframe/windowframe.h"

#include <QAccessible>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>

namespace {

// The two leading line breaks end the message line and leave a blank line before the instructions.
const QString kInstructions = QStringLiteral("\r\n\r\nPress OK to ignore and risk data corruption."
                                             "\r\nPress Cancel to kill the program.");

} // namespace

class FailureReportTest : public QObject {
    Q_OBJECT
private slots:
    void boxText_data();
    void boxText();
    void boxIsTheErrorBoxOfTheApplication();
    void okGoesOnAndReportsAgain();
    void failingHandlerStopsAtTheFailingStep();
    void processEnds_data();
    void processEnds();
};

void FailureReportTest::boxText_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("firstLine");

    // A full stop is added unless the message already ends in one; other closing marks do not
    // count, so "Stop!" becomes "Stop!.". An empty message gets none.
    QTest::newRow("gets a full stop") << QByteArray("JPEG error") << "JPEG error.";
    QTest::newRow("keeps its full stop") << QByteArray("Done.") << "Done.";
    QTest::newRow("after an exclamation mark") << QByteArray("Stop!") << "Stop!.";
    QTest::newRow("after a question mark") << QByteArray("Why?") << "Why?.";
    QTest::newRow("after a closing quotation mark")
        << QByteArray("Unable to open file \"auto\\bmw\\2.jpg\"")
        << "Unable to open file \"auto\\bmw\\2.jpg\".";
    QTest::newRow("empty stays empty") << QByteArray() << "";
    QTest::newRow("UTF-8 Cyrillic") << QByteArray("Ошибка") << "Ошибка.";
    // Not UTF-8: read byte for byte in the local 8-bit encoding (Latin-1 under a UTF-8 locale).
    QTest::newRow("invalid UTF-8")
        << QByteArray("caf\xe9 \xff") << QString::fromLatin1("caf\xe9 \xff.");
}

void FailureReportTest::boxText()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, firstLine);
    // The instructions are expected after each message, the empty one included. The size is passed
    // along, so the view does not depend on a terminating zero.
    QCOMPARE(failurereport::boxText(std::string_view(message.constData(), message.size())),
             firstLine + kInstructions);
}

void FailureReportTest::boxIsTheErrorBoxOfTheApplication()
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Автомобили Германии"));
    windowframe::showAsLeft(&window);
    // report() is given no window, yet the box is expected to have this one as its parent. The
    // window therefore has to be active before the failure is reported.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    bool inspected = false;
    answerNextFailureBox([&](QMessageBox* box) {
        // Set before the comparisons, as a failing one returns from the lambda at once. The check
        // after report() then tells whether the box appeared at all.
        inspected = true;
        // The title is the application's name, not the title of the window beneath.
        QCOMPARE(box->windowTitle(), QStringLiteral("tst_failurereport"));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->text(), QStringLiteral("JPEG error.") + kInstructions);
        QVERIFY(box->informativeText().isEmpty());
        QCOMPARE(box->parentWidget(), &window);
        QVERIFY(box->isModal());
        QCOMPARE(QAccessible::queryAccessibleInterface(box)->role(), QAccessible::AlertMessage);

        const QList<QAbstractButton*> buttons = box->buttons();
        QCOMPARE(buttons.size(), 2);
        // The buttons are told apart by their text, so nothing depends on the order of buttons().
        // The size check above makes both indices valid.
        QAbstractButton* ok = buttons[0]->text() == "&OK" ? buttons[0] : buttons[1];
        QAbstractButton* cancel = ok == buttons[0] ? buttons[1] : buttons[0];
        QCOMPARE(ok->text(), QStringLiteral("&OK"));
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        // Positions on screen are compared because the style may arrange a message box's buttons
        // differently from the order in which they were added.
        QVERIFY2(ok->mapToGlobal(QPoint()).x() < cancel->mapToGlobal(QPoint()).x(),
                 "OK stands before Cancel");
        QCOMPARE(box->defaultButton(), ok);
        QCOMPARE(box->escapeButton(), cancel);
    });
    failurereport::report("JPEG error");
    QVERIFY(inspected);
}

void FailureReportTest::okGoesOnAndReportsAgain()
{
    int shown = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // One call answers one box, so it is repeated before each report. The count of 3 shows
        // that an earlier OK does not silence later failures.
        answerNextFailureBox([&](QMessageBox*) { ++shown; });
        failurereport::report("Unknown picture extension");
    }
    QCOMPARE(shown, 3);
}

void FailureReportTest::failingHandlerStopsAtTheFailingStep()
{
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("BMW"), &window);
    QStringList steps;
    struct Handlers {
        QStringList* steps;
        void click()
        {
            steps->append("before");
            throw Failure("JPEG error");
            steps->append("after"); // never reached
        }
    };
    struct Window : QWidget {
        Handlers handlers;
        void click() { handlers.click(); }
    };
    Window owner;
    owner.handlers.steps = &steps;
    // The Failure thrown in click() must be caught before it gets back into Qt's event delivery,
    // which exceptions must not cross. That mouseClick returns, with "before" as the only step,
    // shows that the handler was cut short and the exception went no further.
    windowframe::bindClick(button, &owner, &Window::click);
    window.show();

    answerNextFailureBox([](QMessageBox*) {});
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(steps, QStringList{"before"});

    // The loop goes on: the same button reports again.
    answerNextFailureBox([](QMessageBox*) {});
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(steps, (QStringList{"before", "before"}));
}

void FailureReportTest::processEnds_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("printed");

    // The child's output shows how far it got: "report-returned" is missing where the answer ended
    // the process inside the report. The codes 3 and 5 set runs that went on apart from the 0 of
    // those that ended there.
    const QStringList started{"handler-started"};
    const QStringList wentOn{"handler-started", "report-returned"};
    QTest::newRow("OK goes on") << "ok" << 3 << wentOn;
    QTest::newRow("Return answers OK") << "return-key" << 3 << wentOn;
    QTest::newRow("Cancel ends at once") << "cancel" << 0 << started;
    QTest::newRow("Escape answers Cancel") << "escape-key" << 0 << started;
    QTest::newRow("closing the box answers Cancel") << "close-box" << 0 << started;
    QTest::newRow("Cancel runs no exit hook") << "cancel-exit-hook" << 0 << started;
    QTest::newRow("a second failure ends at once") << "second-failure" << 0 << started;
    QTest::newRow("start-up failure, OK") << "startup-ok" << 217 << QStringList();
    QTest::newRow("start-up failure, Cancel") << "startup-cancel" << 0 << QStringList();
    QTest::newRow("nothing shown once the run ends")
        << "run-ending" << 5 << QStringList{"report-returned"};
}

void FailureReportTest::processEnds()
{
    QFETCH(QString, scenario);
    QFETCH(int, exitCode);
    QFETCH(QStringList, printed);

    QProcess child;
    // A separate process is needed because Cancel ends the program, which would take the remaining
    // tests with it.
    child.start(QStringLiteral(FAILURE_SCENARIO), {scenario});
    // False if the child could not be started or is still running after 30 seconds, for example
    // with a box that nobody answers.
    QVERIFY(child.waitForFinished(30000));
    // Checked first because exitCode() means something only after a normal exit, not after a
    // crash.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), exitCode);
    const QString output = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    // Splitting an empty string gives a list with one empty string, not an empty list, so the
    // scenarios that print nothing need this case.
    QCOMPARE(output.isEmpty() ? QStringList() : output.split(u'\n'), printed);
}

EXHIBITION_TEST_MAIN(FailureReportTest)
#include "tst_failurereport.moc"

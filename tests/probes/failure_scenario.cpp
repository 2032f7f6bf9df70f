// Runs one way a failure can end (or not end) the process, so that a test can check the exit
// code from outside. Usage: failure_scenario <scenario>; see kScenarios below.

#include "failures/eventguard.h"
#include "failures/failure.h"
#include "failures/failurereport.h"
#include "project1/exhibition.h"
#include "project1/exhibitionapplication.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

// Polls for the failure box and answers it with `answer` once it is up.
void whenBoxShown(std::function<void(QMessageBox*)> answer)
{
    // A timer, because the code that raises the box does not go on until it is answered; the
    // answer has to come from an event delivered meanwhile.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Stopped first, since the answer may run events of its own and must not be called
            // again for the same box.
            poll->stop();
            answer(box);
        }
    });
    poll->start(10);
}

// Compares the caption with its mnemonic sign, so "&OK" matches and "OK" does not. The callers
// click the result directly, so the caption must be one the box has.
QPushButton* buttonCaptioned(QMessageBox* box, const char* caption)
{
    for (QAbstractButton* button : box->buttons())
        if (button->text() == QLatin1String(caption))
            return qobject_cast<QPushButton*>(button);
    return nullptr;
}

// A piped stdout is buffered, and a line still in the buffer would be lost if the process ended
// without flushing it.
void say(const char* line)
{
    std::puts(line);
    std::fflush(stdout);
}

// A failure inside a click handler while the loop runs; after the report returns, the loop goes
// on and ends the process with exit code 3.
int failInLoop(std::function<void(QMessageBox*)> answer)
{
    // Queued, so that the handler runs only once exec() below has started the loop.
    QTimer::singleShot(0, [] {
        eventguard::run([] {
            say("handler-started");
            throw Failure("Unable to open file \"auto\\bmw\\2.jpg\"");
        });
        // Printed only when the answer lets the process live on.
        say("report-returned");
        // Posted as a new event, so exit code 3 also shows that the loop still delivers events
        // after the failure.
        QTimer::singleShot(0, [] { QCoreApplication::exit(3); });
    });
    whenBoxShown(std::move(answer));
    return QApplication::exec();
}

int startupFailure(const char* answerCaption)
{
    // Armed before run(), because the function given to run() throws instead of making the
    // windows, and control is inside that call when the box has to be answered.
    whenBoxShown(
        [answerCaption](QMessageBox* box) { buttonCaptioned(box, answerCaption)->click(); });
    return exhibition::run([]() -> std::unique_ptr<ExhibitionWindows> {
        throw Failure("Embedded picture not found");
    });
}

// main() compares `name` with the argument; what `run` returns becomes the exit code, unless the
// process ends before it returns.
struct Scenario {
    const char* name;
    std::function<int()> run;
};

const Scenario kScenarios[] = {
    {"ok", [] { return failInLoop([](QMessageBox* b) { buttonCaptioned(b, "&OK")->click(); }); }},
    {"return-key",
     [] {
         // The key goes to the box itself and not to a button, so the box's own key handling picks
         // the answer.
         return failInLoop([](QMessageBox* b) {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
             QApplication::sendEvent(b, &press);
         });
     }},
    {"cancel",
     [] { return failInLoop([](QMessageBox* b) { buttonCaptioned(b, "Cancel")->click(); }); }},
    {"escape-key",
     [] {
         return failInLoop([](QMessageBox* b) {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(b, &press);
         });
     }},
    {"close-box", [] { return failInLoop([](QMessageBox* b) { b->close(); }); }},
    {"cancel-exit-hook",
     [] {
         // exit() runs such hooks and _exit() does not, so the printed line tells which way the
         // process ended.
         std::atexit([] { say("exit-hook-ran"); });
         return failInLoop([](QMessageBox* b) { buttonCaptioned(b, "Cancel")->click(); });
     }},
    {"second-failure",
     [] {
         // Fails again from inside the answer and leaves the first box untouched. The line appears
         // only if the guard returns from the second failure.
         return failInLoop([](QMessageBox*) {
             eventguard::run([] { throw Failure("a second failure while the box is up"); });
             say("second-failure-returned");
         });
     }},
    {"startup-ok", [] { return startupFailure("&OK"); }},
    {"startup-cancel", [] { return startupFailure("Cancel"); }},
    {"run-ending",
     [] {
         // Nothing polls for a box here, so report() has to return by itself for the line and exit
         // code 5 to come out.
         failurereport::markRunEnding();
         failurereport::report("shown to nobody");
         say("report-returned");
         return 5;
     }},
};

} // namespace

int main(int argc, char* argv[])
{
    // Made before a scenario runs, as the polls hang on qApp.
    ExhibitionApplication application(argc, argv);
    if (argc == 2)
        for (const Scenario& scenario : kScenarios)
            if (std::strcmp(argv[1], scenario.name) == 0)
                return scenario.run();
    // Reached with a wrong number of arguments or an unknown name; 64 differs from the 3 and 5
    // that scenarios end with.
    std::fprintf(stderr, "usage: failure_scenario <scenario>\n");
    return 64;
}

#pragma once

#include <QApplication>

class ToolkitArguments;

// The exhibition's application object. Every event is delivered under the event guard as a last
// resort; the program's own event methods and click bindings guard themselves first.
class ExhibitionApplication : public QApplication {
    Q_OBJECT
public:
    // The program has no command-line options: of argv the toolkit sees the program's name only.
    ExhibitionApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    explicit ExhibitionApplication(ToolkitArguments& arguments);
};

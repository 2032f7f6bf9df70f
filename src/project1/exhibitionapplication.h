#pragma once

#include <QApplication>

// The exhibition's application object. Every event is delivered under the event guard as a last
// resort; the system's own event methods and click bindings guard themselves first.
class ExhibitionApplication : public QApplication {
    Q_OBJECT
public:
    ExhibitionApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

#pragma once

#include <QWidget>

// Has a screen reader say a text at once, wherever the keyboard focus is, with nothing drawn and
// the focus left alone.
//
// From Qt 6.8 on the toolkit has an announcement of its own, and the window announces the text.
// Before it, a screen reader speaks a notification as soon as one is shown: the notice is a child
// of the window without a size on screen that takes no input; it is shown with the text as its
// name and hidden again before anything is painted, so that nothing lingers among what the window
// shows. (A newer screen reader drops such a show in favour of the hide that follows it at once,
// which is why the announcement is used wherever there is one.)
class SpokenNotice : public QWidget {
    Q_OBJECT
public:
    // Says the text through the window: by its announcement, or by its notice, which the first
    // call makes.
    static void say(QWidget* window, const QString& text);

private:
    explicit SpokenNotice(QWidget* window);
};

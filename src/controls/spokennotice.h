#pragma once

#include <QWidget>

// Has a screen reader say a text at once, wherever the keyboard focus is, with nothing drawn and
// the focus left alone: the toolkit offers no announcement of its own, and a screen reader
// speaks a notification as soon as one is shown. The notice is a child of the window without a
// size on screen that takes no input; it is shown with the text as its name and hidden again
// before anything is painted, so that nothing lingers among what the window shows.
class SpokenNotice : public QWidget {
    Q_OBJECT
public:
    // Says the text through the window's notice, which the first call makes.
    static void say(QWidget* window, const QString& text);

private:
    explicit SpokenNotice(QWidget* window);
};

#pragma once

#include <QPushButton>

// A push button whose caption always lies whole inside the room its style leaves for it, clear
// of the frame. A caption that fits keeps the button's font exactly as it is; one that does not
// is drawn in the same face at the largest size that fits. The fit is made again whenever the
// caption, the button's size, its style or the font in use changes, the application's font
// included.
class CaptionButton : public QPushButton {
    Q_OBJECT
public:
    explicit CaptionButton(QWidget* parent = nullptr);

    // Hides QAbstractButton::setText so that every change of caption is fitted. Only a caption
    // set through this class is: QAbstractButton::setText is not virtual, and a button is told
    // nothing when its caption changes, so one set through a QAbstractButton* keeps the font
    // that the caption before it had.
    void setText(const QString& text);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    bool shrunk_ = false;
    bool fitting_ = false;
};

#pragma once

#include <QLabel>

// A static line of text that sizes itself to its text, growing right and down from its fixed
// left and top. It draws only its glyphs (no background) and never wraps. With a font pixel
// height it uses the default face at that character height; with 0, the default font.
class TextLabel : public QLabel {
    Q_OBJECT
public:
    explicit TextLabel(QWidget* parent = nullptr);

    int fontPixelHeight() const { return fontPixelHeight_; }
    void setFontPixelHeight(int pixels);

    // Hides QLabel::setText so that every change of text also resizes the label.
    void setText(const QString& text);

private:
    int fontPixelHeight_ = 0;
};

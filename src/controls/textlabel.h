#pragma once

#include <QLabel>

#include <climits>

// A static line of text that sizes itself to its text, growing right and down from its fixed
// left and top. It draws only its glyphs (no background) and never wraps. With a font pixel
// height it uses the default face at that character height; with 0, the default font.
//
// A text too wide for the room left of the right boundary is drawn in the same face at the
// largest size that fits; a text that fits keeps the font exactly as it was asked for. The fit
// is made again whenever the text, the font pixel height or the font in use changes, the
// application's font included.
class TextLabel : public QLabel {
    Q_OBJECT
public:
    explicit TextLabel(QWidget* parent = nullptr);

    int fontPixelHeight() const { return fontPixelHeight_; }
    void setFontPixelHeight(int pixels);

    // Hides QLabel::setText so that every change of text is fitted and resizes the label. Only a
    // text set through this class is: QLabel::setText is not virtual, and a label is told
    // nothing when its text changes, so one set through a QLabel* keeps the font and size that
    // the text before it had.
    void setText(const QString& text);

    // The x, in the parent's coordinates, that no line of the text may pass.
    void setRightBoundary(int x);

    // Wide enough for glyphs that reach past their advance, which would be clipped otherwise.
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont requestedFont() const;
    // How far right of the label's left edge the glyphs of its widest line reach.
    int inkWidth(const QFont& font) const;
    void fit();

    // The last ink width measured, with the font and text it was measured for: a label is
    // measured for its fit and again for its size, with the same font and text, each time its
    // text, font or room changes. Shaping the text is most of what a label costs.
    struct Measured {
        QFont font;
        QString text;
        int width = -1;
    };
    mutable Measured measured_;

    int fontPixelHeight_ = 0;
    int rightBoundary_ = INT_MAX;
    bool shrunk_ = false;
    bool fitting_ = false;
};

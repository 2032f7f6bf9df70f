#include "controls/textlabel.h"

TextLabel::TextLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMargin(0);
    setIndent(0);
}

void TextLabel::setFontPixelHeight(int pixels)
{
    fontPixelHeight_ = pixels;
    QFont labelFont = QFont();
    if (pixels > 0)
        labelFont.setPixelSize(pixels);
    setFont(labelFont);
    adjustSize();
}

void TextLabel::setText(const QString& text)
{
    QLabel::setText(text);
    adjustSize();
}

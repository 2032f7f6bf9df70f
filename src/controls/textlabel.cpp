#include "controls/textlabel.h"

#include "controls/fontfit.h"

#include <QEvent>
#include <QScopedValueRollback>

#include <algorithm>

TextLabel::TextLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMargin(0);
    setIndent(0);
    fontfit::refitOnParentFontChange(*this, [this] { fit(); });
}

void TextLabel::setFontPixelHeight(int pixels)
{
    fontPixelHeight_ = pixels;
    shrunk_ = false;
    {
        const QScopedValueRollback guard(fitting_, true);
        setFont(requestedFont());
    }
    fit();
}

void TextLabel::setText(const QString& text)
{
    QLabel::setText(text);
    fit();
}

void TextLabel::setRightBoundary(int x)
{
    rightBoundary_ = x;
    fit();
}

QSize TextLabel::sizeHint() const
{
    QSize hint = QLabel::sizeHint();
    hint.setWidth(std::max(hint.width(), inkWidth(font())));
    return hint;
}

// A font given to the label's class alone comes to the label itself, not through its parent.
bool TextLabel::event(QEvent* event)
{
    const bool handled = QLabel::event(event);
    if (event->type() == QEvent::ApplicationFontChange) {
        measured_.width = -1; // the same font may now resolve to another face
        fit();
    }
    return handled;
}

void TextLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // QLabel measures a new font only once it has been given a text; a label that has
        // always been empty would keep the size of the font it was made with. Setting the
        // indent makes it measure again.
        setIndent(indent());
        fit();
    }
}

// Without a pixel height the label inherits the default font untouched.
QFont TextLabel::requestedFont() const
{
    QFont font;
    if (fontPixelHeight_ > 0)
        font.setPixelSize(fontPixelHeight_);
    return font;
}

int TextLabel::inkWidth(const QFont& font) const
{
    const QString text = this->text();
    if (measured_.width >= 0 && measured_.text == text && measured_.font == font)
        return measured_.width;
    int width = 0;
    for (QString line : text.split(u'\n')) {
        line.remove(u'\r');
        width = std::max(width, fontfit::inkRight(font, line));
    }
    measured_ = {font, text, width};
    return width;
}

void TextLabel::fit()
{
    if (fitting_)
        return;
    const QScopedValueRollback guard(fitting_, true);
    const int room = rightBoundary_ == INT_MAX ? INT_MAX : rightBoundary_ - x();
    shrunk_ = fontfit::fitFont(*this, requestedFont(), shrunk_,
                               [&](const QFont& candidate) { return inkWidth(candidate) <= room; });
    adjustSize();
}

/*
 * Shrinks a push button's font until its caption fits the contents rectangle its style gives.
 * Changes of caption, size, style and font lead to fit(), which leaves the choice of size to
 * fontfit and keeps in shrunk_ whether a smaller font is now set. Each event goes to QPushButton
 * first, so the fit measures what the base class has already updated.
 */
#include "controls/captionbutton.h"

#include "controls/fontfit.h"

#include <QEvent>
#include <QFontMetrics>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionButton>

CaptionButton::CaptionButton(QWidget* parent) : QPushButton(parent)
{
    fontfit::refitOnParentFontChange(*this, [this] { fit(); });
}

void CaptionButton::setText(const QString& text)
{
    QPushButton::setText(text);
    fit();
}

// A font given to the button's class alone comes to the button itself, not through its parent.
bool CaptionButton::event(QEvent* event)
{
    const bool handled = QPushButton::event(event);
    if (event->type() == QEvent::ApplicationFontChange)
        fit();
    return handled;
}

void CaptionButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fit();
}

void CaptionButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    fit();
}

void CaptionButton::fit()
{
    if (fitting_)
        return;
    // fitFont may call setFont, whose FontChange event comes back through changeEvent; the flag
    // stops that nested fit.
    const QScopedValueRollback guard(fitting_, true);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const QString caption = text();
    // QFont(): the font every push button has unless told otherwise.
    shrunk_ = fontfit::fitFont(*this, QFont(), shrunk_, [&](const QFont& candidate) {
        return fontfit::occupiedWidth(candidate, caption) <= room.width() &&
               QFontMetrics(candidate).boundingRect(caption).height() <= room.height();
    });
}

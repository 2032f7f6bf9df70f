/*
 * Finds the largest whole pixel size at which a text fits and applies it to a widget. fitFont
 * measures with the caller's predicate and returns a flag that the caller hands back on the next
 * call. Separately, an event filter on the widget's parent starts a refit when the parent's font
 * changes.
 */
#include "controls/fontfit.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace fontfit {

namespace {

// Follows the widget from parent to parent and watches the font of the one it has.
class ParentFontWatch : public QObject {
public:
    ParentFontWatch(QWidget& widget, std::function<void()> refit)
        : QObject(&widget), widget_(widget), refit_(std::move(refit))
    {
        // Filtering the widget's own events reveals reparenting, so the watch leaves the old
        // parent before the change and joins the new one after it.
        widget.installEventFilter(this);
        watchParent(true);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &widget_) {
            if (event->type() == QEvent::ParentAboutToChange)
                watchParent(false);
            else if (event->type() == QEvent::ParentChange)
                watchParent(true);
        } else if (watched == widget_.parentWidget() && event->type() == QEvent::FontChange) {
            refit_();
        }
        return false;
    }

private:
    void watchParent(bool watch)
    {
        if (QWidget* parent = widget_.parentWidget(); parent && watch)
            parent->installEventFilter(this);
        else if (parent)
            parent->removeEventFilter(this);
    }

    QWidget& widget_;
    std::function<void()> refit_;
};

} // namespace

std::optional<int> smallerPixelSize(const QFont& font, const Fits& fits)
{
    const int asked = QFontInfo(font).pixelSize();
    if (asked <= smallestPixelSize || fits(font))
        return std::nullopt;
    QFont smaller = font;
    // From an asked size of 12 this tries 11 down to 8; 7 is returned untested, as the last
    // resort.
    for (int pixels = asked - 1; pixels > smallestPixelSize; --pixels) {
        smaller.setPixelSize(pixels);
        if (fits(smaller))
            return pixels;
    }
    return smallestPixelSize;
}

bool fitFont(QWidget& widget, const QFont& requested, bool shrunk, const Fits& fits)
{
    // Undo the earlier shrink first, so that measuring starts from the requested size and the text
    // can grow back.
    if (shrunk)
        widget.setFont(requested);
    const auto pixels = smallerPixelSize(widget.font(), fits);
    if (pixels) {
        QFont smaller = requested;
        smaller.setPixelSize(*pixels);
        widget.setFont(smaller);
    }
    return pixels.has_value();
}

void refitOnParentFontChange(QWidget& widget, std::function<void()> refit)
{
    // The watch is a QObject child of the widget and is deleted with it.
    new ParentFontWatch(widget, std::move(refit));
}

int occupiedWidth(const QFont& font, const QString& line)
{
    const QFontMetricsF metrics(font);
    const QRectF ink = metrics.boundingRect(line);
    // An advance of 40 with ink from -2 to 41.5 gives 43.5, rounded up to 44.
    return int(std::ceil(std::max(metrics.horizontalAdvance(line), ink.right()) -
                         std::min(0.0, ink.left())));
}

int inkRight(const QFont& font, const QString& line)
{
    return int(std::ceil(QFontMetricsF(font).boundingRect(line).right()));
}

} // namespace fontfit

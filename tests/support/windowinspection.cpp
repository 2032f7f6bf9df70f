/*
 * Reads stacking, tab order, fonts and class names from live widgets, changing none of them.
 */
#include "support/windowinspection.h"

#include "project1/exhibition.h"

#include <QFontInfo>
#include <QWidget>

QStringList stackingOrder(const QWidget* window)
{
    QStringList order;
    // Qt keeps child widgets in stacking order, raise() moving one to the end, so the last name is
    // topmost.
    for (const QObject* child : window->children())
        if (child->isWidgetType())
            order << child->objectName();
    return order;
}

QStringList tabOrderFrom(QWidget* first)
{
    QStringList order;
    QWidget* widget = first;
    do {
        // StrongFocus contains the TabFocus bit and counts; ClickFocus alone does not.
        if (widget->focusPolicy() & Qt::TabFocus)
            order << widget->objectName();
        // The focus chain is a ring, so the walk comes back to `first`.
        widget = widget->nextInFocusChain();
    } while (widget != first);
    return order;
}

bool drawsInOrFittedFrom(const QWidget* control, const QFont& requested)
{
    if (control->font() == requested)
        return true;
    const QFontInfo drawn(control->font()), asked(requested);
    // With 16 px asked, the same family at 13 px passes, at 18 px it does not.
    return drawn.family() == asked.family() && drawn.pixelSize() < asked.pixelSize();
}

QWidget* windowByClass(const ExhibitionWindows& windows, const QString& className)
{
    for (QWidget* window : windows.windows())
        if (className == QLatin1String(window->metaObject()->className()))
            return window;
    return nullptr;
}

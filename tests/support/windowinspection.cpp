#include "support/windowinspection.h"

#include <QWidget>

QStringList stackingOrder(const QWidget* window)
{
    QStringList order;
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
        if (widget->focusPolicy() & Qt::TabFocus)
            order << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != first);
    return order;
}

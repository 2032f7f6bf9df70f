#include "windowframe/windowframe.h"

#include "controls/textlabel.h"
#include "failures/failurereport.h"
#include "windowframe/windowplace.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>

namespace windowframe {
namespace {

QPointer<QWidget> theMainWindow;

class CloseRequestFilter : public QObject {
    Q_OBJECT
public:
    CloseRequestFilter(QWidget* window, std::function<void(QCloseEvent*)> onClose)
        : QObject(window), onClose_(std::move(onClose))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Close || watched != parent())
            return false;
        return eventguard::runHandled(
            [&] {
                onClose_(static_cast<QCloseEvent*>(event));
                return true;
            },
            true);
    }

private:
    std::function<void(QCloseEvent*)> onClose_;
};

} // namespace

void prepare(QWidget* window)
{
    new WindowPlace(window, clientOrigin);
    for (QPushButton* button : window->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        button->raise();
    // Text ends at the right edge of the client area as laid out, whatever size the window is
    // given later.
    for (TextLabel* label : window->findChildren<TextLabel*>(Qt::FindDirectChildrenOnly))
        label->setRightBoundary(window->width());
}

void show(QWidget* window)
{
    if (WindowPlace* place = WindowPlace::of(window))
        place->restore();
    else
        // A window minimised before it was hidden would otherwise come back iconic.
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

void setMainWindow(QWidget* mainWindow)
{
    theMainWindow = mainWindow;
    new CloseRequestFilter(mainWindow, [](QCloseEvent* event) {
        event->accept();
        failurereport::markRunEnding();
        QCoreApplication::quit();
    });
}

void returnToMainWindow(QWidget* window)
{
    show(theMainWindow);
    window->hide();
}

void closeReturnsToMainWindow(QWidget* window)
{
    new CloseRequestFilter(window, [window](QCloseEvent* event) {
        event->ignore();
        returnToMainWindow(window);
    });
}

namespace {

// A window as screen readers take it: the window role, and its title as its name unless it has
// a name of its own. The name is given here rather than left to the toolkit, whose widget
// interface has not always named a window by its title.
class AccessibleWindow : public QAccessibleWidget {
public:
    explicit AccessibleWindow(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return QAccessibleWidget::text(kind);
        const QString name = widget()->accessibleName();
        return name.isEmpty() ? widget()->windowTitle() : name;
    }
};

// The toolkit describes a widget by the most derived class it knows; a window that is a plain
// widget reaches the class QWidget and would be a mere client area, which screen readers do not
// take for a window.
QAccessibleInterface* accessibleWindow(const QString& className, QObject* object)
{
    if (className != QLatin1String("QWidget") || !object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    return widget->isWindow() ? new AccessibleWindow(widget) : nullptr;
}

} // namespace

void exposeToAccessibility()
{
    QAccessible::installFactory(accessibleWindow);
}

} // namespace windowframe

#include "windowframe.moc"

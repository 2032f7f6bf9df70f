/*
 * Makes a screen reader speak a text, by one of two implementations chosen at compile time from
 * the Qt version. The older one installs a factory that gives the notice widget the Notification
 * role, then shows and hides one notice kept per window.
 */
#include "controls/spokennotice.h"

#include <QAccessibleWidget>

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

SpokenNotice::SpokenNotice(QWidget* window) : QWidget(window) {}

void SpokenNotice::say(QWidget* window, const QString& text)
{
    QAccessibleAnnouncementEvent announcement(window, text);
    QAccessible::updateAccessibility(&announcement);
}

#else

namespace {

QAccessibleInterface* accessibleNotice(const QString& className, QObject* object)
{
    if (className == QLatin1String("SpokenNotice") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    return nullptr;
}

} // namespace

SpokenNotice::SpokenNotice(QWidget* window) : QWidget(window)
{
    // The static initializer installs the factory once per process, however many notices are made.
    static const bool exposed = [] {
        QAccessible::installFactory(accessibleNotice);
        return true;
    }();
    Q_UNUSED(exposed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
    hide();
}

void SpokenNotice::say(QWidget* window, const QString& text)
{
    auto* notice = window->findChild<SpokenNotice*>(QString(), Qt::FindDirectChildrenOnly);
    if (!notice)
        notice = new SpokenNotice(window);
    // Named before show(), so the text is in place when the notice appears.
    notice->setAccessibleName(text);
    notice->show();
    notice->hide();
}

#endif

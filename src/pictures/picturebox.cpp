/*
 * Holds one picture and paints it scaled into the rectangle that drawingrule derives from the
 * picture's and the box's sizes. Changing the picture only stores it and schedules a repaint; the
 * rectangle is worked out anew at each paint, so a resize leaves no stale state.
 */
#include "pictures/picturebox.h"

#include "pictures/drawingrule.h"
#include "pictures/embeddedpictures.h"

#include <QAccessibleWidget>
#include <QPainter>

namespace {

QAccessibleInterface* accessibleImage(const QString& className, QObject* object)
{
    if (className == QLatin1String("PictureBox") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    // Null tells Qt that this factory does not handle the class, so other factories get their
    // turn.
    return nullptr;
}

} // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void PictureBox::setPicture(Picture picture)
{
    picture_ = std::move(picture);
    update();
}

void PictureBox::clear()
{
    if (picture_.isNull())
        return;
    picture_ = Picture();
    update();
}

void PictureBox::setEmbeddedPicture(const QString& resourcePath)
{
    setPicture(embeddedpictures::picture(resourcePath));
    // Stored last, so a lookup that throws changes neither the picture nor the name.
    embeddedPicture_ = resourcePath;
}

QRect PictureBox::destination() const
{
    return drawingrule::destination(picture_.size(), size());
}

void PictureBox::paintEvent(QPaintEvent*)
{
    const QRect target = destination();
    if (picture_.isNull() || target.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setClipRect(rect());
    painter.drawImage(target, picture_);
}

void PictureBox::exposeToAccessibility()
{
    QAccessible::installFactory(accessibleImage);
}

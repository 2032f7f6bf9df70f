#include "pictures/picturebox.h"

#include "failures/failure.h"
#include "pictures/drawingrule.h"
#include "pictures/jpegdecoder.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QFile>
#include <QPainter>

namespace {

QAccessibleInterface* accessibleImage(const QString& className, QObject* object)
{
    if (className == QLatin1String("PictureBox") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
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
    // Two windows show the same embedded picture: the second shares the first one's pixels.
    const PictureBox* showing = nullptr;
    for (QWidget* widget : QApplication::allWidgets()) {
        const auto* box = qobject_cast<const PictureBox*>(widget);
        if (box && box != this && box->showsEmbeddedPicture(resourcePath)) {
            showing = box;
            break;
        }
    }
    if (showing) {
        setPicture(showing->picture_);
    } else {
        QFile resource(resourcePath);
        if (!resource.open(QIODevice::ReadOnly))
            throw Failure("Embedded picture not found: " + resourcePath.toStdString());
        setPicture(jpeg::decode(resource.readAll()));
    }
    embeddedPicture_ = resourcePath;
    embeddedPictureKey_ = picture_.cacheKey();
}

bool PictureBox::showsEmbeddedPicture(const QString& resourcePath) const
{
    return embeddedPicture_ == resourcePath && picture_.cacheKey() == embeddedPictureKey_;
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

/*
 * Paints a shape on a private transparent layer and draws that layer onto the target painter on
 * destruction, so the target must stay active until then.
 */
#include "panel.h"

Panel::Panel(QPainter& target, const QPainterPath& shape, const QBrush& brush)
    : target_(target), shape_(shape)
{
    const QRect device(0, 0, target.device()->width(), target.device()->height());
    area_ = target.transform().map(shape).boundingRect().toAlignedRect().adjusted(-2, -2, 2, 2) &
            device;
    layer_ =
        QImage(area_.isEmpty() ? QSize(1, 1) : area_.size(), QImage::Format_ARGB32_Premultiplied);
    layer_.fill(Qt::transparent);
    painter_.begin(&layer_);
    painter_.setRenderHints(target.renderHints());
    // The extra shift puts area_'s corner at the layer's origin: with area_ at (100, 50), target
    // pixel (120, 80) lands on (20, 30).
    painter_.setTransform(target.transform() * QTransform::fromTranslate(-area_.x(), -area_.y()));
    painter_.fillPath(shape, brush);
    // From here on painting keeps the layer's alpha, which holds later strokes inside the shape.
    painter_.setCompositionMode(QPainter::CompositionMode_SourceAtop);
}

Panel::~Panel()
{
    painter_.end();
    if (area_.isEmpty())
        return;
    target_.save();
    target_.resetTransform();
    target_.drawImage(area_.topLeft(), layer_);
    target_.restore();
}

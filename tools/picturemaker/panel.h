#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>

// A shape painted on a layer of its own, so that the shading, seams and wheel wells drawn onto
// it afterwards stay inside its antialiased edge (a clip path in the raster engine would leave
// them jagged). The layer goes onto the target when the panel is destroyed.
class Panel {
public:
    // The shape is in the target painter's current coordinates and is filled with the brush.
    Panel(QPainter& target, const QPainterPath& shape, const QBrush& brush);
    ~Panel();

    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    // Paints onto the panel only, in the target's coordinates.
    QPainter& painter() { return painter_; }
    const QPainterPath& shape() const { return shape_; }

private:
    QPainter& target_;
    QPainterPath shape_;
    QRect area_;
    QImage layer_;
    QPainter painter_;
};

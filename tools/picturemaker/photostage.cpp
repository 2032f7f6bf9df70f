/*
 * Composes one picture on a single canvas that starts as a copy of the backdrop. A caller takes a
 * transparent layer of the canvas size, paints a subject on it in picture coordinates and hands it
 * to place(), which adds the reflection, the shadow and then the subject. No subject is
 * remembered, so each call simply paints over the earlier ones. The vignette darkens only what is
 * already on the canvas and therefore belongs after the last subject.
 */
#include "photostage.h"

#include "imagefilters.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace {

// A soft elliptical shadow: a radial gradient squeezed to the ellipse.
void softEllipse(QPainter& painter, QPointF centre, qreal halfWidth, qreal halfHeight, qreal alpha)
{
    // A zero scale would give a transform that cannot be inverted, so flat ellipses are dropped
    // here.
    if (halfWidth <= 0 || halfHeight <= 0)
        return;
    painter.save();
    painter.translate(centre);
    painter.scale(halfWidth, halfHeight);
    QRadialGradient gradient(QPointF(0, 0), 1);
    gradient.setColorAt(0.0, QColor(0, 0, 0, static_cast<int>(255 * alpha)));
    gradient.setColorAt(0.5, QColor(0, 0, 0, static_cast<int>(150 * alpha)));
    gradient.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(QPointF(0, 0), 1, 1);
    painter.restore();
}

} // namespace

PhotoStage::PhotoStage(QImage backdrop)
    : canvas_(backdrop.convertToFormat(QImage::Format_ARGB32_Premultiplied))
{
}

QImage PhotoStage::newLayer() const
{
    QImage layer(canvas_.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    return layer;
}

void PhotoStage::place(QImage subject, const Placement& placement)
{
    // The tint comes before the blur and keeps the subject's alpha, so haze colours the subject
    // but not the empty layer around it.
    if (placement.haze.alpha() > 0) {
        QPainter tint(&subject);
        tint.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        tint.fillRect(subject.rect(), placement.haze);
    }
    imagefilters::blur(subject, placement.blur);

    // The order is the stacking order: the shadow darkens the reflection, and the subject covers
    // both.
    if (placement.reflection > 0)
        paintReflection(subject, placement);
    paintShadow(placement);

    QPainter painter(&canvas_);
    painter.drawImage(0, 0, subject);
}

void PhotoStage::paintShadow(const Placement& placement)
{
    const Footprint& footprint = placement.footprint;
    const qreal span = footprint.right - footprint.left;
    // A default Footprint has no span and so gets no shadow at all, not even under its contacts.
    if (span <= 0)
        return;
    QPainter painter(&canvas_);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal strength = placement.shadowStrength;
    const QPointF middle((footprint.left + footprint.right) / 2, placement.groundY);
    // The broad shade of the whole body, then the dark patch where each tyre stands.
    softEllipse(painter, middle, span * 0.62, span * 0.085, strength * 0.55);
    // With a span of 1000 the broad shade reaches 620 to each side of the middle, 120 past the
    // body, while this narrower one ends level with it.
    softEllipse(painter, middle, span * 0.50, span * 0.035, strength * 0.55);
    for (const QPointF& contact : footprint.contacts)
        softEllipse(painter, contact + QPointF(0, footprint.contactWidth * 0.05),
                    footprint.contactWidth * 1.1, footprint.contactWidth * 0.22, strength);
}

void PhotoStage::paintReflection(const QImage& subject, const Placement& placement)
{
    const int mirrorY = static_cast<int>(std::lround(placement.groundY));
    QImage reflection = imagefilters::mirroredAbout(subject, mirrorY);
    {
        // Fade out with the distance from the ground line.
        QPainter fade(&reflection);
        // DestinationIn multiplies the reflection's alpha by the gradient's alpha, so the black in
        // the stops never shows.
        fade.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient gradient(0, placement.groundY, 0,
                                 placement.groundY + placement.reflectionDepth);
        // With groundY 800, reflectionDepth 200 and reflection 0.4, the alpha is 102 at y 800, 48
        // at y 870 and 0 from y 1000 down.
        gradient.setColorAt(0.0, QColor(0, 0, 0, static_cast<int>(255 * placement.reflection)));
        gradient.setColorAt(0.35, QColor(0, 0, 0, static_cast<int>(120 * placement.reflection)));
        gradient.setColorAt(1.0, QColor(0, 0, 0, 0));
        fade.fillRect(reflection.rect(), gradient);
    }
    imagefilters::blur(reflection, placement.reflectionBlur);
    QPainter painter(&canvas_);
    painter.drawImage(0, 0, reflection);
}

void PhotoStage::vignette(qreal strength)
{
    QPainter painter(&canvas_);
    const QRectF area = canvas_.rect();
    // Half the diagonal puts the last stop exactly on the corners. A 1600 by 1200 picture gets
    // radius 1000 and stays unchanged within 550 pixels of the centre.
    const qreal radius = std::hypot(area.width(), area.height()) / 2;
    QRadialGradient gradient(area.center(), radius);
    gradient.setColorAt(0.0, QColor(0, 0, 0, 0));
    gradient.setColorAt(0.55, QColor(0, 0, 0, 0));
    gradient.setColorAt(1.0, QColor(0, 0, 0, static_cast<int>(255 * strength)));
    painter.fillRect(area, gradient);
}

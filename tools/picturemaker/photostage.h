#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>

#include <vector>

// Where a painted subject touches the ground, in picture pixels: the stage lays its shadow from
// this.
struct Footprint {
    qreal left = 0;
    qreal right = 0;
    std::vector<QPointF> contacts; // where each tyre (or stand foot) meets the ground
    qreal contactWidth = 0;        // how wide each one's own dark patch is
};

// A picture being composed the way it would be photographed: the backdrop first, then subjects
// from the back to the front, each with its shadow and, on a polished floor, its reflection.
class PhotoStage {
public:
    struct Placement {
        qreal groundY = 0;
        Footprint footprint;
        qreal shadowStrength = 0.6;
        qreal reflection = 0;      // opacity of the floor reflection at the ground line
        qreal reflectionDepth = 0; // how far below the ground line it has faded out
        int reflectionBlur = 2;
        int blur = 0;                  // out of focus, for subjects far behind
        QColor haze = Qt::transparent; // air between the camera and a subject far back
    };

    explicit PhotoStage(QImage backdrop);

    QImage newLayer() const; // transparent, the size of the picture
    void place(QImage subject, const Placement& placement);

    // Darkens the corners as a lens does.
    void vignette(qreal strength);

    const QImage& picture() const { return canvas_; }
    QImage& canvas() { return canvas_; }

private:
    void paintShadow(const Placement& placement);
    void paintReflection(const QImage& subject, const Placement& placement);

    QImage canvas_;
};

#pragma once

#include "photostage.h"

#include <QColor>
#include <QPainter>

struct MotorcycleDesign {
    enum class Engine {
        VTwin,  // cylinders in a V under the tank
        Boxer,  // horizontally opposed, cylinders standing out either side low down
        Single, // one tall cylinder, as racing machines had
    };

    QColor paint = QColor(80, 86, 52);
    QColor trim = QColor(214, 222, 232);
    QColor leather = QColor(110, 66, 36);
    Engine engine = Engine::VTwin;
    bool mattFinish = false;
    bool saddlebags = false;
    bool sidecar = false;
    bool sidecarGun = false;
    bool pinstripes = false;
    bool racing = false; // clip-on bars, long tank, megaphone, front number plate
    bool star = false;   // the white star painted on service machines
    bool workshopStand = false;
};

// Draws a motorcycle in side view, left side showing, front to the right; units and layout as
// for the cars (about a centimetre, on a ground line).
class MotorcyclePainter {
public:
    explicit MotorcyclePainter(const MotorcycleDesign& design);

    qreal length() const { return frontEnd_ - rearEnd_; }
    qreal height() const { return top_; }

    Footprint paint(QPainter& painter, qreal centreX, qreal groundY, qreal pixelLength,
                    bool facingRight) const;

private:
    void paintSidecar(QPainter& p) const;
    void paintStand(QPainter& p) const;
    void paintWheel(QPainter& p, QPointF centre) const;
    void paintMudguards(QPainter& p) const;
    void paintFrame(QPainter& p) const;
    void paintEngine(QPainter& p) const;
    void paintExhaust(QPainter& p) const;
    void paintTank(QPainter& p) const;
    void paintSeat(QPainter& p) const;
    void paintFrontEnd(QPainter& p) const;
    void paintSaddlebag(QPainter& p) const;
    QBrush finish(QColor colour, qreal top, qreal bottom) const;

    MotorcycleDesign design_;
    qreal wheelRadius_ = 33;
    qreal wheelbase_ = 142;
    qreal lift_ = 0; // raised off the floor by the stand
    qreal rearEnd_ = 0;
    qreal frontEnd_ = 0;
    qreal top_ = 0;
};

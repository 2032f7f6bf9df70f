#pragma once

#include "cardesign.h"
#include "outline.h"
#include "photostage.h"

#include <QPainter>

// Draws a car in side view. The drawing is laid out in units of about a centimetre on a ground
// line, front to the right, and scaled onto the picture at the end.
class CarPainter {
public:
    explicit CarPainter(const CarDesign& design);

    qreal length() const { return layout_.frontEnd - layout_.rearEnd; }
    qreal height() const { return layout_.top; }

    // Paints the car standing on groundY, `pixelLength` long from bumper to bumper, centred on
    // centreX. Returns where its tyres touch the ground.
    Footprint paint(QPainter& painter, qreal centreX, qreal groundY, qreal pixelLength,
                    bool facingRight) const;

private:
    struct Layout {
        qreal wheelRadius = 35;
        qreal rearWheel = 0;
        qreal frontWheel = 0;
        qreal tail = 0; // rear end of the body
        qreal nose = 0; // front of the bonnet or grille
        qreal rearEnd = 0;
        qreal frontEnd = 0;
        qreal sill = 0;
        qreal belt = 0;
        qreal bonnet = 0;      // bonnet height at the windscreen
        qreal bonnetFront = 0; // at the radiator or nose
        qreal roof = 0;
        qreal cowl = 0;       // foot of the windscreen
        qreal cabinRear = 0;  // where the roof comes down at the back
        qreal board = 0;      // running board height; 0 when there is none
        qreal windscreen = 0; // open bodies: how high the screen stands above the belt
        qreal cockpitDip = 0; // cut-down doors of sporting open bodies
        qreal wellGap = 4;    // between tyre and wheel arch
        qreal top = 0;        // highest point, for layout
    };

    void layOut();
    bool isOpen() const;
    bool hasSeparateWings() const;

    void paintUnderbody(QPainter& p) const;
    void paintInterior(QPainter& p) const;
    void paintBody(QPainter& p) const;
    void paintCabin(QPainter& p) const;
    void paintOpenTop(QPainter& p) const;
    void paintWings(QPainter& p) const;
    void paintFront(QPainter& p) const;
    void paintRear(QPainter& p) const;
    void paintSideSpare(QPainter& p) const;
    void paintMicro(QPainter& p) const;
    void paintRunabout(QPainter& p) const;

    QPainterPath bodyOutline() const;
    QBrush paintBrush(QColor colour, qreal top, qreal bottom) const;
    void paintWells(QPainter& p) const;
    void paintBulletLamp(QPainter& p, QPointF front, qreal length, qreal height) const;
    void paintSeat(QPainter& p, qreal x, qreal height) const;

    CarDesign design_;
    Layout layout_;
};

/*
 * Draws a motorcycle side-on from a design's options and reports where it meets the ground, in
 * picture coordinates. The constructor fixes the measurements, with x running forward from the
 * rear axle and the ground at height zero; the painting call then sets up one transform and runs
 * the part painters from back to front. Parts share those measurements, so a point moved in one
 * part often has to move in its neighbours. Fills count on there being no pen, so a part that sets
 * one on the shared painter clears it again. Heights passed to at() appear as negative y in
 * rectangles and gradients.
 */
#include "motorcyclepainter.h"

#include "outline.h"
#include "panel.h"
#include "surfaces.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using surfaces::mix;
using surfaces::shade;

namespace {

// With a sidecar on the near side the machine stands further away: its ground line shows
// higher up.
constexpr qreal kMachineRise = 12;

const QColor kFrameBlack(26, 26, 28);
const QColor kAlloy(168, 170, 168);

void tube(QPainter& p, QPointF from, QPointF to, qreal width, QColor colour)
{
    QLinearGradient lit(from + QPointF(0, -width / 2), from + QPointF(0, width / 2));
    lit.setColorAt(0.0, shade(colour, 1.6));
    lit.setColorAt(0.5, colour);
    lit.setColorAt(1.0, shade(colour, 0.6));
    p.setPen(QPen(QBrush(colour), width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    p.setPen(QPen(QColor(255, 255, 255, 40), width * 0.3, Qt::SolidLine, Qt::RoundCap));
    const QPointF normal(0, -width * 0.22);
    p.drawLine(from + normal, to + normal);
    p.setPen(Qt::NoPen);
}

// A slice of a ring, with angles in degrees anticlockwise from three o'clock. The outer arc runs
// forward and the inner one back, so arcTo joins them at one end and closing the path joins the
// other. From 25 to 205 it covers half a turn over the top.
QPainterPath band(QPointF centre, qreal inner, qreal outer, qreal fromDegrees, qreal toDegrees)
{
    QPainterPath path;
    const QRectF outerBox(centre.x() - outer, centre.y() - outer, 2 * outer, 2 * outer);
    const QRectF innerBox(centre.x() - inner, centre.y() - inner, 2 * inner, 2 * inner);
    path.arcMoveTo(outerBox, fromDegrees);
    path.arcTo(outerBox, fromDegrees, toDegrees - fromDegrees);
    path.arcTo(innerBox, toDegrees, fromDegrees - toDegrees);
    path.closeSubpath();
    return path;
}

// Ten points 36 degrees apart alternate between the full radius and 0.4 of it, which makes five
// tips. A radius of 7.5 puts the inner corners at 3.
QPainterPath star(QPointF centre, qreal radius)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const qreal r = i % 2 == 0 ? radius : radius * 0.4;
        const QPointF point = onCircle(centre, r, 90 + i * 36.0);
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

// A finned cylinder barrel standing on its base centre, tilted from the vertical.
void paintBarrel(QPainter& p, QPointF base, qreal tiltDegrees, qreal length, qreal width,
                 QColor metal)
{
    // The tilt must not reach the next part, hence the save and restore. Within it the barrel
    // grows towards negative y, and a positive angle leans it forward.
    p.save();
    p.translate(base);
    p.rotate(tiltDegrees);
    const int fins = 9;
    for (int i = 0; i < fins; ++i) {
        const qreal y = -length * (i + 0.5) / fins;
        const qreal half = width / 2 * (i < fins - 2 ? 1.0 : 0.9);
        p.setBrush(surfaces::chrome(y - 2, y + 2, metal));
        p.drawRoundedRect(QRectF(-half, y - length / fins * 0.35, 2 * half, length / fins * 0.7),
                          1.2, 1.2);
    }
    // The dark core covers the middle of the first set of fins and the second set goes over the
    // core, so it shows only in the gaps. A length of 30 spaces the fins 3.33 apart and makes the
    // upper set 2.13 high, leaving gaps of 1.2.
    p.setBrush(shade(metal, 0.35));
    p.drawRect(QRectF(-width * 0.3, -length, width * 0.6, length));
    for (int i = 0; i < fins; ++i) {
        const qreal y = -length * (i + 0.5) / fins;
        p.setBrush(surfaces::chrome(y - 2, y + 2, metal));
        p.drawRoundedRect(QRectF(-width / 2, y - length / fins * 0.32, width, length / fins * 0.64),
                          1.2, 1.2);
    }
    p.setBrush(surfaces::chrome(-length - 8, -length, metal));
    p.drawRoundedRect(QRectF(-width * 0.42, -length - 7, width * 0.84, 8), 3, 3);
    p.restore();
}

} // namespace

// Works out the extents once, in design units. A plain road machine runs from -33 - 6 = -39 to 144
// + 33 + 4 = 181; saddlebags or a sidecar move the rear end to -47. The lift is non-zero only on
// the workshop stand.
MotorcyclePainter::MotorcyclePainter(const MotorcycleDesign& design) : design_(design)
{
    wheelRadius_ = design.racing ? 34 : 33;
    wheelbase_ = design.racing ? 140 : 144;
    lift_ = design.workshopStand ? 9 : 0;
    rearEnd_ = -wheelRadius_ - 6 - (design.saddlebags || design.sidecar ? 8 : 0);
    frontEnd_ = wheelbase_ + wheelRadius_ + 4;
    top_ = 124 + lift_;
    // The gun's muzzle ends at x 212, beyond the front wheel's 181, so the machine's length has to
    // take it in or the drawing would overrun the width asked for.
    if (design.sidecar && design.sidecarGun) {
        frontEnd_ = std::max(frontEnd_, 212.0);
        top_ = 124 + kMachineRise;
    }
}

// Top and bottom are y values in the current transform, so the top is the more negative one. They
// should span the part being filled, as they place its shading.
QBrush MotorcyclePainter::finish(QColor colour, qreal top, qreal bottom) const
{
    if (design_.mattFinish)
        return surfaces::matt(colour, top, bottom);
    return surfaces::lacquer(colour, top, bottom);
}

// Centres the machine on centreX, stands it on groundY and scales it by its length. The caller's
// painter state is restored before the footprint is worked out.
Footprint MotorcyclePainter::paint(QPainter& painter, qreal centreX, qreal groundY,
                                   qreal pixelLength, bool facingRight) const
{
    const qreal scale = pixelLength / length();
    const qreal middle = (rearEnd_ + frontEnd_) / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The order matters: the last translate acts first, bringing the middle of the machine to
    // zero, so that the negative scale mirrors it in place. Only then is it moved to its spot in
    // the picture.
    painter.translate(centreX, groundY);
    painter.scale(facingRight ? scale : -scale, scale);
    painter.translate(-middle, 0);
    painter.setPen(Qt::NoPen);

    if (design_.workshopStand)
        paintStand(painter);

    painter.save();
    // Only the machine itself is raised. The stand and the sidecar are drawn outside this save and
    // restore because their feet and wheel belong on the ground line.
    painter.translate(0, -lift_ - (design_.sidecar ? kMachineRise : 0));
    // Later parts hide the joints of earlier ones: the crankcase covers the frame tubes, the tank
    // covers the top of the engine, the seat laps over the tank's tail, and the fork and lamp come
    // last.
    paintFrame(painter);
    paintWheel(painter, at(0, wheelRadius_));
    paintWheel(painter, at(wheelbase_, wheelRadius_));
    paintMudguards(painter);
    if (design_.saddlebags)
        paintSaddlebag(painter);
    paintEngine(painter);
    paintExhaust(painter);
    paintTank(painter);
    paintSeat(painter);
    paintFrontEnd(painter);
    painter.restore();
    // The sidecar is on the near side, so it goes over the finished machine.
    if (design_.sidecar)
        paintSidecar(painter);
    painter.restore();

    const qreal direction = facingRight ? 1 : -1;
    // Repeats the painter's transform by hand, because the footprint is in picture coordinates.
    // With a middle of 71, a scale of 2 and centreX 400, the rear contact at x 0 lands on 258
    // facing right and on 542 facing left.
    auto toPicture = [&](qreal x) { return centreX + (x - middle) * scale * direction; };
    Footprint footprint;
    // Facing left swaps the two ends, so they are sorted here to keep left below right.
    footprint.left = std::min(toPicture(rearEnd_), toPicture(frontEnd_));
    footprint.right = std::max(toPicture(rearEnd_), toPicture(frontEnd_));
    // On the stand the wheels hang in the air, so the contacts are its two feet, at the same x
    // values as the legs in paintStand. This case comes first and wins over a sidecar.
    if (design_.workshopStand) {
        footprint.contacts = {{toPicture(30), groundY}, {toPicture(96), groundY}};
    } else if (design_.sidecar) {
        // The machine's wheels touch 12 units higher in the picture than the sidecar's wheel,
        // which has a contact of its own at x 74. These numbers must follow any change to the rise
        // or to that wheel's place.
        const qreal machineGround = groundY - kMachineRise * scale;
        footprint.contacts = {{toPicture(0), machineGround},
                              {toPicture(wheelbase_), machineGround},
                              {toPicture(74), groundY}};
    } else {
        footprint.contacts = {{toPicture(0), groundY}, {toPicture(wheelbase_), groundY}};
    }
    footprint.contactWidth = wheelRadius_ * scale * 0.5;
    return footprint;
}

void MotorcyclePainter::paintStand(QPainter& p) const
{
    // A trestle under the crankcase, painted workshop grey.
    const QColor steel(96, 104, 110);
    // The crankcase bottom lies at height 20 on the machine, and the stand is drawn outside the
    // lifted transform, so the lift is added here: 20 + 9 = 29.
    const qreal top = 20 + lift_;
    p.setBrush(surfaces::matt(steel, -top - 3, -top + 3));
    p.drawRoundedRect(QRectF(26, -top - 3, 74, 6), 1.5, 1.5);
    for (const qreal x : {30.0, 96.0}) {
        QPainterPath leg;
        leg.moveTo(x - 2, -top);
        leg.lineTo(x + 2, -top);
        leg.lineTo(x + 5, 0);
        leg.lineTo(x - 5, 0);
        leg.closeSubpath();
        p.fillPath(leg, surfaces::matt(steel, -top, 0));
        p.setBrush(QColor(40, 40, 40));
        p.drawRoundedRect(QRectF(x - 8, -2.5, 16, 2.5), 1, 1);
    }
    p.setPen(QPen(shade(steel, 0.8), 2.5));
    p.drawLine(at(32, 6), at(94, 6));
    p.setPen(Qt::NoPen);
}

// Works from the ground up without the machine's rise. The spare goes first so that the tub hides
// part of it, and the wheel goes over the tub.
void MotorcyclePainter::paintSidecar(QPainter& p) const
{
    const QColor paint = design_.paint;
    // Slightly smaller than the machine's wheels: 33 gives 31.35. Centring the wheel at this same
    // height makes it touch the ground.
    const qreal r = wheelRadius_ * 0.95;
    // The spare on the tub's tail
    const QPointF spare = at(2, 58);
    p.setBrush(QColor(24, 24, 24));
    p.drawEllipse(spare, r * 0.9, r * 0.9);
    p.setBrush(surfaces::dome(spare, r * 0.5, shade(paint, 0.85)));
    p.drawEllipse(spare, r * 0.5, r * 0.5);

    // A boat-shaped tub with a rolled rim, its nose towards the front
    const std::vector<Corner> tub = {{at(14, 34), 10}, {at(4, 56), 18},   {at(16, 80), 14},
                                     {at(96, 82), 24}, {at(150, 72), 30}, {at(166, 50), 16},
                                     {at(144, 32), 12}};
    {
        Panel body(p, roundedOutline(tub), finish(paint, -82, -30));
        QPainter& q = body.painter();
        q.setPen(QPen(QColor(0, 0, 0, 90), 1.2));
        q.drawLine(at(8, 70), at(150, 64));
        q.setPen(Qt::NoPen);
        // Mudguard over its wheel, and a step
        q.fillPath(band(at(74, r), r + 1, r + 7, 20, 160),
                   surfaces::matt(shade(paint, 0.9), -(2 * r + 7), -r));
        // The dark disc covers the inner unit of the mudguard and reaches 2 units past the tyre,
        // so a black gap remains between the wheel and the 5 units of guard still showing.
        q.fillPath(circle(at(74, r), r + 2), QColor(16, 16, 16));
    }
    // Its wheel, in the arch of the tub
    p.setBrush(QColor(22, 22, 22));
    p.drawEllipse(at(74, r), r, r);
    p.setBrush(surfaces::dome(at(74, r), r * 0.6, shade(paint, 0.8)));
    p.drawEllipse(at(74, r), r * 0.55, r * 0.55);
    p.setBrush(surfaces::dome(at(74, r), r * 0.2, kAlloy));
    p.drawEllipse(at(74, r), r * 0.2, r * 0.2);
    p.setBrush(QColor(30, 30, 30));
    p.drawRoundedRect(QRectF(108, -36, 26, 4), 1.5, 1.5);
    // Cockpit rim, the passenger's seat back and the apron over his knees
    p.setBrush(surfaces::chrome(-85, -80, shade(paint, 0.8)));
    p.drawRoundedRect(QRectF(14, -85, 94, 5), 2.5, 2.5);
    p.setBrush(surfaces::matt(QColor(66, 52, 38), -102, -82));
    p.drawRoundedRect(QRectF(24, -102, 20, 22), 6, 6);
    p.setBrush(surfaces::matt(shade(paint, 0.75), -92, -82));
    p.drawRoundedRect(QRectF(52, -90, 54, 8), 4, 4);

    // The pieces meet end to end along x: receiver from 106 to 146, jacket to 198, muzzle to 212.
    // The constructor's front end depends on that last value.
    if (design_.sidecarGun) {
        const QColor gunmetal(44, 46, 48);
        // Pintle post on the tub's nose
        tube(p, at(126, 78), at(128, 104), 4, gunmetal);
        // Butt, receiver, barrel in its perforated jacket, and the twin drum magazine
        QPainterPath butt;
        butt.moveTo(at(108, 110));
        butt.lineTo(at(82, 102));
        butt.lineTo(at(80, 111));
        butt.lineTo(at(108, 115));
        butt.closeSubpath();
        p.fillPath(butt, surfaces::matt(QColor(70, 54, 40), -115, -102));
        p.setBrush(surfaces::chrome(-118, -104, gunmetal));
        p.drawRoundedRect(QRectF(106, -118, 40, 12), 2, 2);
        p.setBrush(surfaces::chrome(-116.5, -109.5, gunmetal));
        p.drawRoundedRect(QRectF(146, -116.5, 52, 7), 2, 2);
        p.setBrush(QColor(14, 14, 14));
        for (int i = 0; i < 6; ++i)
            p.drawEllipse(at(152 + i * 7.5, 113), 2, 1.6);
        p.setBrush(surfaces::chrome(-115, -111, gunmetal));
        p.drawRoundedRect(QRectF(198, -115, 14, 4), 1, 1);
        p.setBrush(surfaces::chrome(-107, -97, gunmetal));
        // The two drums are 14 apart with a half-width of 7, so they just touch at x 125.
        p.drawEllipse(at(118, 102), 7, 5);
        p.drawEllipse(at(132, 102), 7, 5);
        p.setPen(QPen(gunmetal, 1.6));
        p.drawLine(at(170, 109), at(150, 105));
        p.setPen(Qt::NoPen);
    }
}

// Builds the wheel from the outside in. The same routine serves both ends, with the centre one
// radius above the ground so that the tyre rests on it.
void MotorcyclePainter::paintWheel(QPainter& p, QPointF c) const
{
    const qreal r = wheelRadius_;
    QRadialGradient tyre(c, r);
    tyre.setColorAt(0.75, QColor(40, 40, 40));
    tyre.setColorAt(0.9, QColor(26, 26, 26));
    tyre.setColorAt(1.0, QColor(12, 12, 12));
    // A ring, so that the frame and whatever stands behind show through the spokes
    QPainterPath ring;
    // Two circles in one path leave a hole under the default odd-even fill. The rim, stroked from
    // 0.75 to 0.81 of the radius, then covers the tyre's inner edge at 0.76.
    ring.addEllipse(c, r, r);
    ring.addEllipse(c, r * 0.76, r * 0.76);
    p.fillPath(ring, tyre);

    const QColor rim = design_.mattFinish ? shade(design_.paint, 0.9) : design_.trim;
    p.setPen(QPen(surfaces::chrome(c.y() - r * 0.8, c.y() + r * 0.8, rim), r * 0.06));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r * 0.78, r * 0.78);
    p.setPen(QPen(QColor(190, 194, 198), 0.7));
    // Each spoke meets the rim 9 degrees after the last, while its hub end is turned 24 degrees
    // alternately one way and the other, so neighbours cross: the first runs from 24 to 0, the
    // second from -15 to 9.
    for (int i = 0; i < 40; ++i) {
        const qreal angle = i * 9.0;
        p.drawLine(onCircle(c, r * 0.12, angle + (i % 2 == 0 ? 24 : -24)),
                   onCircle(c, r * 0.75, angle));
    }
    p.setPen(Qt::NoPen);
    // Drawn after the spokes to hide their inner ends, which stop at 0.12 of the radius.
    p.setBrush(surfaces::dome(c, r * 0.3, kAlloy));
    p.drawEllipse(c, r * 0.27, r * 0.27);
    p.setBrush(shade(kAlloy, 0.5));
    p.drawEllipse(c, r * 0.08, r * 0.08);
}

// Guards start 2 units clear of the tyre. Racing ones are 4 units deep instead of 6 and cover less
// of the wheel: 110 degrees at the rear against 180.
void MotorcyclePainter::paintMudguards(QPainter& p) const
{
    const qreal r = wheelRadius_;
    const QPointF rear = at(0, r);
    const QPointF front = at(wheelbase_, r);
    const QColor paint = design_.paint;
    const QPainterPath rearGuard =
        design_.racing ? band(rear, r + 2, r + 6, 40, 150) : band(rear, r + 2, r + 8, 25, 205);
    const QPainterPath frontGuard =
        design_.racing ? band(front, r + 2, r + 6, 35, 140) : band(front, r + 2, r + 8, 15, 165);
    // Iterating over addresses lets the body tell which guard it has and pick the matching wheel
    // centre for the stripe.
    for (const QPainterPath* guard : {&rearGuard, &frontGuard}) {
        Panel panel(p, *guard, finish(paint, -(2 * r + 8), -r));
        if (design_.pinstripes) {
            panel.painter().setPen(QPen(QColor(240, 236, 226), 0.8));
            panel.painter().setBrush(Qt::NoBrush);
            const QPointF centre = guard == &rearGuard ? rear : front;
            // A whole circle is drawn, relying on the panel to keep it to the guard. Its radius, r
            // + 5, is the middle of a road guard and still falls within a racing one.
            panel.painter().drawEllipse(centre, r + 5, r + 5);
        }
    }
    if (!design_.racing) {
        p.setPen(QPen(kFrameBlack, 1.8));
        // The stays end at r + 4, inside the guard's depth, and at angles the guards cover: 200
        // lies within 25 to 205, and 25 within 15 to 165.
        p.drawLine(rear, onCircle(rear, r + 4, 200));
        p.drawLine(front, onCircle(front, r + 4, 25));
        p.setPen(Qt::NoPen);
        // Luggage carrier over the rear guard
        p.setPen(QPen(kFrameBlack, 2.2));
        p.drawLine(at(-26, 84), at(24, 88));
        p.drawLine(at(-20, 84), at(-8, 74));
        p.drawLine(at(16, 88), at(10, 72));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(190, 30, 24));
        p.drawRoundedRect(QRectF(-r - 8, -r - 14, 4, 6), 1, 1);
    }
}

// Joins a few shared points with tubes. The steering head moves with the wheelbase while the seat
// and engine points stay fixed, so only the tubes that reach forward change length. A racing
// machine gets a black frame even with a matt finish.
void MotorcyclePainter::paintFrame(QPainter& p) const
{
    const qreal w = wheelbase_;
    const qreal r = wheelRadius_;
    const QColor frame = design_.racing
                             ? kFrameBlack
                             : (design_.mattFinish ? shade(design_.paint, 0.85) : kFrameBlack);
    const QPointF headTop = at(w - 34, 106);
    const QPointF headBottom = at(w - 28, 88);
    const QPointF seat = at(38, 90);
    const QPointF bracket = at(40, 26);
    const QPointF engineFront = at(86, 20);
    const QPointF axle = at(0, r);
    tube(p, seat, axle, 3.2, frame);
    tube(p, bracket, axle, 3.6, frame);
    tube(p, headTop, seat, 4.2, frame);
    tube(p, headBottom, engineFront, 4.4, frame);
    tube(p, engineFront, bracket, 4.0, frame);
    tube(p, seat, bracket, 4.0, frame);
    // The thickest tube comes last to cover the ends of the two that meet the steering head.
    tube(p, headTop, headBottom, 6.5, frame);
    // Drive: a chain, or the shaft of the twin
    if (design_.engine == MotorcycleDesign::Engine::Boxer) {
        tube(p, at(42, 40), axle, 7, shade(frame, 1.3));
    } else {
        p.setPen(QPen(QColor(50, 50, 50), 1.6));
        // The two runs leave the top and bottom of the front sprocket, 37 plus and minus 5, and
        // meet the rear wheel 9 above and below its axle. Moving the sprocket means moving these
        // ends too.
        p.drawLine(at(46, 42), at(0, r + 9));
        p.drawLine(at(46, 32), at(0, r - 9));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 60, 60));
        p.drawEllipse(at(46, 37), 5, 5);
    }
}

// Each layout uses the fixed space between the frame's lower points, with its barrels, crankcase
// and gearbox placed by hand. The exhaust is drawn separately and begins near these cylinders, so
// the two methods have to agree.
void MotorcyclePainter::paintEngine(QPainter& p) const
{
    const QColor metal = design_.mattFinish ? QColor(120, 124, 116) : kAlloy;
    switch (design_.engine) {
    case MotorcycleDesign::Engine::VTwin: {
        // The barrels lean 24 degrees back and forward, 48 apart, and stand at height 44. The
        // crankcase, drawn next, reaches above that and hides their feet.
        paintBarrel(p, at(66, 44), -24, 30, 17, QColor(96, 98, 94));
        paintBarrel(p, at(84, 44), 24, 30, 17, QColor(96, 98, 94));
        p.fillPath(
            roundedOutline({{at(52, 20), 8}, {at(50, 46), 8}, {at(98, 48), 8}, {at(100, 22), 8}}),
            surfaces::chrome(-48, -20, metal));
        // Gearbox, then the big primary cover in the machine's paint
        p.fillPath(
            roundedOutline({{at(34, 30), 4}, {at(34, 52), 4}, {at(54, 52), 4}, {at(54, 30), 4}}),
            surfaces::chrome(-52, -30, shade(metal, 0.8)));
        p.fillPath(roundedOutline({{at(30, 22), 10},
                                   {at(28, 40), 12},
                                   {at(62, 44), 12},
                                   {at(70, 30), 10},
                                   {at(56, 20), 8}}),
                   finish(design_.paint, -44, -20));
        p.setBrush(surfaces::chrome(-70, -56, metal));
        p.drawRoundedRect(QRectF(70, -72, 10, 14), 2, 2);
        break;
    }
    case MotorcycleDesign::Engine::Boxer: {
        p.fillPath(roundedOutline(
                       {{at(56, 26), 10}, {at(56, 66), 12}, {at(98, 68), 12}, {at(98, 26), 10}}),
                   surfaces::chrome(-68, -26, metal));
        p.fillPath(
            roundedOutline({{at(36, 34), 6}, {at(36, 62), 6}, {at(58, 62), 6}, {at(58, 34), 6}}),
            surfaces::chrome(-62, -34, shade(metal, 0.85)));
        // The near cylinder points at the camera: its fins stack up behind the head cover,
        // and the far one shows above the crankcase on the other side.
        p.setBrush(surfaces::chrome(-70, -58, shade(metal, 0.6)));
        p.drawRoundedRect(QRectF(84, -74, 20, 14), 4, 4);
        const QPointF face = at(96, 40);
        // Counts down so that the farthest fin is drawn first and each nearer one covers all but a
        // sliver of it. Fin 7 sits 6.3 back and 14 up from the face; each step nearer moves 0.9
        // and 2.
        for (int i = 7; i >= 1; --i) {
            const QPointF fin = face + QPointF(-i * 0.9, -i * 2.0);
            p.setBrush(i % 2 == 0 ? shade(metal, 0.55) : shade(metal, 0.95));
            p.drawRoundedRect(QRectF(fin.x() - 16, fin.y() - 15, 32, 30), 7, 7);
        }
        p.setBrush(surfaces::chrome(face.y() - 15, face.y() + 15, metal));
        p.drawRoundedRect(QRectF(face.x() - 16, face.y() - 15, 32, 30), 7, 7);
        p.setBrush(surfaces::chrome(face.y() - 11, face.y() + 11, shade(metal, 1.15)));
        p.drawRoundedRect(QRectF(face.x() - 11, face.y() - 11, 22, 22), 6, 6);
        p.setPen(QPen(shade(metal, 0.6), 1));
        for (int i = -1; i <= 1; ++i)
            p.drawLine(face + QPointF(-8, i * 5), face + QPointF(8, i * 5));
        p.setPen(Qt::NoPen);
        p.setBrush(surfaces::dome(face, 3.5, metal));
        p.drawEllipse(face, 3, 3);
        // Shadow it throws on the crankcase
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawEllipse(face + QPointF(-18, 0), 4, 14);
        break;
    }
    case MotorcycleDesign::Engine::Single: {
        paintBarrel(p, at(74, 44), 8, 42, 26, QColor(150, 150, 146));
        p.fillPath(roundedOutline(
                       {{at(52, 20), 10}, {at(52, 48), 10}, {at(96, 48), 10}, {at(94, 20), 10}}),
                   surfaces::chrome(-48, -20, metal));
        p.fillPath(
            roundedOutline({{at(32, 28), 5}, {at(32, 50), 5}, {at(54, 50), 5}, {at(54, 28), 5}}),
            surfaces::chrome(-50, -28, shade(metal, 0.85)));
        // Bevel-drive tube up to the overhead cam
        tube(p, at(92, 44), at(96, 86), 5, design_.trim);
        // The cam box spans heights 82 to 94, so it hides both the top of the barrel and the end
        // of the tube at 86.
        p.setBrush(surfaces::chrome(-94, -82, metal));
        p.drawRoundedRect(QRectF(78, -94, 22, 12), 4, 4);
        p.setBrush(surfaces::chrome(-80, -64, design_.trim));
        p.drawRoundedRect(QRectF(56, -80, 10, 16), 2, 2);
        break;
    }
    }
}

// Comes after the engine so that the pipe shows in front of the cylinder it leaves. The silencer
// is filled last and starts 2 to 4 units ahead of the pipe's end, which hides the joint.
void MotorcyclePainter::paintExhaust(QPainter& p) const
{
    const QColor pipe = design_.mattFinish ? QColor(46, 46, 44) : design_.trim;
    // The routes are open paths, and drawPath would fill them with whatever brush the engine left
    // behind.
    p.setBrush(Qt::NoBrush);
    switch (design_.engine) {
    case MotorcycleDesign::Engine::VTwin: {
        QPainterPath route;
        route.moveTo(at(96, 66));
        route.cubicTo(at(110, 50), at(104, 22), at(80, 16));
        route.lineTo(at(30, 16));
        // The shading is fitted to the level lower run at height 16, which a 5-unit pen spreads
        // from 13.5 to 18.5, and not to the bend above it.
        p.setPen(QPen(surfaces::chrome(-20, -12, pipe), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(route);
        p.setPen(Qt::NoPen);
        p.fillPath(
            roundedOutline({{at(-12, 12), 5}, {at(-14, 24), 6}, {at(34, 22), 5}, {at(34, 12), 5}}),
            surfaces::chrome(-24, -12, pipe));
        break;
    }
    case MotorcycleDesign::Engine::Boxer: {
        QPainterPath route;
        route.moveTo(at(104, 30));
        route.cubicTo(at(108, 14), at(96, 12), at(70, 12));
        route.lineTo(at(40, 14));
        p.setPen(QPen(surfaces::chrome(-16, -8, pipe), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(route);
        p.setPen(Qt::NoPen);
        p.fillPath(
            roundedOutline({{at(-16, 14), 3}, {at(-20, 26), 4}, {at(44, 20), 6}, {at(44, 12), 5}}),
            surfaces::chrome(-26, -12, pipe));
        break;
    }
    case MotorcycleDesign::Engine::Single: {
        QPainterPath route;
        route.moveTo(at(86, 78));
        route.cubicTo(at(110, 70), at(104, 20), at(76, 16));
        route.lineTo(at(40, 18));
        p.setPen(QPen(surfaces::chrome(-20, -14, pipe), 4.5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(route);
        p.setPen(Qt::NoPen);
        // Megaphone, widening towards the tail
        QPainterPath megaphone;
        // The front end is 5 units high, from 15.5 to 20.5, centred on the pipe's end at 18; the
        // tail opens to about 14.
        megaphone.moveTo(at(42, 20.5));
        megaphone.lineTo(at(-14, 36));
        megaphone.lineTo(at(-12, 22));
        megaphone.lineTo(at(42, 15.5));
        megaphone.closeSubpath();
        p.fillPath(megaphone, surfaces::chrome(-36, -14, pipe));
        break;
    }
    }
}

// The rear corners are fixed and the front ones follow the wheelbase, so the tank keeps its
// distance from the steering head. Markings are layered on the panel in order, with the star over
// the stripes.
void MotorcyclePainter::paintTank(QPainter& p) const
{
    const qreal w = wheelbase_;
    std::vector<Corner> corners;
    if (design_.racing) {
        corners = {{at(40, 90), 6},       {at(44, 104), 12},   {at(78, 112), 20},
                   {at(w - 32, 108), 12}, {at(w - 30, 94), 8}, {at(w - 40, 86), 6},
                   {at(70, 88), 10}};
    } else {
        corners = {{at(44, 90), 6},       {at(46, 100), 10},   {at(70, 107), 16},
                   {at(w - 44, 105), 10}, {at(w - 38, 96), 8}, {at(w - 44, 88), 6},
                   {at(70, 86), 10}};
    }
    Panel panel(p, roundedOutline(corners), finish(design_.paint, -112, -86));
    QPainter& q = panel.painter();
    if (design_.racing) {
        // Polished flanks with the colour on top, as on racing tanks
        QPainterPath flank;
        // The rectangle runs from 30 to 150, well past the racing tank's 40 to 110, and relies on
        // the panel's outline to trim it. Paint remains only above height 100.
        flank.addRect(QRectF(30, -100, 120, 16));
        q.fillPath(flank, surfaces::chrome(-100, -84, design_.trim));
        q.setPen(QPen(QColor(20, 20, 20), 1.2));
        q.drawLine(at(30, 100), at(150, 100));
        q.setPen(Qt::NoPen);
    }
    if (design_.pinstripes) {
        const std::vector<Corner> inset = {
            {at(50, 92), 5},     {at(52, 100), 8},    {at(72, 106), 14}, {at(w - 40, 104), 8},
            {at(w - 37, 96), 6}, {at(w - 44, 91), 5}, {at(72, 89), 8}};
        q.setBrush(Qt::NoBrush);
        q.setPen(QPen(QColor(244, 240, 230), 0.9));
        q.drawPath(roundedOutline(inset));
        q.setPen(QPen(QColor(244, 240, 230), 0.5));
        // The second, thinner line is the same outline moved 1.8 units down.
        q.drawPath(roundedOutline(inset).translated(0, 1.8));
        q.setPen(Qt::NoPen);
    }
    if (design_.star) {
        q.setBrush(QColor(236, 234, 224));
        q.drawPath(star(at(80, 98), 7.5));
    }
    if (!design_.racing) {
        q.setBrush(surfaces::matt(QColor(40, 38, 34), -100, -90));
        q.drawRoundedRect(QRectF(56, -99, 14, 9), 3, 3);
    }
    // Drawn on the outer painter and not on the panel, since at height 113 it stands above the
    // tank's outline.
    p.setBrush(surfaces::chrome(-113, -108, design_.trim));
    p.drawRoundedRect(QRectF(w - 64, -113, 9, 4), 1.5, 1.5);
}

void MotorcyclePainter::paintSeat(QPainter& p) const
{
    // The racing pad replaces the saddle completely, so this return also skips the springs and the
    // leather strip for saddlebags.
    if (design_.racing) {
        const std::vector<Corner> pad = {{at(6, 96), 4},   {at(-6, 110), 8}, {at(6, 108), 6},
                                         {at(42, 100), 6}, {at(46, 94), 3},  {at(20, 94), 4}};
        p.fillPath(roundedOutline(pad), surfaces::matt(QColor(30, 28, 26), -110, -94));
        return;
    }
    // Sprung solo saddle
    p.setPen(QPen(QColor(30, 30, 30), 2.2));
    // Each spring is four slanted strokes 3 units apart. They are drawn before the saddle, whose
    // lower edge covers their tops.
    for (const qreal x : {20.0, 28.0}) {
        for (int i = 0; i < 4; ++i)
            p.drawLine(at(x - 3, 82 + i * 3), at(x + 3, 83.5 + i * 3));
    }
    p.setPen(Qt::NoPen);
    const std::vector<Corner> saddle = {{at(12, 95), 4}, {at(14, 103), 6}, {at(36, 104), 8},
                                        {at(54, 99), 4}, {at(52, 95), 3},  {at(30, 92), 6}};
    p.fillPath(roundedOutline(saddle), surfaces::matt(design_.leather, -104, -92));
    // The strip begins at the saddle's tail, x 12, and runs back to -22, just above the saddlebag,
    // in the same leather.
    if (design_.saddlebags) {
        p.fillPath(
            roundedOutline({{at(-22, 88), 3}, {at(-20, 95), 4}, {at(10, 97), 4}, {at(12, 90), 3}}),
            surfaces::matt(design_.leather, -97, -88));
    }
}

// Hangs over the rear wheel and mudguard, so it has to be painted after both. Flap, stitching and
// straps are layered on one panel in that order.
void MotorcyclePainter::paintSaddlebag(QPainter& p) const
{
    const QColor leather = shade(design_.leather, 1.05);
    const std::vector<Corner> bag = {
        {at(-30, 50), 6}, {at(-28, 84), 6}, {at(16, 86), 6}, {at(18, 52), 6}};
    Panel panel(p, roundedOutline(bag), surfaces::matt(leather, -86, -50));
    QPainter& q = panel.painter();
    QPainterPath flap;
    // The flap is wider than the bag, -34 to 22 against -30 to 18, and higher, so its side and top
    // edges fall outside the bag's outline and only the lower edge matters.
    flap.moveTo(at(-34, 90));
    flap.lineTo(at(22, 90));
    flap.lineTo(at(22, 72));
    // The control point at 64 pulls the edge down to about 67.5 at mid-curve, not to 64.
    flap.quadTo(at(-6, 64), at(-34, 70));
    flap.closeSubpath();
    q.fillPath(flap, surfaces::matt(shade(leather, 0.8), -90, -66));
    q.setPen(QPen(shade(leather, 0.55), 0.7, Qt::DashLine));
    q.setBrush(Qt::NoBrush);
    q.drawPath(
        roundedOutline({{at(-26, 53), 4}, {at(-24, 81), 4}, {at(13, 83), 4}, {at(15, 55), 4}}));
    q.setPen(Qt::NoPen);
    for (const qreal x : {-18.0, 6.0}) {
        q.setBrush(shade(leather, 0.6));
        q.drawRect(QRectF(x - 2.5, -86, 5, 30));
        q.setBrush(surfaces::chrome(-64, -58, design_.trim));
        q.drawRect(QRectF(x - 3.5, -64, 7, 6));
    }
}

// Draws the fork for every design, then either the racing bars and number plate or the road
// handlebars and headlamp. Everything hangs from the wheelbase, so the group moves as one.
void MotorcyclePainter::paintFrontEnd(QPainter& p) const
{
    const qreal w = wheelbase_;
    const qreal r = wheelRadius_;
    const QPointF axle = at(w, r);
    const QPointF crown = at(w - 30, 94);
    // Fork: painted shrouds above, polished sliders below
    const QPointF middle = crown + (axle - crown) * 0.45;
    // The far leg is the same fork moved back 3 units in darker colours, and must be drawn before
    // the near one. Both change from shroud to slider 45 percent of the way down: on a road
    // machine, from 94 towards 33, that is about height 66.5.
    tube(p, crown + QPointF(-3, 0), middle + QPointF(-3, 0), 5, shade(design_.paint, 0.6));
    tube(p, middle + QPointF(-3, 0), axle + QPointF(-3, 0), 4, shade(design_.trim, 0.7));
    tube(p, crown, middle, 6, design_.mattFinish ? design_.paint : kFrameBlack);
    tube(p, middle, axle, 5, design_.trim);

    if (design_.racing) {
        // Clip-on bars and the round number plate facing forward
        tube(p, at(w - 34, 100), at(w - 52, 98), 3, design_.trim);
        p.setBrush(QColor(20, 20, 20));
        p.drawRoundedRect(QRectF(w - 58, -100.5, 10, 5), 2, 2);
        const QPointF plate = at(w - 14, 94);
        p.setBrush(QColor(20, 20, 20));
        p.drawEllipse(plate, 9.5, 19);
        p.setBrush(QColor(246, 246, 242));
        // Moving the pale face 0.8 forward makes the dark edge uneven, 2.3 units behind and 0.7 in
        // front, which gives the plate some thickness.
        p.drawEllipse(plate + QPointF(0.8, 0), 8, 17.5);
        p.setPen(QPen(QColor(20, 20, 20), 0.8));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(plate + QPointF(0.8, 0), 6.5, 15);
        p.setPen(Qt::NoPen);
        // The plate's bracket to the fork crown
        p.setPen(QPen(QColor(30, 30, 30), 1.8));
        p.drawLine(crown, plate + QPointF(-6, 8));
        p.setPen(Qt::NoPen);
        return;
    }

    // Handlebars sweeping back with their grips and levers
    QPainterPath bars;
    bars.moveTo(at(w - 34, 108));
    bars.cubicTo(at(w - 36, 118), at(w - 46, 122), at(w - 62, 120));
    p.setPen(QPen(
        surfaces::chrome(-124, -106, design_.mattFinish ? shade(design_.paint, 0.7) : design_.trim),
        3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bars);
    p.setPen(QPen(QColor(24, 24, 24), 4.5, Qt::SolidLine, Qt::RoundCap));
    // The grip is thicker than the bar and runs 4 units past its end, so it covers the bar's round
    // tip.
    p.drawLine(at(w - 56, 120.5), at(w - 66, 119.5));
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    p.drawLine(at(w - 52, 121), at(w - 62, 115));
    p.setPen(Qt::NoPen);

    // Headlamp: a polished shell, or one painted over with its black-out mask
    const QPointF front = at(w - 2, 100);
    const qreal length = 22;
    const qreal height = 21;
    QPainterPath shell;
    // The outline goes from the top of the flat front edge back to a point 22 units behind and
    // returns below as its mirror image. The narrow ellipse drawn later hides the straight edge.
    shell.moveTo(front + QPointF(0, -height / 2));
    shell.cubicTo(front + QPointF(-length * 0.7, -height / 2),
                  front + QPointF(-length, -height * 0.25), front + QPointF(-length, 0));
    shell.cubicTo(front + QPointF(-length, height * 0.25),
                  front + QPointF(-length * 0.7, height / 2), front + QPointF(0, height / 2));
    shell.closeSubpath();
    // The matt lamp gets a dark cover with a 2 by 2 pale opening; the polished one shows a full
    // pale lens. Both are about the same size, so either hides the shell's front edge.
    if (design_.mattFinish) {
        p.fillPath(shell,
                   surfaces::matt(design_.paint, front.y() - height / 2, front.y() + height / 2));
        p.setPen(QPen(shade(design_.paint, 0.5), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shell);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 30, 28));
        p.drawEllipse(front, 2.6, height * 0.47);
        p.setBrush(QColor(230, 220, 180));
        p.drawRect(QRectF(front.x() - 0.5, front.y() - 1, 2, 2));
    } else {
        p.fillPath(shell,
                   surfaces::chrome(front.y() - height / 2, front.y() + height / 2, design_.trim));
        p.setBrush(QColor(250, 248, 232));
        p.drawEllipse(front, 2.8, height * 0.47);
    }
    p.setPen(QPen(QColor(30, 30, 30), 2));
    p.drawLine(front + QPointF(-length * 0.6, height * 0.45), crown + QPointF(2, -4));
    p.setPen(Qt::NoPen);
}

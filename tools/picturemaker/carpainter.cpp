/*
 * Draws the side view of a car from a CarDesign and reports where it stands in the picture. The
 * constructor runs layOut, which turns era and body style into named positions in car units; the
 * painting methods only read these and the design. paint sets up the transform, then layers the
 * parts from underbody and interior to wheels, lamps and bumpers. Micro and Runabout have a layout
 * and a drawing routine of their own. Heights count upwards from the ground while the painter's y
 * grows downwards, so brushes and rectangles take heights negated.
 */
#include "carpainter.h"

#include "panel.h"
#include "surfaces.h"
#include "wheelpainter.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using surfaces::mix;
using surfaces::shade;

namespace {

// The starting measures of an era in car units, before layOut adjusts them for the body style. The
// first wheel and bonnet lengths are distances along the car, the ones from sill to board are
// heights above the ground. proportionsOf fills the struct by position, so a field moved or
// inserted here shifts the numbers there.
struct EraProportions {
    qreal wheelRadius;
    // Distance from the tail, which layOut puts at x = 0, to the rear wheel's centre, so it
    // becomes the rear wheel's position directly.
    qreal rearOverhang;
    qreal wheelbase;
    qreal frontOverhang; // nose ahead of the front wheel
    qreal bonnetLength;  // windscreen behind the front wheel
    qreal sill;
    qreal belt;
    // Height of the bonnet at its windscreen end, while bonnetFront is its height at the nose. A
    // Streamline bonnet falls from 108 to 98 between them.
    qreal bonnet;
    qreal bonnetFront;
    qreal roof;
    // Height of the running board. It is 0 for Pontoon and Modern, the eras for which
    // hasSeparateWings returns false and no board is drawn.
    qreal board;
    // Width of the dark ring left between the tyre and the edge of the wheel opening.
    qreal wellGap;
};

// For a Vintage car without style changes the numbers put the rear wheel at 70, the front wheel at
// 70 + 330 = 400, the nose at 414 and the windscreen foot at 400 - 150 = 250. Modern leaves the
// switch and takes the return below it, so there is a result on all paths.
EraProportions proportionsOf(Era era)
{
    switch (era) {
    case Era::Veteran:
        return {38, 40, 254, 12, 95, 66, 118, 114, 118, 205, 52, 4};
    case Era::Vintage:
        return {37, 70, 330, 14, 150, 58, 122, 120, 122, 186, 48, 4};
    case Era::Streamline:
        return {35, 95, 318, 30, 170, 46, 106, 108, 98, 160, 40, 5};
    case Era::Pontoon:
        return {33, 112, 296, 96, 112, 34, 92, 90, 84, 152, 0, 5};
    case Era::Modern:
        break;
    }
    return {31, 100, 268, 84, 96, 30, 84, 80, 72, 138, 0, 4};
}

// How the closed roof of each era is shaped.
struct CabinShape {
    // Rakes are horizontal distances, not angles: a rake of 44 puts the top of the windscreen 44
    // units behind its foot, whatever the height of the roof.
    qreal rake;     // windscreen top behind its foot
    qreal rearRake; // rear window top ahead of its foot
    qreal frontRound;
    qreal rearRound;
    qreal roofThickness;
    // Widths of roof metal left at the two ends of the window row; paintCabin insets the glass by
    // them.
    qreal frontPillar;
    qreal rearPillar;
};

// Veteran and Vintage share one nearly upright cabin with a rake of 8, while the later eras lean
// the screen by 30 to 44. The values are positional, as in proportionsOf.
CabinShape cabinShapeOf(Era era)
{
    switch (era) {
    case Era::Veteran:
    case Era::Vintage:
        return {8, 22, 8, 46, 16, 7, 16};
    case Era::Streamline:
        return {30, 48, 30, 60, 13, 6, 16};
    case Era::Pontoon:
        return {42, 44, 34, 46, 11, 6, 16};
    case Era::Modern:
        break;
    }
    return {44, 36, 16, 18, 7, 5, 12};
}

const QColor kTyre(24, 24, 24);
const QColor kWell(12, 12, 12);

// Gives the x of a sloping pillar line at a height by linear interpolation. With foot (250, 122)
// and top (242, 186), height 154 lies halfway and gives 250 - 8 * 32 / 64 = 246. Heights outside
// the pair continue the same line, which paintCabin uses on a Fastback. The test above the
// division covers a line without any rise, which would divide by zero.
qreal lineXAt(QPointF foot, QPointF top, qreal height)
{
    // foot and top are (x, height) pairs
    if (top.y() == foot.y())
        return foot.x();
    return foot.x() + (top.x() - foot.x()) * (height - foot.y()) / (top.y() - foot.y());
}

// Each corner pairs a point with its rounding radius. fillPath draws no outline and leaves the
// painter's pen and brush alone, so callers can use this between other steps without resetting
// them.
void fillRounded(QPainter& p, const std::vector<Corner>& corners, const QBrush& brush)
{
    p.fillPath(roundedOutline(corners), brush);
}

// A soft oval of reflected light, laid on glossy paint.
void glint(QPainter& p, QPointF centre, qreal halfWidth, qreal halfHeight, int alpha)
{
    p.save();
    p.translate(centre);
    // Unequal scaling turns the unit circle of the gradient into an oval, so one gradient serves
    // for long thin streaks and short ones. save and restore keep the scaling away from later
    // drawing.
    p.scale(halfWidth, halfHeight);
    QRadialGradient light(QPointF(0, 0), 1);
    light.setColorAt(0.0, QColor(255, 255, 255, alpha));
    light.setColorAt(1.0, QColor(255, 255, 255, 0));
    // The square reaches past the circle, but the gradient is fully transparent from radius 1
    // outwards, so its corners leave no mark.
    p.fillRect(QRectF(-1, -1, 2, 2), light);
    p.restore();
}

} // namespace

// The layout is worked out once, before any painting, because the drawing methods take their
// positions from layout_ without checking that it has been filled.
CarPainter::CarPainter(const CarDesign& design) : design_(design)
{
    layOut();
}

// Names the bodies without a fixed roof. The answer decides in layOut how far the tail fittings
// reach and how high the car is, in paint whether seats and a windscreen or a closed cabin are
// drawn, and in paintRear which luggage or spare a Vintage car carries. A new open style has to be
// listed here to get an interior.
bool CarPainter::isOpen() const
{
    switch (design_.style) {
    case BodyStyle::Cabriolet:
    case BodyStyle::Roadster:
    case BodyStyle::Spider:
    case BodyStyle::Phaeton:
    case BodyStyle::Runabout:
        return true;
    default:
        return false;
    }
}

// True for the eras that proportionsOf gives a running board above 0. The wing, side spare and
// underbody code measure from that board, so the two lists of eras must agree.
bool CarPainter::hasSeparateWings() const
{
    return design_.era == Era::Veteran || design_.era == Era::Vintage ||
           design_.era == Era::Streamline;
}

// Works in stages that depend on each other: take the era's proportions, change them for the body
// style, turn them into positions from tail to nose, place the rear of the cabin, and last find
// the outer ends. A Vintage Roadster gets wheelbase 290 and rear overhang 60, which gives wheels
// at 60 and 350, the nose at 364 and the windscreen foot at 200.
void CarPainter::layOut()
{
    Layout& l = layout_;
    // A Micro has one fixed shape whatever its era. paintMicro draws with literal coordinates made
    // for these numbers, such as the roof at 142, so the two have to be changed together. The
    // return skips the era rules, which would overwrite the values.
    if (design_.style == BodyStyle::Micro) {
        l.wheelRadius = 19;
        l.rearWheel = 50;
        l.frontWheel = 184;
        l.tail = 0;
        l.nose = 228;
        l.rearEnd = -2;
        l.frontEnd = 236;
        l.sill = 18;
        l.belt = 76;
        l.roof = 142;
        l.top = 142;
        return;
    }
    // Also a fixed shape, matched to the literals in paintRunabout. The front wheel at 272 with
    // radius 36 begins at x = 236, just where the lower edge of the tub steps up to clear it. The
    // top of 158 is belt 104 plus windscreen 50 plus 4, the same sum as for other open cars.
    if (design_.style == BodyStyle::Runabout) {
        l.wheelRadius = 36;
        l.rearWheel = 64;
        l.frontWheel = 64 + 208;
        l.tail = 0;
        l.nose = 304;
        l.rearEnd = -20;
        l.frontEnd = 322;
        l.sill = 46;
        l.belt = 104;
        l.cowl = 196;
        l.windscreen = 50;
        l.top = 158;
        return;
    }

    const Era era = design_.era;
    EraProportions e = proportionsOf(era);
    // Both start at zero because only the open styles below set them; a cockpit dip of 0 tells
    // bodyOutline to leave the waistline straight.
    l.windscreen = 0;
    l.cockpitDip = 0;
    // Only these two eras give a Roadster a lowered cockpit side. A Spider has one in each era, 13
    // deep here and 8 otherwise.
    const bool sporting = era == Era::Streamline || era == Era::Pontoon;
    switch (design_.style) {
    // A longer wheelbase moves the front wheel and all that is measured from it, so the windscreen
    // and nose go forward by 70 as well and the gain falls to the cabin.
    case BodyStyle::Limousine:
        e.wheelbase += 70;
        e.roof += 4;
        break;
    case BodyStyle::Coupe:
        e.wheelbase -= 15;
        if (era == Era::Vintage || era == Era::Veteran)
            e.roof -= 8;
        break;
    case BodyStyle::Hatchback:
        // A short two-box car whatever its years
        e.rearOverhang = e.wheelRadius + 24;
        // Set outright instead of adjusted, so era changes the length only through the wheel
        // radius. With Modern wheels of 31 the rear wheel is at 55, the front wheel at 299, the
        // nose at 361 and the windscreen foot at 215.
        e.wheelbase = 244;
        e.frontOverhang = 62;
        e.bonnetLength = 84;
        e.roof += 6;
        break;
    case BodyStyle::Roadster:
        e.wheelbase -= 40;
        e.rearOverhang -= 10;
        e.belt -= 2;
        l.windscreen = 28;
        l.cockpitDip = sporting ? 10 : 0;
        break;
    case BodyStyle::Spider:
        e.wheelbase -= 45;
        e.belt -= 6;
        e.bonnetFront -= 6;
        l.windscreen = 15;
        l.cockpitDip = sporting ? 13 : 8;
        break;
    case BodyStyle::Cabriolet:
        l.windscreen = 36;
        break;
    case BodyStyle::Phaeton:
        e.wheelbase += 30;
        l.windscreen = 42;
        break;
    default:
        break;
    }

    // From here the adjusted proportions become positions. The front wheel needs the rear one, and
    // nose and cowl need the front wheel, so these lines must keep their order and follow the
    // style changes above.
    l.wheelRadius = e.wheelRadius;
    l.tail = 0;
    l.rearWheel = e.rearOverhang;
    l.frontWheel = l.rearWheel + e.wheelbase;
    l.nose = l.frontWheel + e.frontOverhang;
    l.cowl = l.frontWheel - e.bonnetLength;
    l.sill = e.sill;
    l.belt = e.belt;
    l.bonnet = e.bonnet;
    l.bonnetFront = e.bonnetFront;
    l.roof = e.roof;
    l.board = e.board;
    l.wellGap = e.wellGap;

    // The rear foot of the cabin is measured from the windscreen on short cabins and from the tail
    // on fastbacks and hatchbacks. On a Vintage Coupe the windscreen foot is at 235, which puts
    // the cabin's rear at 85. On open cars the same value marks the back of the passenger space,
    // where the folded hood lies.
    switch (design_.style) {
    case BodyStyle::Coupe:
        l.cabinRear = l.cowl - (era == Era::Vintage || era == Era::Veteran ? 150 : 175);
        break;
    case BodyStyle::Fastback:
    case BodyStyle::Hatchback:
        l.cabinRear = l.tail + 4;
        break;
    case BodyStyle::Cabriolet:
        l.cabinRear = l.cowl - 170;
        break;
    case BodyStyle::Phaeton:
        l.cabinRear = l.cowl - 195;
        break;
    case BodyStyle::Roadster:
    case BodyStyle::Spider:
        l.cabinRear = l.cowl - 100;
        break;
    default:
        // Sedans and limousines arrive here, since Micro and Runabout have returned earlier. Older
        // bodies carry the cabin almost to the tail, 26 behind which a Vintage sedan's begins;
        // later ones end it near the rear wheel and leave a boot behind.
        switch (era) {
        case Era::Veteran:
        case Era::Vintage:
            l.cabinRear = l.tail + (design_.style == BodyStyle::Limousine ? 44 : 26);
            break;
        case Era::Streamline:
            l.cabinRear = l.rearWheel - 10;
            break;
        case Era::Pontoon:
        case Era::Modern:
            l.cabinRear = l.rearWheel - 4;
            break;
        }
    }

    // The outer ends have to follow the lamps, bumpers, spare wheel and trunk that paintFront and
    // paintRear add, because paint uses them to centre the car and to report its footprint. A
    // plain Vintage sedan reaches max(400 + 37 + 26, 414 + 44) = 463: the bumper beats the
    // headlamp. Moving a fitting outwards there calls for a change here too.
    const qreal r = l.wheelRadius;
    switch (era) {
    case Era::Veteran:
        l.frontEnd = std::max(l.frontWheel + r + 18, l.nose + 44);
        l.rearEnd = l.tail - 22;
        break;
    case Era::Vintage:
        l.frontEnd = std::max(l.frontWheel + r + 26, l.nose + 44);
        l.rearEnd = isOpen() ? l.tail - 30 : l.tail - 40;
        break;
    case Era::Streamline:
        l.frontEnd = l.frontWheel + r + 32;
        l.rearEnd = l.tail - 10;
        break;
    case Era::Pontoon:
    case Era::Modern:
        l.frontEnd = l.nose + 7;
        l.rearEnd = l.tail - 7;
        break;
    }
    // An open car counts at least 28 above the belt, even when its screen is lower. A Spider's 15
    // + 4 = 19 is raised to 28, while a Cabriolet's 36 + 4 = 40 stands.
    l.top = isOpen() ? l.belt + std::max(l.windscreen + 4, 28.0) : l.roof;
}

// Chooses between matt and glossy paint in one place, so body, roof, wings and fairing follow
// mattFinish together. top and bottom are painter coordinates, that is negated heights, with top
// the smaller number.
QBrush CarPainter::paintBrush(QColor colour, qreal top, qreal bottom) const
{
    if (design_.mattFinish)
        return surfaces::matt(colour, top, bottom);
    return surfaces::lacquer(colour, top, bottom);
}

// Darkens the wheel openings on top of the finished paint, which is why callers do it last on a
// body panel: seams and trim strips that cross an opening disappear under it. The ellipse reaches
// wellGap beyond the tyre.
void CarPainter::paintWells(QPainter& p) const
{
    const Layout& l = layout_;
    for (const qreal x : {l.rearWheel, l.frontWheel}) {
        const QPointF centre = at(x, l.wheelRadius);
        // The gradient stays dark for nine tenths of the radius and turns to a deep shade of the
        // paint at the rim. For a Vintage wheel of 37 with a gap of 4 that is dark up to 36.9 and
        // fading to 41.
        QRadialGradient well(centre, l.wheelRadius + l.wellGap);
        well.setColorAt(0.0, kWell);
        well.setColorAt(0.9, kWell);
        well.setColorAt(1.0, shade(design_.paint, 0.25));
        p.setPen(Qt::NoPen);
        p.setBrush(well);
        p.drawEllipse(centre, l.wheelRadius + l.wellGap, l.wheelRadius + l.wellGap);
    }
}

// centreX is the middle between the car's outer ends, not between its wheels, and groundY is where
// the tyres touch. The returned footprint is in the caller's coordinates, so it can be used after
// the painter has been restored.
Footprint CarPainter::paint(QPainter& painter, qreal centreX, qreal groundY, qreal pixelLength,
                            bool facingRight) const
{
    const Layout& l = layout_;
    const qreal scale = pixelLength / length();
    const qreal middle = (l.rearEnd + l.frontEnd) / 2;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Each transform acts on the coordinates before the ones called earlier do. A car point is
    // therefore first shifted so that the middle is at 0, then scaled, then moved to the wanted
    // place.
    painter.translate(centreX, groundY);
    // Facing left is done by mirroring x alone. The drawing methods can all assume a car that
    // faces right, and heights are unaffected.
    painter.scale(facingRight ? scale : -scale, scale);
    painter.translate(-middle, 0);

    if (design_.style == BodyStyle::Micro) {
        paintMicro(painter);
    } else if (design_.style == BodyStyle::Runabout) {
        paintRunabout(painter);
    } else {
        // The order of these calls makes the overlaps. Seats go before the body so that its side
        // hides their lower parts, and wings and spare go over the body. The wheels then stand in
        // front of the wings, whose inner edge runs 5 units outside the tyre, and bumpers and
        // lamps come last so that nothing covers them.
        paintUnderbody(painter);
        if (isOpen())
            paintInterior(painter);
        paintBody(painter);
        if (isOpen())
            paintOpenTop(painter);
        else
            paintCabin(painter);
        if (hasSeparateWings())
            paintWings(painter);
        // The second condition matters for a design filled by hand: without wings there is no
        // running board, and the spare is placed by the board's height.
        if (design_.sideSpare && hasSeparateWings())
            paintSideSpare(painter);
        const WheelPainter wheel(design_);
        wheel.paint(painter, at(l.rearWheel, l.wheelRadius), l.wheelRadius);
        wheel.paint(painter, at(l.frontWheel, l.wheelRadius), l.wheelRadius);
        paintFront(painter);
        paintRear(painter);
    }
    painter.restore();

    const qreal direction = facingRight ? 1 : -1;
    // Repeats the painter's x transform by hand, since the footprint is needed outside save and
    // restore; a change to one must go into the other. With a middle of 211.5, scale 2 and centreX
    // 600, a front wheel at 400 lands at 977, or at 223 when facing left.
    auto toPicture = [&](qreal x) { return centreX + (x - middle) * scale * direction; };
    Footprint footprint;
    // Mirroring swaps the two ends, so min and max sort them. The contacts below are not sorted:
    // the rear wheel comes first in either direction.
    footprint.left = std::min(toPicture(l.rearEnd), toPicture(l.frontEnd));
    footprint.right = std::max(toPicture(l.rearEnd), toPicture(l.frontEnd));
    footprint.contacts = {{toPicture(l.rearWheel), groundY}, {toPicture(l.frontWheel), groundY}};
    footprint.contactWidth = l.wheelRadius * scale * 0.9;
    return footprint;
}

// Drawn before everything else on an ordinary car, so only the parts that body, wings and wheels
// leave free remain visible.
void CarPainter::paintUnderbody(QPainter& p) const
{
    const Layout& l = layout_;
    const qreal r = l.wheelRadius;
    // Frame, axles and the shade under the body, seen between the wheels.
    const qreal underside = hasSeparateWings() ? l.board - 12 : std::max(r * 0.75, l.sill - 14);
    fillRounded(p,
                {{at(l.rearWheel, underside), 4},
                 {at(l.rearWheel, l.sill + 8), 4},
                 {at(l.frontWheel, l.sill + 8), 4},
                 {at(l.frontWheel, underside), 4}},
                QColor(22, 22, 24));
    // The dark inside of each wheel arch, above the axle.
    for (const qreal x : {l.rearWheel, l.frontWheel}) {
        // Qt measures arc angles counter-clockwise from the right, so starting at 180 and sweeping
        // -180 runs from the rear end over the top to the front. The rectangle's top of -2r -
        // wellGap puts its centre at -r, the height of the axle, and closing the path there leaves
        // the lower half open.
        QPainterPath arch;
        arch.moveTo(at(x - r - l.wellGap, r));
        arch.arcTo(
            QRectF(x - r - l.wellGap, -r - r - l.wellGap, 2 * (r + l.wellGap), 2 * (r + l.wellGap)),
            180, -180);
        arch.closeSubpath();
        p.fillPath(arch, kWell);
    }
    // A thin strip 5 units high between the tail and the rear wheel, hung at 0.55 of the sill
    // height so that it stays under the body in each era: from 31.9 to 36.9 for Vintage.
    fillRounded(p,
                {{at(l.tail + 4, l.sill * 0.55), 2},
                 {at(l.tail + 4, l.sill * 0.55 + 5), 2},
                 {at(l.rearWheel, l.sill * 0.55 + 5), 2},
                 {at(l.rearWheel, l.sill * 0.55), 2}},
                QColor(60, 58, 56));
}

// x is about the middle of the backrest, and height is how far it rises above the belt line. The
// shape starts 30 below the belt, so the caller must paint it before the body side that is meant
// to cover its foot.
void CarPainter::paintSeat(QPainter& p, qreal x, qreal height) const
{
    const Layout& l = layout_;
    const QColor leather = design_.upholstery;
    const std::vector<Corner> back = {{at(x - 12, l.belt - 30), 4},
                                      {at(x - 16, l.belt + height), 10},
                                      {at(x + 10, l.belt + height + 2), 10},
                                      {at(x + 12, l.belt - 30), 4}};
    fillRounded(p, back, surfaces::matt(leather, -(l.belt + height), -(l.belt - 10)));
    p.setPen(QPen(shade(leather, 0.6), 1.2));
    // Two seams divide the leather into three pleats. Their lower ends sit 2 units further forward
    // than the upper ones, following the lean of the backrest.
    for (int i = 1; i < 3; ++i)
        p.drawLine(at(x - 14 + i * 8.5, l.belt + height - 2), at(x - 12 + i * 8.5, l.belt - 4));
    p.setPen(Qt::NoPen);
}

// Fills the cockpit of an open car. The front seat stands 70 behind the windscreen foot. Only
// Cabriolet and Phaeton have a second row, 45 ahead of the cabin's rear and 2 higher, so that it
// shows behind the first: a Vintage Cabriolet has its seats at 180 and 125.
void CarPainter::paintInterior(QPainter& p) const
{
    const Layout& l = layout_;
    const BodyStyle style = design_.style;
    const qreal seatHeight = style == BodyStyle::Spider    ? 12
                             : style == BodyStyle::Phaeton ? 24
                                                           : 18;
    const qreal frontSeat = l.cowl - 70;
    paintSeat(p, frontSeat, seatHeight);
    if (style == BodyStyle::Cabriolet || style == BodyStyle::Phaeton)
        paintSeat(p, l.cabinRear + 45, seatHeight + 2);

    // Steering wheel, seen almost edge-on.
    p.save();
    // The steering wheel sinks by half the cockpit dip, so it does not float above a lowered door.
    // The flat ellipse is rotated about its own centre, which is why the painter is moved there
    // first.
    p.translate(at(l.cowl - 34, l.belt + 10 - l.cockpitDip * 0.5));
    p.rotate(-62);
    p.setPen(QPen(QColor(30, 26, 22), 3.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(0, 0), 19, 4);
    p.restore();
    p.setPen(QPen(QColor(50, 50, 52), 3));
    // The column starts at the same point as the wheel's centre above, so the two expressions have
    // to stay equal. It is drawn after restore because its ends are in car coordinates.
    p.drawLine(at(l.cowl - 34, l.belt + 10 - l.cockpitDip * 0.5), at(l.cowl - 8, l.belt - 14));
    p.setPen(Qt::NoPen);
}

// Builds the body side as one list of corners: up the tail, along the waist, over the bonnet and
// down the nose, then back underneath. The list is put together from a rear part, an optional
// cockpit cut and a front part, each continuing from the last corner of the one before, so their
// order cannot change.
QPainterPath CarPainter::bodyOutline() const
{
    const Layout& l = layout_;
    const qreal r = l.wheelRadius;
    std::vector<Corner> c;
    switch (design_.era) {
    case Era::Veteran:
    case Era::Vintage:
        // A Coupe's waist climbs from the tail to the cabin's rear foot in two steps, 34 and 8
        // below the belt, and its wide radii join them into one curve. The other bodies of these
        // eras reach the belt within 12 units of the tail.
        if (design_.style == BodyStyle::Coupe) {
            // The rumble-seat deck falls away behind the cabin.
            c = {{at(l.tail + 6, l.sill), 4},
                 {at(l.tail, l.sill + 10), 6},
                 {at(l.tail - 2, l.belt - 34), 36},
                 {at(l.tail + 34, l.belt - 8), 40},
                 {at(l.cabinRear, l.belt), 24}};
        } else {
            c = {{at(l.tail + 6, l.sill), 4},
                 {at(l.tail, l.sill + 10), 6},
                 {at(l.tail - 3, l.belt - 28), 30},
                 {at(l.tail + 12, l.belt), 12}};
        }
        break;
    case Era::Streamline:
        c = {{at(l.tail + 16, l.sill), 10},
             {at(l.tail, l.sill + 16), 14},
             {at(l.tail + 2, l.belt - 14), 40},
             {at(l.tail + 34, l.belt + 3), 34}};
        break;
    case Era::Pontoon:
        c = {{at(l.tail + 8, l.sill), 8},
             {at(l.tail, l.sill + 18), 10},
             {at(l.tail + 1, l.belt - 6), 16},
             {at(l.tail + 14, l.belt + 3), 16}};
        break;
    case Era::Modern:
        c = {{at(l.tail + 4, l.sill), 4},
             {at(l.tail, l.sill + 10), 4},
             {at(l.tail, l.belt - 6), 5},
             {at(l.tail + 6, l.belt + 2), 6}};
        break;
    }

    // Cuts the waistline down between the cabin's rear and the windscreen. On a Streamline
    // Roadster, with cowl 193, cabin rear 93 and belt 104, the cut starts at x = 99, runs at
    // height 94 from 111 to 171 and is back up at 187.
    if (l.cockpitDip > 0) {
        const qreal back = l.cabinRear + 6;
        c.push_back({at(back, l.belt + 1), 8});
        c.push_back({at(back + 12, l.belt - l.cockpitDip), 10});
        c.push_back({at(l.cowl - 22, l.belt - l.cockpitDip), 12});
        c.push_back({at(l.cowl - 6, l.belt + 1), 8});
    }

    switch (design_.era) {
    case Era::Veteran:
    case Era::Vintage:
        // The underside rises from the sill to r + 12 ahead of the cowl, leaving the space around
        // the front wheel free for a separate wing. The waist steps at the cowl because belt and
        // bonnet differ in height.
        c.insert(c.end(), {{at(l.cowl, l.belt), 2},
                           {at(l.cowl + 6, l.bonnet), 3},
                           {at(l.nose, l.bonnetFront), 2},
                           {at(l.nose, r + 12), 2},
                           {at(l.cowl - 40, r + 12), 6},
                           {at(l.cowl - 60, l.sill), 6}});
        break;
    case Era::Streamline:
        // The large radius of 40 rounds the bonnet into the nose. As on the older cars the lower
        // edge climbs away from the sill, here 70 to 50 behind the windscreen foot.
        c.insert(c.end(), {{at(l.cowl, l.belt + 1), 4},
                           {at(l.cowl + 20, l.bonnet), 20},
                           {at(l.nose - 26, l.bonnetFront), 40},
                           {at(l.nose - 10, l.bonnetFront - 8), 10},
                           {at(l.nose, r + 6), 8},
                           {at(l.cowl - 50, r + 6), 8},
                           {at(l.cowl - 70, l.sill), 8}});
        break;
    case Era::Pontoon:
        // No wings are drawn for this era, so the body itself runs down to the sill at the nose
        // and paintWells opens it for the wheel. The radius of 80 over the front wheel spreads a
        // small change of height along the whole bonnet.
        c.insert(c.end(), {{at(l.cowl, l.belt + 2), 0},
                           {at(l.frontWheel, l.bonnet + 1), 80},
                           {at(l.nose - 18, l.bonnetFront + 2), 30},
                           {at(l.nose, l.bonnetFront - 22), 22},
                           {at(l.nose + 2, l.sill + 12), 12},
                           {at(l.nose - 10, l.sill), 8}});
        break;
    case Era::Modern:
        c.insert(c.end(), {{at(l.cowl, l.belt + 2), 0},
                           {at(l.nose - 14, l.bonnetFront + 1), 14},
                           {at(l.nose, l.bonnetFront - 10), 6},
                           {at(l.nose + 1, l.sill + 8), 6},
                           {at(l.nose - 5, l.sill), 4}});
        break;
    }
    return roundedOutline(c);
}

// Paints the body shell and then the details that lie on it, through the panel's own painter: door
// seams and handles, the trim of the era, reflections, and the wheel openings over all of them.
void CarPainter::paintBody(QPainter& target) const
{
    const Layout& l = layout_;
    const Era era = design_.era;
    const qreal r = l.wheelRadius;
    // The outlines rise up to 3 above the belt or bonnet, so the paint's shading starts 4 above
    // the higher of the two and covers the whole shell.
    const qreal top = std::max(l.belt, l.bonnet) + 4;
    Panel panel(target, bodyOutline(), paintBrush(design_.paint, -top, -l.sill));
    QPainter& p = panel.painter();

    std::vector<qreal> seams;
    if (isOpen()) {
        // Seams are listed from front to rear, and the handle loop below relies on that. A
        // Phaeton's doors are a little narrower, since it has two on a side: with the cowl at 280
        // its seams fall at 274, 196 and 112.
        const qreal door = design_.style == BodyStyle::Phaeton ? 78 : 84;
        seams = {l.cowl - 6, l.cowl - 6 - door};
        if (design_.style == BodyStyle::Phaeton)
            seams.push_back(l.cowl - 12 - 2 * door);
    } else {
        const qreal doors =
            design_.style == BodyStyle::Coupe || design_.style == BodyStyle::Hatchback ? 1 : 2;
        const qreal door = era == Era::Modern ? 92 : 86;
        // One door needs two seams, hence <=. A single door is made 22 wider: a Vintage Coupe with
        // its cowl at 235 has seams at 231 and 123, while a sedan with its cowl at 250 has them at
        // 246, 160 and 74.
        for (int i = 0; i <= doors; ++i)
            seams.push_back(l.cowl - 4 - i * door - (doors == 1 ? i * 22 : 0));
        // A second line close behind the last seam sets the long body's rear door off from the
        // panel behind it.
        if (design_.style == BodyStyle::Limousine)
            seams.push_back(seams.back() - 2);
    }
    p.setPen(QPen(QColor(0, 0, 0, 120), 1.1));
    for (const qreal x : seams)
        p.drawLine(at(x, l.belt + 2), at(x, l.sill + 2));
    // A handle by the rear edge of each door
    for (std::size_t i = 1; i < seams.size(); ++i) {
        // The loop starts at 1 because the first seam is the front edge of the front door. Adding
        // 10 puts the handle inside the door that ends at this seam.
        const qreal x = seams[i] + 10;
        fillRounded(p,
                    {{at(x, l.belt - 10), 1.5},
                     {at(x, l.belt - 7), 1.5},
                     {at(x + 11, l.belt - 7), 1.5},
                     {at(x + 11, l.belt - 10), 1.5}},
                    surfaces::chrome(-(l.belt - 7), -(l.belt - 10), design_.trim));
    }
    p.setPen(Qt::NoPen);

    switch (era) {
    case Era::Veteran:
    case Era::Vintage: {
        // Coachline along the waist, and the louvres of the bonnet side.
        const QColor line =
            design_.paint.valueF() < 0.5 ? QColor(200, 170, 100, 170) : QColor(40, 30, 20, 150);
        // The coachline was chosen by the brightness of the paint, pale on dark and dark on light,
        // so it shows on each colour.
        p.setPen(QPen(line, 1.2));
        p.drawLine(at(l.tail + 6, l.belt - 7), at(l.nose - 4, l.belt - 7));
        p.setPen(QPen(QColor(0, 0, 0, 110), 1.6));
        // Dividing by 11 for 12 louvres puts the first and the last exactly on the two limits. On
        // a Vintage sedan they run from 268 to 398, about 11.8 apart.
        const qreal from = l.cowl + 18;
        const qreal to = l.nose - 16;
        for (int i = 0; i < 12; ++i) {
            const qreal x = from + (to - from) * i / 11.0;
            p.drawLine(at(x, r + 26), at(x, l.bonnet - 20));
        }
        p.setPen(QPen(QColor(0, 0, 0, 120), 1.0));
        p.drawLine(at(l.cowl + 2, l.belt), at(l.cowl + 2, r + 12));
        break;
    }
    case Era::Streamline: {
        const qreal from = l.nose - 100;
        // Three bright strips stacked 8 apart, at heights 80, 72 and 64 for the usual bonnet of
        // 98. Each starts 8 further forward and ends 4 further back than the one above, so they
        // taper downwards.
        for (int i = 0; i < 3; ++i) {
            const qreal h = l.bonnetFront - 18 - i * 8;
            fillRounded(p,
                        {{at(from + i * 8, h), 1},
                         {at(from + i * 8, h + 2.2), 1},
                         {at(l.nose - 22 - i * 4, h + 2.2), 1},
                         {at(l.nose - 22 - i * 4, h), 1}},
                        surfaces::chrome(-(h + 2.2), -h, design_.trim));
        }
        p.setPen(QPen(QColor(0, 0, 0, 120), 1.0));
        p.drawLine(at(l.cowl + 2, l.belt), at(l.cowl + 2, r + 12));
        break;
    }
    case Era::Pontoon:
        // The strip climbs 6 units from tail to nose. One brush covers it all, so its range runs
        // from the lowest edge at the tail to the highest at the nose.
        fillRounded(p,
                    {{at(l.tail + 10, l.belt - 22), 1},
                     {at(l.tail + 10, l.belt - 20), 1},
                     {at(l.nose - 12, l.belt - 14), 1},
                     {at(l.nose - 12, l.belt - 16), 1}},
                    surfaces::chrome(-(l.belt - 14), -(l.belt - 22), design_.trim));
        break;
    case Era::Modern:
        // A light line with a dark one 2 units below it reads as a crease pressed into the flat
        // side. Both rise by the same 2 units towards the nose, which keeps them parallel.
        p.setPen(QPen(QColor(255, 255, 255, 70), 1.2));
        p.drawLine(at(l.tail + 2, l.belt - 8), at(l.nose - 2, l.belt - 6));
        p.setPen(QPen(QColor(0, 0, 0, 70), 1.2));
        p.drawLine(at(l.tail + 2, l.belt - 10), at(l.nose - 2, l.belt - 8));
        if (!design_.blackBumpers) {
            fillRounded(p,
                        {{at(l.tail + 2, l.sill + 14), 1},
                         {at(l.tail + 2, l.sill + 16), 1},
                         {at(l.nose - 4, l.sill + 16), 1},
                         {at(l.nose - 4, l.sill + 14), 1}},
                        surfaces::chrome(-(l.sill + 16), -(l.sill + 14), design_.trim));
        } else {
            fillRounded(p,
                        {{at(l.tail, l.sill + 4), 2},
                         {at(l.tail, l.sill + 16), 2},
                         {at(l.nose + 2, l.sill + 16), 2},
                         {at(l.nose + 2, l.sill + 4), 2}},
                        QColor(40, 40, 42));
        }
        break;
    }

    // Matt paint must not show spots of light, so both reflections are tied to the finish: one
    // along the bonnet and one over the tail.
    if (!design_.mattFinish) {
        glint(p, at((l.cowl + l.nose) / 2, top - 5), (l.nose - l.cowl) * 0.38, 4, 90);
        glint(p, at(l.tail + 50, l.belt - 2), 40, 3, 70);
    }
    paintWells(p);
}

// Paints the closed roof as one panel in the roof colour and lays the windows on it as glass. The
// pillars are simply the parts of the panel that no window covers. The four corner points are kept
// as heights instead of painter coordinates because the window edges are interpolated along them.
void CarPainter::paintCabin(QPainter& target) const
{
    const Layout& l = layout_;
    const CabinShape shape = cabinShapeOf(design_.era);
    const BodyStyle style = design_.style;
    const qreal rearRake = style == BodyStyle::Coupe ? shape.rearRake * 1.25 : shape.rearRake;

    // The roof line as (x, height) pairs, rear to front.
    QPointF rearFoot(l.cabinRear, l.belt);
    // For a Vintage sedan the four points are (26, 122), (48, 186), (242, 186) and (250, 122), an
    // upright cabin leaning inwards at both ends.
    QPointF rearTop(l.cabinRear + rearRake, l.roof);
    const QPointF frontTop(l.cowl - shape.rake, l.roof);
    const QPointF frontFoot(l.cowl, l.belt);

    std::vector<Corner> outline;
    if (style == BodyStyle::Fastback) {
        // The roof has only 70 units of level top and then falls towards the tail. rearFoot is
        // moved along with the outline, because the rear window edge follows it: on a Streamline
        // car the slope runs from (143, 160) down to (46, 122), 16 above the belt.
        rearTop = QPointF(l.cowl - shape.rake - 70, l.roof);
        rearFoot = QPointF(l.tail + 46, l.belt + 16);
        outline = {{at(l.tail + 4, l.belt - 2), 6},
                   {at(rearFoot.x(), rearFoot.y()), 70},
                   {at(rearTop.x(), rearTop.y()), 60},
                   {at(frontTop.x(), frontTop.y()), shape.frontRound},
                   {at(frontFoot.x(), frontFoot.y()), 0}};
    } else if (style == BodyStyle::Hatchback) {
        // The rear is nearly upright: its foot lies 3 from the tail and its top 56, giving the
        // steep back of a two-box body. Both points are replaced so that the glass keeps to the
        // new slope.
        rearTop = QPointF(l.tail + 56, l.roof - 2);
        rearFoot = QPointF(l.tail + 3, l.belt + 6);
        outline = {{at(l.tail + 2, l.belt - 2), 3},
                   {at(rearFoot.x(), rearFoot.y()), 8},
                   {at(rearTop.x(), rearTop.y()), 20},
                   {at(frontTop.x(), frontTop.y()), shape.frontRound},
                   {at(frontFoot.x(), frontFoot.y()), 0}};
    } else {
        outline = {{at(rearFoot.x(), rearFoot.y()), 0},
                   {at(rearTop.x(), rearTop.y()), shape.rearRound},
                   {at(frontTop.x(), frontTop.y()), shape.frontRound},
                   {at(frontFoot.x(), frontFoot.y()), 0}};
    }

    Panel panel(target, roundedOutline(outline), paintBrush(design_.roofPaint, -l.roof, -l.belt));
    QPainter& p = panel.painter();

    // The glass starts 3 above the belt and ends one roof thickness below the roof line, so for
    // Vintage it stands between 125 and 170.
    const qreal bottom = l.belt + 3;
    const qreal top = l.roof - shape.roofThickness;
    // These give the inner edges of the front and rear pillars at a height. They follow the
    // slanted outline, so a window's top corner differs from its bottom corner by the rake.
    auto frontAt = [&](qreal h) { return lineXAt(frontFoot, frontTop, h) - shape.frontPillar; };
    auto rearAt = [&](qreal h) { return lineXAt(rearFoot, rearTop, h) + shape.rearPillar; };

    // Fractions of the window row, counted from the rear, at which a pillar stands. There is one
    // window more than there are fractions: three on a Limousine, two on the others.
    std::vector<qreal> splits;
    switch (style) {
    case BodyStyle::Limousine:
        splits = {0.36, 0.70};
        break;
    case BodyStyle::Coupe:
        splits = {0.70};
        break;
    default:
        splits = {0.52};
    }

    // Measured along the bottom edge, where the row is longest. A Vintage sedan's row goes from
    // 43.0 to 242.6; the split at 0.52 falls at 146.8, and half a pillar of 3.5 on each side
    // leaves windows from 43.0 to 143.3 and from 150.3 to 242.6.
    const qreal span = frontAt(bottom) - rearAt(bottom);
    std::vector<std::pair<qreal, qreal>> bottoms; // rear and front x of each window at the sill
    qreal previous = rearAt(bottom);
    for (const qreal f : splits) {
        const qreal x = rearAt(bottom) + span * f;
        bottoms.push_back({previous, x - 3.5});
        previous = x + 3.5;
    }
    bottoms.push_back({previous, frontAt(bottom)});

    const qreal round = std::min(shape.frontRound, 14.0);
    // The rear window follows the curve of the roof at 0.7 of its radius. The caps of 14 and 40
    // keep a very round roof from eating up the corners: Streamline's 60 would give 42 and gets
    // 40.
    const qreal radiusRear = std::min(shape.rearRound * 0.7, 40.0);
    for (std::size_t i = 0; i < bottoms.size(); ++i) {
        const bool first = i == 0;
        const bool last = i + 1 == bottoms.size();
        const qreal rearBottom = bottoms[i].first;
        const qreal frontBottom = bottoms[i].second;
        // Only the outer edges of the row lean with the roof; edges at the inner pillars stand
        // upright, so their top and bottom share one x.
        const qreal rearTopX = first ? rearAt(top) : rearBottom;
        const qreal frontTopX = last ? frontAt(top) : frontBottom;
        // A strong slope can leave almost no top edge on the rear window. Below 6 units, or when
        // the edge would even turn over, the pane is left out.
        if (frontTopX - rearTopX < 6)
            continue;
        std::vector<Corner> glass = {{at(rearBottom, bottom), 3},
                                     {at(rearTopX, top), first ? radiusRear : round * 0.5},
                                     {at(frontTopX, top), last ? round : round * 0.5},
                                     {at(frontBottom, bottom), 3}};
        const QPainterPath pane = roundedOutline(glass);
        p.fillPath(pane, surfaces::glass(-top, -bottom));
        // The hall's light, reflected across the glass.
        QLinearGradient streak(at(rearTopX, top), at(frontBottom, bottom));
        // The gradient runs diagonally over the pane, and only the narrow part from 0.30 to 0.50
        // has any white in it. Outside that it is transparent, so the glass beneath shows
        // unchanged.
        streak.setColorAt(0.30, QColor(255, 255, 255, 0));
        streak.setColorAt(0.42, QColor(255, 255, 255, 55));
        streak.setColorAt(0.50, QColor(255, 255, 255, 0));
        p.fillPath(pane, streak);
        // Bright window frames belong to the later eras only. The pen is cleared again because the
        // next shapes are meant to have no outline.
        if (design_.era != Era::Vintage && design_.era != Era::Veteran) {
            p.setPen(QPen(mix(design_.trim, Qt::white, 0.2), 1.3));
            p.setBrush(Qt::NoBrush);
            p.drawPath(pane);
            p.setPen(Qt::NoPen);
        }
    }
    // The reflection is centred between the two top corners, so it stays on the level part of the
    // roof: for a Fastback it moves forward with rearTop.
    glint(p, at((frontTop.x() + rearTop.x()) / 2, l.roof - 2), (frontTop.x() - rearTop.x()) * 0.4,
          2.5, 90);
}

// Adds what stands above the waist of an open car: the windscreen, then either a Spider's headrest
// or the folded hood. It runs after paintBody, so the hood lies on top of the rear deck.
void CarPainter::paintOpenTop(QPainter& p) const
{
    const Layout& l = layout_;
    const BodyStyle style = design_.style;

    // Windscreen: a pane in a slim frame, leaning back.
    const qreal rake = style == BodyStyle::Spider
                           ? 12
                           : (design_.era == Era::Vintage || design_.era == Era::Veteran ? 4 : 14);
    // A lowered cockpit takes the foot of the screen down by a fifth of its depth, so the frame
    // still meets the body: 2 units for a dip of 10.
    const qreal foot = l.belt - l.cockpitDip * 0.2;
    const qreal height = l.windscreen;
    // The pane is a band 16 units long, not a single line, because the screen is seen slightly
    // from the front. Both upper corners move back by the same rake and so keep that width.
    const std::vector<Corner> pane = {{at(l.cowl - 2, foot), 1},
                                      {at(l.cowl - 2 - rake, foot + height), 3},
                                      {at(l.cowl - 2 - rake + 16, foot + height), 3},
                                      {at(l.cowl + 14, foot), 1}};
    QColor tint(170, 190, 200, 110);
    p.fillPath(roundedOutline(pane), tint);
    p.setPen(QPen(surfaces::chrome(-(foot + height), -foot, design_.trim), 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedOutline(pane));
    p.setPen(Qt::NoPen);

    if (style == BodyStyle::Spider) {
        // Faired headrest behind the driver
        const qreal x = l.cowl - 92;
        // The fairing rises steeply to 15 above the belt behind the seat and then tapers to a
        // point near the tail, 10 below the belt, where it sinks into the body. It takes the body
        // paint, and a Spider gets no hood, hence the return.
        const std::vector<Corner> fairing = {{at(x - 4, l.belt), 0},
                                             {at(x + 4, l.belt + 15), 12},
                                             {at(x + 16, l.belt + 13), 8},
                                             {at(x + 20, l.belt), 0},
                                             {at(l.tail + 40, l.belt - 10), 30}};
        Panel panel(p, roundedOutline(fairing), paintBrush(design_.paint, -(l.belt + 15), -l.belt));
        return;
    }

    // Folded hood on the rear deck.
    const bool large = style == BodyStyle::Cabriolet || style == BodyStyle::Phaeton;
    // The bundle lies at the cabin's rear, longer and higher where the hood has to cover two rows.
    // On a Vintage Cabriolet with its cabin rear at 80 it stretches from 100 back to 38 and rises
    // 24.
    const qreal front = l.cabinRear + (large ? 20 : 8);
    const qreal back = front - (large ? 62 : 44);
    const qreal rise = large ? 24 : 14;
    const std::vector<Corner> bundle = {{at(back, l.belt - 2), 6},
                                        {at(back - 6, l.belt + rise * 0.6), 14},
                                        {at(back + 14, l.belt + rise), 16},
                                        {at(front, l.belt + rise * 0.7), 10},
                                        {at(front + 6, l.belt - 2), 4}};
    const QPainterPath top = roundedOutline(bundle);
    p.fillPath(top, surfaces::matt(design_.softTop, -(l.belt + rise), -l.belt));
    p.setPen(QPen(shade(design_.softTop, 0.55), 1.2));
    // Three fold lines at 1, 2 and 3 parts of 4.5 of the height, so that even the top one stays
    // under the edge: 5.3, 10.7 and 16 for a rise of 24. They get shorter upwards as the bundle
    // narrows.
    for (int i = 1; i <= 3; ++i) {
        const qreal h = l.belt + rise * i / 4.5;
        p.drawLine(at(back - 2 + i * 2, h), at(front - 6 - i * 3, h + 2));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(surfaces::dome(at(front - 2, l.belt + 4), 4, design_.trim));
    p.drawEllipse(at(front - 2, l.belt + 4), 4, 4);
}

// Draws the splash apron, the two wings and the running board, in that order. The board comes last
// because it covers the feet of the wings, which reach 16 and 14 units over its ends.
void CarPainter::paintWings(QPainter& p) const
{
    const Layout& l = layout_;
    const qreal r = l.wheelRadius;
    const qreal fw = l.frontWheel;
    const qreal rw = l.rearWheel;
    const QPointF front = at(fw, r);
    const QPointF rear = at(rw, r);
    const qreal b = l.board;
    const QColor wing = design_.wingPaint;

    // The splash apron between running board and body, then the board with its rubber mat.
    fillRounded(p,
                {{at(rw + r, b - 2), 2},
                 {at(rw + r, l.sill + 4), 2},
                 {at(fw - r, l.sill + 4), 2},
                 {at(fw - r, b - 2), 2}},
                surfaces::matt(shade(wing, 0.6), -(l.sill + 4), -b));

    std::vector<Corner> frontWing;
    std::vector<Corner> rearWing;
    if (design_.era == Era::Streamline) {
        // Each outline starts at the foot on the running board, goes over the top of the wheel and
        // returns along an arc 5 outside the tyre. Angles run counter-clockwise from the front of
        // the wheel, so 10, 60, 120, 170 leads the front wing's inner edge from front to rear; the
        // rear wing goes round the other way.
        frontWing = {{at(fw - r - 58, b - 4), 0},       {at(fw - r - 58, b + 3), 4},
                     {at(fw - r - 22, b + 10), 30},     {at(fw - r * 0.7, 2 * r + 12), 40},
                     {at(fw + 6, 2 * r + 17), 45},      {at(fw + r + 12, 2 * r - 4), 36},
                     {at(fw + r + 27, r + 6), 16},      {at(fw + r + 14, r - 6), 8},
                     {onCircle(front, r + 5, 10), 6},   {onCircle(front, r + 5, 60), 20},
                     {onCircle(front, r + 5, 120), 20}, {onCircle(front, r + 5, 170), 8},
                     {at(fw - r - 22, b - 4), 8}};
        rearWing = {{at(rw + r + 28, b - 4), 0},      {at(rw + r + 28, b + 3), 4},
                    {at(rw + r + 4, 2 * r - 2), 30},  {at(rw - 6, 2 * r + 10), 40},
                    {at(rw - r - 10, 2 * r - 4), 34}, {at(rw - r - 32, r + 2), 22},
                    {at(rw - r - 26, r - 8), 6},      {onCircle(rear, r + 5, 172), 6},
                    {onCircle(rear, r + 5, 120), 20}, {onCircle(rear, r + 5, 60), 20},
                    {onCircle(rear, r + 5, 10), 6},   {at(rw + r + 8, b - 4), 6}};
    } else {
        // A cycle wing follows the wheel on both edges, at r + 15 outside and r + 5 inside, which
        // leaves a band 10 thick. The outer arc and the inner arc must be listed in opposite
        // directions, or the outline would cross itself.
        frontWing = {{at(fw - r - 44, b - 4), 0},        {at(fw - r - 44, b + 2), 2},
                     {at(fw - r - 14, b + 6), 16},       {onCircle(front, r + 15, 150), 16},
                     {onCircle(front, r + 15, 105), 20}, {onCircle(front, r + 15, 60), 20},
                     {onCircle(front, r + 15, 22), 14},  {at(fw + r + 18, r - 4), 4},
                     {onCircle(front, r + 5, 12), 4},    {onCircle(front, r + 5, 50), 14},
                     {onCircle(front, r + 5, 95), 16},   {onCircle(front, r + 5, 140), 14},
                     {onCircle(front, r + 5, 165), 6},   {at(fw - r - 16, b - 4), 6}};
        rearWing = {{at(rw + r + 30, b - 4), 0},       {at(rw + r + 30, b + 2), 2},
                    {at(rw + r + 8, b + 6), 14},       {onCircle(rear, r + 15, 30), 16},
                    {onCircle(rear, r + 15, 80), 20},  {onCircle(rear, r + 15, 125), 20},
                    {onCircle(rear, r + 15, 165), 12}, {at(rw - r - 17, r - 6), 4},
                    {onCircle(rear, r + 5, 170), 4},   {onCircle(rear, r + 5, 130), 14},
                    {onCircle(rear, r + 5, 85), 16},   {onCircle(rear, r + 5, 40), 14},
                    {onCircle(rear, r + 5, 15), 6},    {at(rw + r + 8, b - 4), 6}};
    }
    // Sits just above the highest corner of either form, 2r + 17 for Streamline and 2r + 15 for
    // the others, so that the shading covers the whole wing.
    const qreal wingTop = 2 * r + 18;
    // The loop goes over pointers, so comparing the address tells which wheel the reflection
    // belongs above.
    for (const auto* corners : {&rearWing, &frontWing}) {
        Panel panel(p, roundedOutline(*corners), paintBrush(wing, -wingTop, -(r - 8)));
        if (!design_.mattFinish)
            glint(panel.painter(), at(corners == &frontWing ? fw : rw, 2 * r + 10), r * 0.8, 3,
                  110);
    }

    // For a Vintage sedan the board runs from 70 + 37 + 14 = 121 to 400 - 37 - 30 = 333. The front
    // gap is larger because the front wing's foot sweeps further back.
    const qreal from = rw + r + 14;
    const qreal to = fw - r - 30;
    fillRounded(
        p, {{at(from, b - 5), 2}, {at(from, b + 2), 2}, {at(to, b + 2), 2}, {at(to, b - 5), 2}},
        surfaces::matt(QColor(34, 32, 30), -(b + 2), -(b - 5)));
    // A bright edge 2 units high that overlaps the top of the mat by 1.5, so no gap can show
    // between them.
    fillRounded(p,
                {{at(from, b + 0.5), 1},
                 {at(from, b + 2.5), 1},
                 {at(to, b + 2.5), 1},
                 {at(to, b + 0.5), 1}},
                surfaces::chrome(-(b + 2.5), -(b + 0.5), design_.trim));
}

// The spare is a little smaller than a road wheel and stands on the running board behind the front
// wheel, its tyre sunk 2 units into it. On a Vintage sedan the centre is at x = 327 and height
// 81.5. Its rings are painted from the outside in, each covering the middle of the last.
void CarPainter::paintSideSpare(QPainter& p) const
{
    const Layout& l = layout_;
    const qreal r = l.wheelRadius * 0.96;
    const QPointF centre = at(l.frontWheel - l.wheelRadius - 36, l.board + r - 2);
    p.setPen(Qt::NoPen);
    p.setBrush(kTyre);
    p.drawEllipse(centre, r, r);
    if (design_.whitewalls)
        p.fillPath(ring(centre, r * 0.88, r * 0.7), QColor(228, 224, 214));
    p.setBrush(surfaces::dome(centre, r * 0.78, design_.wingPaint));
    p.drawEllipse(centre, r * 0.7, r * 0.7);
    // centre already is a painter point with its negative y, so the brush range is taken from it
    // directly and is not negated as elsewhere.
    p.setPen(QPen(surfaces::chrome(centre.y() - r, centre.y() + r, design_.trim), 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, r * 0.7, r * 0.7);
    p.setPen(Qt::NoPen);
    p.setBrush(surfaces::dome(centre, r * 0.2, design_.trim));
    p.drawEllipse(centre, r * 0.2, r * 0.2);
    // Mirror on its stalk above the spare
    const QPointF mirror = centre + QPointF(4, -r - 14);
    p.setPen(QPen(design_.trim, 1.6));
    p.drawLine(centre + QPointF(2, -r * 0.7), mirror);
    p.setPen(Qt::NoPen);
    p.setBrush(surfaces::dome(mirror, 6, design_.trim));
    p.drawEllipse(mirror, 6, 4.5);
}

// front is the middle of the lens, and the bowl stretches back from it by length. Callers
// therefore place a lamp by its foremost point, which is what counts for the ends worked out in
// layOut.
void CarPainter::paintBulletLamp(QPainter& p, QPointF front, qreal length, qreal height) const
{
    // A lamp bowl seen from the side: a round shell with the lens at its front.
    const QPointF centre = front - QPointF(length / 2, 0);
    QPainterPath bowl;
    bowl.moveTo(front + QPointF(0, -height / 2));
    // Two curves that mirror each other meet at the rearmost point, halfway up, and form the
    // rounded back of the shell.
    bowl.cubicTo(front + QPointF(-length * 0.6, -height / 2),
                 front + QPointF(-length, -height * 0.3), front + QPointF(-length, 0));
    bowl.cubicTo(front + QPointF(-length, height * 0.3), front + QPointF(-length * 0.6, height / 2),
                 front + QPointF(0, height / 2));
    bowl.closeSubpath();
    p.fillPath(bowl,
               surfaces::chrome(centre.y() - height / 2, centre.y() + height / 2, design_.trim));
    QRadialGradient lens(front, height / 2);
    lens.setColorAt(0.0, QColor(255, 252, 235));
    lens.setColorAt(1.0, QColor(200, 196, 170));
    p.setPen(Qt::NoPen);
    p.setBrush(lens);
    // The lens is seen almost from its edge, so it is a narrow ellipse of 0.14 by 0.48 of the
    // height, slightly smaller than the opening so that a rim of chrome remains.
    p.drawEllipse(front + QPointF(-1, 0), height * 0.14, height * 0.48);
}

// Adds the parts that give each era its face: radiator or grille, lamps and bumper. It expects to
// run after the wheels and wings. Each branch that sets a pen for lines clears it afterwards,
// because the ellipses that follow would otherwise get an outline.
void CarPainter::paintFront(QPainter& p) const
{
    const Layout& l = layout_;
    const qreal r = l.wheelRadius;
    const QColor trim = design_.trim;
    p.setPen(Qt::NoPen);
    switch (design_.era) {
    case Era::Veteran:
    case Era::Vintage: {
        const bool veteran = design_.era == Era::Veteran;
        // Headlamps on their bar ahead of the radiator
        p.setPen(QPen(shade(trim, 0.6), 2.4));
        p.drawLine(at(l.nose + 26, l.bonnetFront - 20), at(l.nose + 20, r + 14));
        p.setPen(Qt::NoPen);
        paintBulletLamp(p, at(l.nose + (veteran ? 34 : 42), l.bonnetFront - (veteran ? 30 : 14)),
                        veteran ? 22 : 30, veteran ? 20 : 26);

        // The tall radiator shell
        const qreal shellTop = l.bonnetFront + (veteran ? 14 : 9);
        const std::vector<Corner> shell = {{at(l.nose - 2, r + 8), 2},
                                           {at(l.nose - 2, shellTop - 3), 6},
                                           {at(l.nose + 4, shellTop), 6},
                                           {at(l.nose + 15, shellTop - 2), 6},
                                           {at(l.nose + 15, r + 8), 2}};
        p.fillPath(roundedOutline(shell), surfaces::chrome(-shellTop, -(r + 8), trim));
        // Core showing through the grille slats on the front face
        p.setPen(QPen(QColor(0, 0, 0, 110), 0.9));
        // Starts 6 above the foot of the shell and stops 8 below its top, so the slats stay off
        // the rim whatever the height of the radiator.
        for (qreal h = r + 14; h < shellTop - 8; h += 3.2)
            p.drawLine(at(l.nose + 9, h), at(l.nose + 14, h));
        p.setPen(Qt::NoPen);
        fillRounded(p,
                    {{at(l.nose + 3, shellTop - 1), 1},
                     {at(l.nose + 3, shellTop + 5), 2},
                     {at(l.nose + 11, shellTop + 5), 2},
                     {at(l.nose + 11, shellTop - 1), 1}},
                    surfaces::chrome(-(shellTop + 5), -shellTop, trim));
        const std::vector<Corner> mascot = {{at(l.nose + 5, shellTop + 5), 1},
                                            {at(l.nose - 4, shellTop + 14), 2},
                                            {at(l.nose + 6, shellTop + 10), 2},
                                            {at(l.nose + 14, shellTop + 17), 1},
                                            {at(l.nose + 10, shellTop + 5), 1}};
        p.fillPath(roundedOutline(mascot),
                   surfaces::chrome(-(shellTop + 17), -(shellTop + 5), trim));
        if (!veteran) {
            // Bumper bar on its bracket
            const qreal x = l.frontWheel + r + 6;
            p.setPen(QPen(QColor(40, 40, 40), 2.5));
            p.drawLine(at(l.nose + 12, r - 2), at(x + 8, r - 2));
            p.setPen(Qt::NoPen);
            fillRounded(p,
                        {{at(x, r - 6), 4},
                         {at(x, r + 4), 4},
                         {at(x + 20, r + 4), 5},
                         {at(x + 20, r - 6), 5}},
                        surfaces::chrome(-(r + 4), -(r - 6), trim));
        }
        break;
    }
    case Era::Streamline: {
        const std::vector<Corner> grille = {{at(l.nose - 16, l.bonnetFront - 4), 4},
                                            {at(l.nose - 4, l.bonnetFront - 6), 4},
                                            {at(l.nose + 5, r + 8), 3},
                                            {at(l.nose - 6, r + 8), 3}};
        p.fillPath(roundedOutline(grille), surfaces::chrome(-l.bonnetFront, -(r + 8), trim));
        p.setPen(QPen(QColor(0, 0, 0, 120), 0.9));
        for (qreal h = r + 12; h < l.bonnetFront - 8; h += 3.5) {
            // t grows from near 0 at the foot of the grille towards 1 at its top and slides each
            // slat back by up to 10, following the slope of the grille. With r = 35 and a bonnet
            // front of 98 the first slat, at 47, has t = 4 / 51 = 0.08.
            const qreal t = (h - (r + 8)) / (l.bonnetFront - r - 12);
            p.drawLine(at(l.nose - 4 - 10 * t, h), at(l.nose + 3 - 9 * t, h));
        }
        p.setPen(Qt::NoPen);
        paintBulletLamp(p, at(l.nose + 14, l.bonnetFront - 28), 30, 24);
        // The bar goes from 8 to 32 ahead of the tyre, and that 32 is the front end set in layOut
        // for this era.
        const qreal x = l.frontWheel + r + 8;
        p.setPen(QPen(QColor(40, 40, 40), 2.5));
        p.drawLine(at(l.nose, r - 2), at(x + 8, r - 2));
        p.setPen(Qt::NoPen);
        fillRounded(
            p,
            {{at(x, r - 7), 5}, {at(x, r + 5), 5}, {at(x + 24, r + 5), 6}, {at(x + 24, r - 7), 6}},
            surfaces::chrome(-(r + 5), -(r - 7), trim));
        break;
    }
    case Era::Pontoon: {
        fillRounded(p,
                    {{at(l.nose - 5, l.sill + 18), 3},
                     {at(l.nose - 8, l.bonnetFront - 10), 4},
                     {at(l.nose + 1, l.bonnetFront - 14), 4},
                     {at(l.nose + 3, l.sill + 18), 3}},
                    surfaces::chrome(-l.bonnetFront, -(l.sill + 18), trim));
        p.setPen(QPen(QColor(0, 0, 0, 100), 0.9));
        for (qreal h = l.sill + 22; h < l.bonnetFront - 16; h += 4)
            p.drawLine(at(l.nose - 5, h), at(l.nose + 2, h));
        p.setPen(Qt::NoPen);
        // The lamp is a chrome oval with a smaller pale one on it, moved 1.5 forward so that the
        // rim looks thicker at the rear, as it would on a lamp facing ahead.
        const QPointF lamp = at(l.nose - 6, l.bonnetFront - 10);
        p.setBrush(surfaces::chrome(lamp.y() - 12, lamp.y() + 12, trim));
        p.drawEllipse(lamp, 6, 12);
        p.setBrush(QColor(246, 242, 226));
        p.drawEllipse(lamp + QPointF(1.5, 0), 3.5, 9);
        fillRounded(p,
                    {{at(l.nose - 36, l.sill + 2), 6},
                     {at(l.nose - 36, l.sill + 16), 6},
                     {at(l.nose + 6, l.sill + 18), 8},
                     {at(l.nose + 8, l.sill + 1), 8}},
                    surfaces::chrome(-(l.sill + 18), -(l.sill + 1), trim));
        // An upright guard on the bumper, drawn after the bar because it stands in front of it and
        // rises to 30 above the sill.
        fillRounded(p,
                    {{at(l.nose - 4, l.sill), 3},
                     {at(l.nose - 4, l.sill + 30), 5},
                     {at(l.nose + 4, l.sill + 30), 5},
                     {at(l.nose + 6, l.sill), 3}},
                    surfaces::chrome(-(l.sill + 30), -l.sill, trim));
        break;
    }
    case Era::Modern: {
        fillRounded(p,
                    {{at(l.nose - 3, l.sill + 18), 2},
                     {at(l.nose - 4, l.bonnetFront - 12), 2},
                     {at(l.nose + 1, l.bonnetFront - 12), 2},
                     {at(l.nose + 1.5, l.sill + 18), 2}},
                    QColor(28, 28, 30));
        fillRounded(p,
                    {{at(l.nose - 8, l.bonnetFront - 11), 2},
                     {at(l.nose - 9, l.bonnetFront - 3), 2},
                     {at(l.nose, l.bonnetFront - 5), 2},
                     {at(l.nose + 1, l.bonnetFront - 11), 2}},
                    QColor(240, 240, 232));
        fillRounded(p,
                    {{at(l.nose - 20, l.sill + 18), 2},
                     {at(l.nose - 20, l.sill + 22), 2},
                     {at(l.nose - 6, l.sill + 22), 2},
                     {at(l.nose - 6, l.sill + 18), 2}},
                    QColor(230, 130, 30));
        // The plastic bumper is 17 units deep and the chrome blade 8. Both end 6 ahead of the
        // nose, so the length of the car does not depend on the choice.
        if (design_.blackBumpers) {
            fillRounded(p,
                        {{at(l.nose - 28, l.sill + 3), 3},
                         {at(l.nose - 28, l.sill + 20), 3},
                         {at(l.nose + 6, l.sill + 20), 5},
                         {at(l.nose + 6, l.sill + 3), 4}},
                        surfaces::matt(QColor(48, 48, 50), -(l.sill + 20), -(l.sill + 3)));
        } else {
            fillRounded(p,
                        {{at(l.nose - 24, l.sill + 8), 3},
                         {at(l.nose - 24, l.sill + 16), 3},
                         {at(l.nose + 6, l.sill + 16), 4},
                         {at(l.nose + 6, l.sill + 8), 4}},
                        surfaces::chrome(-(l.sill + 16), -(l.sill + 8), trim));
        }
        break;
    }
    }
}

// The counterpart of paintFront for the tail, with the same habit of clearing the pen after lines.
// What hangs on the tail of the older cars depends on the body as well as the era.
void CarPainter::paintRear(QPainter& p) const
{
    const Layout& l = layout_;
    const qreal r = l.wheelRadius;
    const QColor trim = design_.trim;
    const QColor red(170, 20, 20);
    p.setPen(Qt::NoPen);
    switch (design_.era) {
    case Era::Veteran:
    case Era::Vintage: {
        // Keeps the rearmost point of the spare or trunk, so that the bumper below is placed
        // behind whichever was drawn.
        qreal back = l.tail;
        if (isOpen() || design_.era == Era::Veteran) {
            // Spare wheel on the tail, seen edge-on
            fillRounded(p,
                        {{at(l.tail - 20, l.sill - 16), 8},
                         {at(l.tail - 20, l.sill - 16 + 2 * r), 8},
                         {at(l.tail - 3, l.sill - 16 + 2 * r), 8},
                         {at(l.tail - 3, l.sill - 16), 8}},
                        surfaces::matt(QColor(36, 36, 36), -(l.sill - 16 + 2 * r), -(l.sill - 16)));
            back = l.tail - 20;
        } else {
            // Luggage trunk on its rack
            fillRounded(p,
                        {{at(l.tail - 30, l.sill + 2), 3},
                         {at(l.tail - 30, l.belt - 14), 5},
                         {at(l.tail + 2, l.belt - 14), 5},
                         {at(l.tail + 2, l.sill + 2), 3}},
                        surfaces::matt(QColor(40, 34, 30), -(l.belt - 14), -(l.sill + 2)));
            p.setPen(QPen(shade(trim, 0.8), 1.4));
            p.drawLine(at(l.tail - 30, l.belt - 26), at(l.tail + 2, l.belt - 26));
            p.drawLine(at(l.tail - 30, l.sill + 14), at(l.tail + 2, l.sill + 14));
            p.setPen(Qt::NoPen);
            back = l.tail - 30;
        }
        // A Veteran gets no rear bumper. On a Vintage car it begins 12 behind the fitting: at -32
        // with a spare wheel and at -42 with a trunk.
        if (design_.era == Era::Vintage) {
            p.setPen(QPen(QColor(40, 40, 40), 2.5));
            p.drawLine(at(back - 6, r - 2), at(l.rearWheel - r, r - 2));
            p.setPen(Qt::NoPen);
            fillRounded(p,
                        {{at(back - 12, r - 6), 5},
                         {at(back - 12, r + 4), 5},
                         {at(back + 6, r + 4), 4},
                         {at(back + 6, r - 6), 4}},
                        surfaces::chrome(-(r + 4), -(r - 6), trim));
        }
        p.setBrush(red);
        // The red lamp is placed from the rear wheel and not from the tail, so it keeps its place
        // by the wing when the overhang changes.
        p.drawEllipse(at(l.rearWheel - r - 12, r + 14), 3.5, 3.5);
        break;
    }
    case Era::Streamline:
        p.setPen(QPen(QColor(40, 40, 40), 2.5));
        p.drawLine(at(l.tail - 4, r - 2), at(l.rearWheel - r, r - 2));
        p.setPen(Qt::NoPen);
        // The bumper's rear edge, 10 behind the tail, is the rear end that layOut gives a
        // Streamline car.
        fillRounded(p,
                    {{at(l.tail - 10, r - 7), 6},
                     {at(l.tail - 10, r + 5), 6},
                     {at(l.tail + 14, r + 5), 5},
                     {at(l.tail + 14, r - 7), 5}},
                    surfaces::chrome(-(r + 5), -(r - 7), trim));
        p.setBrush(red);
        p.drawEllipse(at(l.rearWheel - r - 16, r + 18), 4, 3);
        break;
    case Era::Pontoon:
        fillRounded(p,
                    {{at(l.tail + 1, l.belt - 26), 2},
                     {at(l.tail + 1, l.belt - 8), 2},
                     {at(l.tail + 6, l.belt - 8), 2},
                     {at(l.tail + 6, l.belt - 26), 2}},
                    red);
        // The bar wraps 34 units round the corner of the body; the shorter rear lamp above it ends
        // 8 below the belt.
        fillRounded(p,
                    {{at(l.tail - 7, l.sill + 1), 8},
                     {at(l.tail - 6, l.sill + 17), 6},
                     {at(l.tail + 34, l.sill + 18), 6},
                     {at(l.tail + 34, l.sill + 3), 6}},
                    surfaces::chrome(-(l.sill + 18), -(l.sill + 1), trim));
        break;
    case Era::Modern:
        fillRounded(p,
                    {{at(l.tail - 0.5, l.belt - 20), 2},
                     {at(l.tail - 0.5, l.belt - 8), 2},
                     {at(l.tail + 10, l.belt - 8), 2},
                     {at(l.tail + 10, l.belt - 20), 2}},
                    red);
        // The same choice as at the front, with equal heights of 3 to 20 or 8 to 16 above the
        // sill, so both ends of the car match.
        if (design_.blackBumpers) {
            fillRounded(p,
                        {{at(l.tail - 6, l.sill + 3), 4},
                         {at(l.tail - 6, l.sill + 20), 5},
                         {at(l.tail + 26, l.sill + 20), 3},
                         {at(l.tail + 26, l.sill + 3), 3}},
                        surfaces::matt(QColor(48, 48, 50), -(l.sill + 20), -(l.sill + 3)));
        } else {
            fillRounded(p,
                        {{at(l.tail - 6, l.sill + 8), 4},
                         {at(l.tail - 6, l.sill + 16), 4},
                         {at(l.tail + 24, l.sill + 16), 3},
                         {at(l.tail + 24, l.sill + 8), 3}},
                        surfaces::chrome(-(l.sill + 16), -(l.sill + 8), trim));
        }
        break;
    }
}

// Draws the whole bubble car in fixed coordinates that belong to the Micro branch of layOut. It
// does its own wheels, lamps and bumper, as paint calls nothing else for this style.
void CarPainter::paintMicro(QPainter& target) const
{
    const Layout& l = layout_;
    const qreal r = l.wheelRadius;
    // Underneath and the wheel arches
    target.fillPath(circle(at(l.rearWheel, r), r + 4), kWell);
    target.fillPath(circle(at(l.frontWheel, r), r + 4), kWell);

    const std::vector<Corner> egg = {{at(20, 20), 10},  {at(0, 44), 26},    {at(3, 96), 40},
                                     {at(34, 134), 40}, {at(112, 142), 50}, {at(182, 128), 40},
                                     {at(220, 96), 30}, {at(230, 54), 24},  {at(221, 22), 12},
                                     {at(200, 16), 8}};
    {
        // The inner block ends the panel's lifetime before the bar, lamps and wheels are drawn
        // straight on target.
        Panel body(target, roundedOutline(egg), paintBrush(design_.paint, -142, -16));
        QPainter& p = body.painter();
        // Upper half in its own colour, as these little cars were often done.
        if (design_.roofPaint != design_.paint) {
            QPainterPath upper;
            // The rectangle covers everything from the belt at 76 up to 160, with a height of 160
            // - 76 = 84, and is wider than the egg, which spans 0 to 230. Its lower edge is the
            // line between the two colours.
            upper.addRect(QRectF(-10, -160, 260, 160 - l.belt));
            p.fillPath(upper, paintBrush(design_.roofPaint, -142, -l.belt));
        }
        const std::vector<Corner> side = {
            {at(40, 82), 6}, {at(48, 124), 26}, {at(150, 128), 26}, {at(166, 82), 6}};
        const std::vector<Corner> door = {
            {at(176, 80), 6}, {at(180, 120), 20}, {at(208, 112), 18}, {at(221, 82), 10}};
        for (const auto* pane : {&side, &door}) {
            const QPainterPath glass = roundedOutline(*pane);
            p.fillPath(glass, surfaces::glass(-128, -80));
            p.setPen(QPen(mix(design_.trim, Qt::white, 0.2), 1.4));
            p.setBrush(Qt::NoBrush);
            p.drawPath(glass);
            p.setPen(Qt::NoPen);
        }
        // A strip of roof colour over the large side pane turns it into two windows, so it has to
        // follow the glass.
        p.fillRect(QRectF(104, -128, 5, 46), paintBrush(design_.roofPaint, -128, -82));
        fillRounded(p, {{at(60, 136), 3}, {at(62, 143), 4}, {at(118, 145), 4}, {at(118, 138), 3}},
                    surfaces::matt(QColor(40, 38, 36), -145, -136));
        // The chrome line lies right below the belt height, on the seam where the two paints meet.
        fillRounded(p,
                    {{at(4, l.belt - 2), 1},
                     {at(4, l.belt), 1},
                     {at(226, l.belt), 1},
                     {at(226, l.belt - 2), 1}},
                    surfaces::chrome(-l.belt, -(l.belt - 2), design_.trim));
        glint(p, at(110, 138), 60, 3, 90);
        glint(p, at(60, 70), 40, 4, 60);
        paintWells(p);
    }
    // The front door's bumper bar and lamps on the flanks
    QPainterPath bar;
    bar.moveTo(at(214, 28));
    bar.cubicTo(at(236, 30), at(238, 56), at(226, 62));
    target.setPen(QPen(surfaces::chrome(-62, -28, design_.trim), 3.5, Qt::SolidLine, Qt::RoundCap));
    target.setBrush(Qt::NoBrush);
    target.drawPath(bar);
    target.setPen(Qt::NoPen);
    // Lamp and bar are tied to the front door's outline by literal numbers, like the rest of this
    // shape.
    paintBulletLamp(target, at(222, 104), 16, 12);
    target.setBrush(QColor(170, 20, 20));
    target.drawEllipse(at(4, 70), 3, 5);
    const WheelPainter wheel(design_);
    wheel.paint(target, at(l.rearWheel, r), r);
    wheel.paint(target, at(l.frontWheel, r), r);
}

// Draws the open field car from back to front: frame and wheel openings, seats, the tub that
// covers their lower parts, then wing, windscreen, spare and wheels. As with the Micro, many
// coordinates are literals that go with the fixed layout.
void CarPainter::paintRunabout(QPainter& target) const
{
    const Layout& l = layout_;
    const qreal r = l.wheelRadius;
    const QColor olive = design_.paint;
    fillRounded(target,
                {{at(l.rearWheel - 30, r * 0.7), 4},
                 {at(l.rearWheel - 30, l.sill + 6), 4},
                 {at(l.frontWheel + 34, l.sill + 6), 4},
                 {at(l.frontWheel + 34, r * 0.7), 4}},
                QColor(24, 26, 22));
    for (const qreal x : {l.rearWheel, l.frontWheel})
        target.fillPath(circle(at(x, r), r + 4), kWell);

    // Seats and the steering wheel behind the tub's sides
    paintSeat(target, 120, 20);
    paintSeat(target, 40, 18);
    target.setPen(QPen(QColor(26, 26, 24), 3.2));
    target.setBrush(Qt::NoBrush);
    target.save();
    target.translate(at(170, l.belt + 18));
    target.rotate(-60);
    target.drawEllipse(QPointF(0, 0), 18, 4);
    target.restore();
    target.setPen(Qt::NoPen);

    // The side is cut down from belt 104 to about 70 between x = 100 and 150, which makes the
    // step-in opening in front of the driver's seat. Towards the nose the lower edge rises from
    // the sill at 46 to 58, above the axle.
    const std::vector<Corner> tub = {{at(0, l.sill), 3},
                                     {at(0, l.belt), 3},
                                     {at(92, l.belt), 6},
                                     {at(100, l.belt - 30), 14},
                                     {at(150, l.belt - 34), 14},
                                     {at(160, l.belt), 4},
                                     {at(l.cowl, l.belt + 2), 2},
                                     {at(l.nose - 2, l.belt), 2},
                                     {at(l.nose, l.belt - 6), 2},
                                     {at(l.nose, 58), 2},
                                     {at(236, 58), 4},
                                     {at(210, l.sill), 4}};
    {
        Panel panel(target, roundedOutline(tub), paintBrush(olive, -(l.belt + 2), -l.sill));
        QPainter& p = panel.painter();
        p.setPen(QPen(QColor(0, 0, 0, 90), 1.2));
        p.drawLine(at(l.cowl + 4, l.belt + 1), at(l.cowl + 4, 60));
        p.drawLine(at(l.cowl + 4, l.belt - 4), at(l.nose - 4, l.belt - 4));
        p.setPen(Qt::NoPen);
        // Shovel and axe strapped to the side
        p.setPen(QPen(QColor(110, 80, 50), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(at(18, 62), at(88, 66));
        p.setPen(Qt::NoPen);
        fillRounded(p, {{at(88, 58), 4}, {at(88, 72), 4}, {at(102, 70), 6}, {at(102, 60), 6}},
                    QColor(70, 72, 70));
        paintWells(p);
    }
    // The front wing is a flat shelf 6 units thick, from 76 to 82 above the ground, whose rear end
    // bends down to 60 to meet the body. At nose + 14 it stops 4 short of the front end in the
    // layout.
    const std::vector<Corner> wing = {{at(206, 60), 4},
                                      {at(222, 2 * r + 10), 10},
                                      {at(l.nose + 14, 2 * r + 10), 3},
                                      {at(l.nose + 14, 2 * r + 4), 2},
                                      {at(226, 2 * r + 4), 8},
                                      {at(214, 60), 3}};
    {
        Panel panel(target, roundedOutline(wing), paintBrush(olive, -(2 * r + 10), -60));
    }
    const qreal foot = l.belt + 2;
    // The screen is nearly upright: its rear edge leans back by only 2 units over a height of 50.
    // It stands on the cowl, 2 above the belt, where the tub's outline is highest.
    const std::vector<Corner> frame = {{at(l.cowl - 2, foot), 1},
                                       {at(l.cowl - 4, foot + l.windscreen), 2},
                                       {at(l.cowl + 8, foot + l.windscreen), 2},
                                       {at(l.cowl + 8, foot), 1}};
    target.fillPath(roundedOutline(frame), QColor(170, 190, 200, 90));
    target.setPen(QPen(shade(olive, 0.8), 3));
    target.setBrush(Qt::NoBrush);
    target.drawPath(roundedOutline(frame));
    target.setPen(Qt::NoPen);
    // Headlamp on the grille, spare wheel on the tail
    target.setBrush(surfaces::dome(at(l.nose - 4, l.belt - 14), 7, QColor(200, 200, 190)));
    target.drawEllipse(at(l.nose - 2, l.belt - 14), 3, 7);
    // The spare is a rounded block as high as a road wheel, from 40 to 112, and 17 units wide,
    // because it is seen edge-on. It ends 2 short of the rear end in the layout.
    fillRounded(
        target,
        {{at(-18, 40), 8}, {at(-18, 40 + 2 * r), 8}, {at(-1, 40 + 2 * r), 8}, {at(-1, 40), 8}},
        surfaces::matt(QColor(36, 36, 34), -(40 + 2 * r), -40));
    // Knobbly tread, a few blocks showing at the edge
    for (const qreal x : {l.rearWheel, l.frontWheel}) {
        WheelPainter(design_).paint(target, at(x, r), r);
        target.setPen(QPen(QColor(50, 50, 48), 2.6));
        // 28 short marks, about 12.9 degrees apart, run from 1 to 5 units inside the tyre's edge.
        // The 4 degrees between their ends give them a slant. They must come after the wheel,
        // which would cover them, and the pen is cleared before the next wheel is painted.
        for (int i = 0; i < 28; ++i) {
            const qreal a = i * 360.0 / 28;
            target.drawLine(onCircle(at(x, r), r - 1, a), onCircle(at(x, r), r - 5, a + 4));
        }
        target.setPen(Qt::NoPen);
    }
}

/*
 * Paints a wheel from the outside in: tyre, optional whitewall, then one of several wheel styles
 * picked from the car design. Every size is a fraction of the tyre radius, so the wheel scales as
 * a whole. Later parts hide the ends and edges of earlier ones, which makes the drawing order
 * matter. The painter's pen and brush are changed and not restored.
 */
#include "wheelpainter.h"

#include "outline.h"
#include "surfaces.h"

#include <QRadialGradient>

using surfaces::mix;
using surfaces::shade;

// Only a reference is kept, so the design must outlive the painter object.
WheelPainter::WheelPainter(const CarDesign& design) : design_(design) {}

void WheelPainter::paint(QPainter& p, QPointF c, qreal r) const
{
    p.setPen(Qt::NoPen);
    QRadialGradient tyre(c, r);
    tyre.setColorAt(0.0, QColor(40, 40, 40));
    tyre.setColorAt(0.6, QColor(34, 34, 34));
    tyre.setColorAt(0.9, QColor(22, 22, 22));
    tyre.setColorAt(1.0, QColor(12, 12, 12));
    p.setBrush(tyre);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(QColor(255, 255, 255, 30), r * 0.04));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: this glint
    // starts at 60 degrees and ends at 140, across the top of the tyre.
    p.drawArc(QRectF(c.x() - r * 0.93, c.y() - r * 0.93, r * 1.86, r * 1.86), 60 * 16, 80 * 16);
    p.setPen(Qt::NoPen);
    if (design_.whitewalls) {
        QRadialGradient white(c, r * 0.86);
        // Stops are fractions of the gradient's radius, 0.86 r, so the brightest one at 0.85 falls
        // at about 0.73 r, inside the band that is filled.
        white.setColorAt(0.7, QColor(205, 202, 194));
        white.setColorAt(0.85, QColor(240, 238, 230));
        white.setColorAt(1.0, QColor(190, 186, 178));
        p.fillPath(ring(c, r * 0.86, r * 0.63), white);
    }

    const QColor trim = design_.trim;
    switch (design_.wheels) {
    case WheelStyle::Wire: {
        p.setBrush(QColor(20, 20, 22));
        p.drawEllipse(c, r * 0.6, r * 0.6);
        p.setPen(QPen(QColor(196, 200, 206), r * 0.014));
        for (int i = 0; i < 40; ++i) {
            const qreal angle = i * 9.0;
            // Hub ends are shifted by 14 degrees, alternately forwards and back, so neighbours
            // cross. Spoke 0 runs from 14 at the hub to 0 at the rim, spoke 1 from -5 to 9.
            const qreal offset = (i % 2 == 0) ? 14 : -14;
            p.drawLine(onCircle(c, r * 0.15, angle + offset), onCircle(c, r * 0.58, angle));
        }
        // The stroke is centred on 0.61 r and covers 0.575 r to 0.645 r, which hides the spoke
        // ends at 0.58 r.
        p.setPen(QPen(surfaces::chrome(c.y() - r * 0.64, c.y() + r * 0.64, trim), r * 0.07));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, r * 0.61, r * 0.61);
        p.setPen(Qt::NoPen);
        p.setBrush(surfaces::dome(c, r * 0.18, trim));
        p.drawEllipse(c, r * 0.17, r * 0.17);
        p.setPen(QPen(shade(trim, 0.8), r * 0.05, Qt::SolidLine, Qt::RoundCap));
        // 70 and 250 degrees are opposite each other, so the line passes through the centre and
        // sticks out of the 0.17 r hub on both sides.
        p.drawLine(onCircle(c, r * 0.26, 70), onCircle(c, r * 0.26, 250));
        p.setPen(Qt::NoPen);
        break;
    }
    case WheelStyle::Artillery: {
        p.setBrush(QColor(18, 18, 18));
        p.drawEllipse(c, r * 0.6, r * 0.6);
        const QColor spoke = design_.era == Era::Veteran
                                 ? QColor(150, 100, 52)
                                 : mix(design_.wingPaint, QColor(200, 190, 170), 0.25);
        p.fillPath(ring(c, r * 0.62, r * 0.53),
                   surfaces::matt(spoke, c.y() - r * 0.62, c.y() + r * 0.62));
        for (int i = 0; i < 12; ++i) {
            const qreal a = i * 30.0;
            QPainterPath s;
            // Each spoke is a wedge, 18 degrees wide at the hub and 8 at the rim. It starts at
            // 0.16 r so that the 0.19 r hub drawn afterwards covers its inner end.
            s.moveTo(onCircle(c, r * 0.16, a - 9));
            s.lineTo(onCircle(c, r * 0.55, a - 4));
            s.lineTo(onCircle(c, r * 0.55, a + 4));
            s.lineTo(onCircle(c, r * 0.16, a + 9));
            s.closeSubpath();
            // The gradient spans the whole wheel and not the single spoke, so upper spokes come
            // out lighter than lower ones.
            p.fillPath(s, surfaces::matt(spoke, c.y() - r * 0.6, c.y() + r * 0.6));
        }
        p.setBrush(surfaces::dome(c, r * 0.2, trim));
        p.drawEllipse(c, r * 0.19, r * 0.19);
        break;
    }
    case WheelStyle::Disc: {
        // The dome is a little larger than the disc it fills, which cuts off its lighter outermost
        // rim.
        p.setBrush(surfaces::dome(c, r * 0.66, design_.wingPaint));
        p.drawEllipse(c, r * 0.63, r * 0.63);
        p.setPen(QPen(surfaces::chrome(c.y() - r * 0.6, c.y() + r * 0.6, trim), r * 0.04));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, r * 0.59, r * 0.59);
        p.setPen(Qt::NoPen);
        p.setBrush(surfaces::dome(c, r * 0.32, trim));
        p.drawEllipse(c, r * 0.3, r * 0.3);
        break;
    }
    case WheelStyle::Hubcap: {
        p.setBrush(surfaces::dome(c, r * 0.66, shade(design_.paint, 0.8)));
        p.drawEllipse(c, r * 0.63, r * 0.63);
        p.setBrush(surfaces::dome(c, r * 0.54, trim));
        p.drawEllipse(c, r * 0.52, r * 0.52);
        p.setPen(QPen(QColor(0, 0, 0, 70), r * 0.02));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, r * 0.36, r * 0.36);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(150, 30, 30));
        p.drawEllipse(c, r * 0.08, r * 0.08);
        break;
    }
    case WheelStyle::Steel: {
        // A matt car has its wheels in the body colour, and below its cap in a darker shade of
        // that instead of the trim.
        const QColor steel = design_.mattFinish ? design_.paint : QColor(150, 154, 158);
        p.setBrush(surfaces::dome(c, r * 0.64, steel));
        p.drawEllipse(c, r * 0.6, r * 0.6);
        p.setBrush(QColor(20, 20, 20, 200));
        // Five holes, 72 degrees apart, at 18, 90, 162, 234 and 306 degrees.
        for (int i = 0; i < 5; ++i)
            p.drawEllipse(onCircle(c, r * 0.4, i * 72.0 + 18), r * 0.07, r * 0.07);
        p.setBrush(surfaces::dome(c, r * 0.22, design_.mattFinish ? shade(steel, 0.8) : trim));
        p.drawEllipse(c, r * 0.2, r * 0.2);
        break;
    }
    }
}

/*
 * Draws the emblem with vector shapes in two forms, a round badge and a wide logo that sets the
 * same badge beside the name. The badge is laid out on a grid of 100 by 100 units and scaled to
 * the requested square, with simpler shapes for few pixels. Later shapes cover earlier ones, so
 * the order of drawing is the order of depth. Both forms restore the painter before they return.
 */
#include "emblempainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

namespace {

const QColor kGold(222, 184, 96);
const QColor kCream(240, 230, 204);

// The stops at 0.45 and 0.55 lie close together, and this quick fall from gold to brown makes the
// fill look like polished metal. Callers pass the top and bottom of the shape in the painter's
// current units: for 2 to 98 the fall runs from 45.2 to 54.8.
QLinearGradient goldFrom(qreal top, qreal bottom)
{
    QLinearGradient gold(0, top, 0, bottom);
    gold.setColorAt(0.0, QColor(255, 240, 180));
    gold.setColorAt(0.45, kGold);
    gold.setColorAt(0.55, QColor(160, 110, 40));
    gold.setColorAt(1.0, QColor(230, 196, 120));
    return gold;
}

} // namespace

void EmblemPainter::paintBadge(QPainter& p, const QRectF& square)
{
    const qreal pixels = square.width();
    const bool small = pixels < 40;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(square.topLeft());
    p.scale(pixels / 100.0, pixels / 100.0);
    p.setPen(Qt::NoPen);

    // Gold rim and the enamelled field
    p.setBrush(goldFrom(2, 98));
    p.drawEllipse(QPointF(50, 50), 49, 49);
    QRadialGradient enamel(QPointF(50, 40), 46);
    enamel.setColorAt(0.0, QColor(170, 30, 40));
    enamel.setColorAt(1.0, QColor(70, 8, 16));
    p.setBrush(enamel);
    // The rim's radius is 49, so the smaller field widens the gold ring from 6 units to 9.
    const qreal field = small ? 40 : 43;
    p.drawEllipse(QPointF(50, 50), field, field);
    if (!small) {
        p.setPen(QPen(kGold, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(50, 50), 39.5, 39.5);
        p.setPen(Qt::NoPen);
    }

    // The wheels come before the wings and the bumper, which cover their upper parts and leave
    // just the lower ends in view.
    p.setBrush(QColor(20, 16, 16));
    p.drawRoundedRect(QRectF(19, 62, 14, small ? 18 : 16), 4, 4);
    p.drawRoundedRect(QRectF(67, 62, 14, small ? 18 : 16), 4, 4);
    // Cabin and windscreen behind the radiator
    p.setBrush(kCream);
    p.drawRoundedRect(QRectF(30, 24, 40, 22), 6, 6);
    if (!small) {
        QLinearGradient glass(0, 27, 0, 42);
        glass.setColorAt(0.0, QColor(120, 150, 170));
        glass.setColorAt(1.0, QColor(40, 56, 70));
        p.setBrush(glass);
        p.drawRoundedRect(QRectF(34, 27.5, 32, 14), 3, 3);
    }
    p.setBrush(kCream);
    p.drawRoundedRect(QRectF(24, 42, 52, 24), 6, 6);
    p.drawEllipse(QPointF(26, 62), 11, 9);
    p.drawEllipse(QPointF(74, 62), 11, 9);
    // Radiator: the car's tall chrome face
    const QRectF radiator(41, small ? 32 : 30, 18, small ? 36 : 38);
    p.setBrush(goldFrom(radiator.top(), radiator.bottom()));
    p.drawRoundedRect(radiator, 4, 4);
    if (small) {
        p.setBrush(QColor(70, 20, 20));
        p.drawRect(QRectF(45, 37, 10, 26));
    } else {
        p.setBrush(QColor(50, 30, 24));
        p.drawRoundedRect(radiator.adjusted(3, 4, -3, -4), 2, 2);
        p.setPen(QPen(kGold, 1.1));
        for (int i = 1; i < 5; ++i) {
            // Four bars cut the 12 units inside the frame into five equal gaps, at x = 46.4, 48.8,
            // 51.2 and 53.6.
            const qreal x = radiator.left() + 3 + (radiator.width() - 6) * i / 5.0;
            p.drawLine(QPointF(x, radiator.top() + 4), QPointF(x, radiator.bottom() - 4));
        }
        p.setPen(Qt::NoPen);
        QPainterPath mascot;
        mascot.moveTo(47, 30);
        mascot.lineTo(50, 21);
        mascot.lineTo(53, 30);
        mascot.closeSubpath();
        p.setBrush(goldFrom(21, 30));
        p.drawPath(mascot);
    }
    for (const qreal x : {31.0, 69.0}) {
        const qreal r = small ? 9 : 7.5;
        if (small) {
            // A dark rim keeps the lamps apart from the cream wings when there are few pixels.
            p.setBrush(QColor(110, 60, 20));
            p.drawEllipse(QPointF(x, 50), r + 1.5, r + 1.5);
        }
        p.setBrush(goldFrom(50 - r, 50 + r));
        p.drawEllipse(QPointF(x, 50), r, r);
        QRadialGradient lens(QPointF(x - 1.5, 48.5), r);
        lens.setColorAt(0.0, QColor(255, 255, 240));
        lens.setColorAt(1.0, small ? QColor(250, 220, 90) : QColor(230, 214, 150));
        p.setBrush(lens);
        p.drawEllipse(QPointF(x, 50), r - (small ? 2.2 : 1.8), r - (small ? 2.2 : 1.8));
    }
    // The bumper comes last because it crosses the wheels, the wings and the radiator's foot.
    p.setBrush(goldFrom(67, small ? 75 : 73));
    p.drawRoundedRect(QRectF(18, 67, 64, small ? 8 : 6), 3, 3);
    p.restore();
}

void EmblemPainter::paintLogo(QPainter& p, const QRectF& area)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const qreal h = area.height();
    paintBadge(p, QRectF(area.left() + 1, area.top() + 1, h - 2, h - 2));

    QFont font(QStringLiteral("DejaVu Serif"));
    font.setBold(true);
    font.setPixelSize(static_cast<int>(h * 0.46));
    font.setHintingPreference(QFont::PreferNoHinting);
    const QString name = QStringLiteral("Вирделон");
    const QFontMetricsF metrics(font);
    const qreal textLeft = area.left() + h + 4;
    const qreal room = area.right() - textLeft - 2;
    // The name is only ever narrowed. With room for 180 and a natural width of 240 the factor is
    // 0.75, while the letters keep their height.
    const qreal stretch = std::min(1.0, room / metrics.horizontalAdvance(name));
    const qreal baseline = area.top() + h * 0.6;

    QPainterPath text;
    // The outline starts at the origin so that the scaling below holds the left end of the
    // baseline in place.
    text.addText(0, 0, font, name);
    QTransform fit;
    fit.translate(textLeft, baseline);
    fit.scale(stretch, 1.0);
    const QPainterPath placed = fit.map(text);
    // The dark outline goes first. The gold fill then covers its inner half, leaving an edge of
    // about 1.1 units around the letters.
    p.setPen(QPen(QColor(60, 20, 16, 220), 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(placed);
    p.setPen(Qt::NoPen);
    p.fillPath(placed, goldFrom(baseline - h * 0.36, baseline + h * 0.05));

    // A double rule under the name, like the coachlines of the cars
    const qreal ruleY = baseline + h * 0.14;
    p.setBrush(goldFrom(ruleY, ruleY + 3));
    p.drawRoundedRect(QRectF(textLeft, ruleY, room, 2.2), 1, 1);
    p.setBrush(QColor(150, 30, 36));
    p.drawRoundedRect(QRectF(textLeft + room * 0.12, ruleY + 4, room * 0.76, 1.6), 0.8, 0.8);
    p.restore();
}

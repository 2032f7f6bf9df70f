/*
 * Paints an empty exhibition hall from back to front: wall, light pools, optional ceiling,
 * skirting, floor and optional barrier. The horizontal positions of the light pools are collected
 * while the wall is lit and used again for the ceiling lamps and the streaks on the floor, so that
 * the three line up. Sizes follow the picture's width and height, which keeps the look alike at
 * different resolutions. A style can be filled in by hand or derived from a seed, and the seed
 * inside the style then drives the small shifts made while painting.
 */
#include "hallbackdrop.h"

#include "stablerandom.h"
#include "surfaces.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

void paintWall(QPainter& p, const QRectF& wall, const HallBackdrop::Style& style)
{
    QLinearGradient gradient(wall.topLeft(), wall.bottomLeft());
    gradient.setColorAt(0.0, style.wallTop);
    gradient.setColorAt(1.0, style.wallBottom);
    p.fillRect(wall, gradient);

    // Zero panels means a plain wall, and the test also guards the division below. With 6 panels
    // on a wall 1200 wide the step is 200 and the visible seams stand at 74, 274 and so on up to
    // 1074.
    if (style.wallPanels > 0) {
        const qreal step = wall.width() / style.wallPanels;
        const qreal shift = step * 0.37; // seams should not line up with the picture's middle
        for (int i = 0; i <= style.wallPanels; ++i) {
            const qreal x = wall.left() + shift + i * step;
            // A dark line with a faint light one directly to its right reads as a groove. Both are
            // at least one pixel wide so that they do not fade out in small pictures.
            p.fillRect(QRectF(x, wall.top(), std::max(1.0, wall.width() / 700), wall.height()),
                       QColor(0, 0, 0, 60));
            p.fillRect(QRectF(x + std::max(1.0, wall.width() / 700), wall.top(),
                              std::max(1.0, wall.width() / 900), wall.height()),
                       QColor(255, 255, 255, 22));
        }
    }
}

void paintCeiling(QPainter& p, const QRectF& band, const HallBackdrop::Style& style)
{
    QLinearGradient gradient(band.topLeft(), band.bottomLeft());
    gradient.setColorAt(0.0, surfaces::shade(style.wallTop, 0.35));
    gradient.setColorAt(1.0, surfaces::shade(style.wallTop, 0.6));
    p.fillRect(band, gradient);
    // A truss of beams running across.
    const qreal beam = band.height() * 0.12;
    p.fillRect(QRectF(band.left(), band.bottom() - beam, band.width(), beam),
               surfaces::shade(style.wallTop, 0.3));
    for (int i = 0; i < 14; ++i) {
        // The half step centres each cross beam's left edge in its fourteenth of the width, so
        // none starts right at the picture's border.
        const qreal x = band.left() + band.width() * (i + 0.5) / 14;
        p.fillRect(QRectF(x, band.top(), beam * 0.5, band.height()), QColor(0, 0, 0, 45));
    }
}

// A lamp's pool of light on the wall, its beam, and its fixture if the ceiling shows.
void paintSpotlight(QPainter& p, QPointF pool, qreal radius, qreal top,
                    const HallBackdrop::Style& style)
{
    // One colour object serves all the stops. Each setColorAt takes the colour as it is at that
    // moment, so the alpha has to be set just before it.
    QColor light = style.light;
    QRadialGradient glow(pool, radius);
    light.setAlpha(120);
    glow.setColorAt(0.0, light);
    light.setAlpha(45);
    glow.setColorAt(0.45, light);
    light.setAlpha(0);
    glow.setColorAt(1.0, light);
    p.save();
    // Moving the pool to the origin and back makes the scaling work around its centre. The round
    // glow becomes an ellipse 1.35 times as high as it is wide and stays where it was.
    p.translate(pool);
    p.scale(1.0, 1.35);
    p.translate(-pool);
    p.fillRect(QRectF(pool.x() - radius, pool.y() - radius, 2 * radius, 2 * radius), glow);
    p.restore();

    QPainterPath beam;
    // The beam widens from 0.16 of the radius at the top to 1.5 at its foot, which lies 0.4 of the
    // radius below the centre of the pool.
    beam.moveTo(pool.x() - radius * 0.08, top);
    beam.lineTo(pool.x() + radius * 0.08, top);
    beam.lineTo(pool.x() + radius * 0.75, pool.y() + radius * 0.4);
    beam.lineTo(pool.x() - radius * 0.75, pool.y() + radius * 0.4);
    beam.closeSubpath();
    QLinearGradient fall(0, top, 0, pool.y() + radius * 0.4);
    light.setAlpha(38);
    fall.setColorAt(0.0, light);
    light.setAlpha(12);
    fall.setColorAt(0.7, light);
    // The beam reaches zero alpha exactly at its foot, since otherwise the lower edge of the shape
    // would show as a line across the wall.
    light.setAlpha(0);
    fall.setColorAt(1.0, light);
    p.fillPath(beam, fall);
}

void paintFloor(QPainter& p, const QRectF& floor, const HallBackdrop::Style& style,
                const std::vector<qreal>& poolXs)
{
    QLinearGradient gradient(floor.topLeft(), floor.bottomLeft());
    gradient.setColorAt(0.0, style.floorFar);
    gradient.setColorAt(0.25, surfaces::mix(style.floorFar, style.floorNear, 0.55));
    gradient.setColorAt(1.0, style.floorNear);
    p.fillRect(floor, gradient);

    // The bright wall, mirrored softly in the polish just in front of it.
    QLinearGradient mirror(floor.topLeft(),
                           QPointF(floor.left(), floor.top() + floor.height() * 0.35));
    // The shine scales the alpha, so 0.5 gives 35 at the foot of the wall. The reflection has
    // faded out at 35 percent of the floor's depth, and beyond that the gradient stays
    // transparent.
    mirror.setColorAt(0.0, QColor(255, 255, 255, static_cast<int>(70 * style.floorShine)));
    mirror.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(floor, mirror);
    for (const qreal x : poolXs) {
        const QPointF centre(x, floor.top() + floor.height() * 0.18);
        const qreal rx = floor.width() * 0.06;
        const qreal ry = floor.height() * 0.45;
        // The gradient is a unit circle, and the painter's scale below stretches it into a tall,
        // narrow ellipse, as a lamp appears in a polished floor.
        QRadialGradient streak(QPointF(0, 0), 1);
        QColor light = style.light;
        light.setAlpha(static_cast<int>(90 * style.floorShine));
        streak.setColorAt(0.0, light);
        light.setAlpha(0);
        streak.setColorAt(1.0, light);
        p.save();
        p.translate(centre);
        p.scale(rx, ry);
        p.fillRect(QRectF(-1, -1, 2, 2), streak);
        p.restore();
    }

    if (!style.floorJoints)
        return;
    // Tile joints in perspective: running to a vanishing point above the middle, and across
    // with the spacing shrinking towards the wall.
    const QPointF vanishing(floor.center().x(), floor.top() - floor.height() * 1.6);
    QPen joint(QColor(0, 0, 0, 40), std::max(1.0, floor.width() / 900));
    p.setPen(joint);
    const int rays = 15;
    for (int i = -rays; i <= rays; ++i) {
        const qreal bottomX = floor.center().x() + i * floor.width() / 9.0;
        // This is the part of the way to the vanishing point at which a joint meets the wall. For
        // a floor 400 high the point lies 640 above its top edge, so t is 400 / 1040, about 0.38,
        // and the joints end exactly at the foot of the wall.
        const qreal t = floor.height() / (floor.bottom() - vanishing.y());
        const QPointF bottom(bottomX, floor.bottom());
        const QPointF topPoint = bottom + (vanishing - bottom) * t;
        p.drawLine(bottom, topPoint);
    }
    for (int row = 1; row < 12; ++row) {
        // Equal steps on the floor appear at 1/distance on the picture.
        const qreal depth = 1.0 / (1.0 + row * 0.55);
        const qreal y = floor.top() + floor.height() * (1 - depth) * 1.2;
        if (y >= floor.bottom())
            break;
        p.drawLine(QPointF(floor.left(), y), QPointF(floor.right(), y));
    }
}

// The scale is 1 for a picture 900 pixels high, so the posts are 95 pixels tall there and about
// 127 at a height of 1200.
void paintBarrier(QPainter& p, const QRectF& floor, qreal scale, StableRandom& random)
{
    const qreal baseY = floor.top() + floor.height() * 0.10;
    const qreal postHeight = 95 * scale;
    const int posts = 5;
    // The row runs out of the picture on both sides. At a width of 1520 the step is 400, the first
    // post stands 40 to 200 pixels left of the edge, and the sixth stands at 1800 or further
    // right.
    const qreal step = floor.width() / (posts - 1.2);
    const qreal start = floor.left() - step * random.between(0.1, 0.5);
    QPointF previousTop;
    for (int i = 0; i < posts + 1; ++i) {
        const qreal x = start + i * step;
        const QPointF top(x, baseY - postHeight);
        // The first post has no neighbour to its left. Each rope is drawn before its right-hand
        // post, which then covers the rope's end.
        if (i > 0) {
            QPainterPath rope;
            rope.moveTo(previousTop + QPointF(0, postHeight * 0.08));
            // A quadratic curve goes only half the way to its control point, so the rope hangs
            // lowest at about 0.27 of the post height below the tops, not at 0.45.
            rope.quadTo((previousTop + top) / 2 + QPointF(0, postHeight * 0.45),
                        top + QPointF(0, postHeight * 0.08));
            p.setPen(QPen(QColor(120, 20, 30), 7 * scale, Qt::SolidLine, Qt::RoundCap));
            // The brush still holds the metal of the previous post and would fill the area under
            // the rope.
            p.setBrush(Qt::NoBrush);
            p.drawPath(rope);
            p.setPen(QPen(QColor(200, 80, 80, 90), 2 * scale, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(rope.translated(0, -2 * scale));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawEllipse(QPointF(x, baseY), 22 * scale, 5 * scale);
        // The brightest stop lies a little left of the middle, which makes the thin post look
        // round. The wider base reaches past the gradient and takes its dark end colours there.
        QLinearGradient metal(x - 4 * scale, 0, x + 4 * scale, 0);
        metal.setColorAt(0.0, QColor(120, 100, 60));
        metal.setColorAt(0.4, QColor(250, 230, 170));
        metal.setColorAt(1.0, QColor(90, 70, 40));
        p.setBrush(metal);
        p.drawRect(QRectF(x - 3.5 * scale, top.y(), 7 * scale, postHeight));
        p.drawEllipse(QPointF(x, top.y()), 7 * scale, 7 * scale);
        p.drawEllipse(QPointF(x, baseY - 3 * scale), 18 * scale, 4.5 * scale);
        previousTop = top;
    }
}

} // namespace

QImage HallBackdrop::paint(QSize size, const Style& style)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::black);
    StableRandom random(style.seed);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const qreal width = size.width();
    const qreal height = size.height();
    const qreal horizonY = height * style.horizon;
    // Without a ceiling the wall starts at the top edge of the picture.
    const qreal ceilingBottom = style.ceiling ? height * 0.14 : 0;
    const QRectF wall(0, ceilingBottom, width, horizonY - ceilingBottom);
    paintWall(p, wall, style);

    std::vector<qreal> poolXs;
    for (int i = 0; i < style.spotlights; ++i) {
        // Each lamp gets an equal slice of the width and is shifted by up to 5 percent of it.
        // Three lamps at a width of 1200 start from 200, 600 and 1000 and move by at most 60.
        const qreal x = width * (i + 0.5) / style.spotlights + width * random.between(-0.05, 0.05);
        const QPointF pool(x, wall.top() + wall.height() * random.between(0.45, 0.62));
        paintSpotlight(p, pool, width * random.between(0.16, 0.22), ceilingBottom, style);
        poolXs.push_back(x);
    }
    // The ceiling follows the spotlights so that it covers any glow reaching above the wall. The
    // lamps come after it and sit on its lower edge.
    if (style.ceiling) {
        paintCeiling(p, QRectF(0, 0, width, ceilingBottom), style);
        for (const qreal x : poolXs) {
            QRadialGradient lamp(QPointF(x, ceilingBottom), height * 0.05);
            lamp.setColorAt(0.0, QColor(255, 250, 235));
            lamp.setColorAt(0.25, QColor(255, 240, 210, 200));
            lamp.setColorAt(1.0, QColor(255, 230, 190, 0));
            p.fillRect(QRectF(x - height * 0.05, ceilingBottom - height * 0.05, height * 0.1,
                              height * 0.1),
                       lamp);
        }
    }

    // Skirting along the foot of the wall.
    const qreal skirting = height * 0.018;
    // The skirting is painted after the light pools, so their glow does not brighten it.
    p.fillRect(QRectF(0, horizonY - skirting, width, skirting),
               surfaces::shade(style.wallBottom, 0.45));
    p.fillRect(QRectF(0, horizonY - skirting, width, std::max(1.0, height / 500)),
               QColor(255, 255, 255, 40));

    const QRectF floor(0, horizonY, width, height - horizonY);
    paintFloor(p, floor, style, poolXs);
    if (style.barrier)
        paintBarrier(p, floor, height / 900.0, random);
    return image;
}

// Ceiling and barrier are not set here and keep their defaults, off, so a caller that wants them
// switches them on afterwards.
HallBackdrop::Style HallBackdrop::variant(std::uint64_t seed)
{
    struct Palette {
        QColor wallTop, wallBottom, floorFar, floorNear, light;
    };
    static const std::array<Palette, 7> palettes = {{
        {QColor(58, 62, 70), QColor(120, 122, 126), QColor(92, 92, 96), QColor(34, 34, 38),
         QColor(255, 238, 205)},
        {QColor(28, 40, 66), QColor(70, 88, 120), QColor(70, 74, 86), QColor(22, 24, 32),
         QColor(220, 232, 255)},
        {QColor(70, 34, 36), QColor(140, 96, 88), QColor(110, 74, 52), QColor(44, 28, 20),
         QColor(255, 226, 186)},
        {QColor(30, 50, 42), QColor(92, 112, 98), QColor(96, 96, 90), QColor(36, 38, 36),
         QColor(255, 240, 210)},
        {QColor(96, 88, 76), QColor(186, 176, 160), QColor(150, 142, 130), QColor(70, 64, 58),
         QColor(255, 244, 220)},
        {QColor(24, 24, 28), QColor(78, 76, 80), QColor(62, 60, 62), QColor(16, 16, 18),
         QColor(255, 228, 190)},
        {QColor(54, 46, 70), QColor(126, 114, 134), QColor(88, 84, 94), QColor(30, 28, 34),
         QColor(245, 235, 255)},
    }};
    StableRandom random(seed);
    // The index depends on the number of palettes, so adding or removing one can give existing
    // seeds another palette.
    const Palette& palette =
        palettes[static_cast<std::size_t>(random.below(static_cast<int>(palettes.size())))];
    Style style;
    style.wallTop = palette.wallTop;
    style.wallBottom = palette.wallBottom;
    style.floorFar = palette.floorFar;
    style.floorNear = palette.floorNear;
    style.light = palette.light;
    style.horizon = random.between(0.56, 0.62);
    // About one hall in three has a plain wall and the others have 4 to 8 panels.
    style.wallPanels = random.below(3) == 0 ? 0 : 4 + random.below(5);
    style.spotlights = 2 + random.below(3);
    style.floorShine = random.between(0.35, 0.8);
    style.floorJoints = random.below(3) != 0;
    // The style carries a fresh seed of its own, from which paint draws the positions of the lamps
    // and the barrier.
    style.seed = random.next();
    return style;
}

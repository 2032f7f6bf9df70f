/*
 * Builds a landscape as a stack of layers, from the sky forward to the road, each hiding part of
 * what lies behind it. The public entry fills an image, seeds a random generator from the chosen
 * setting and hands both to one scene function. The scenes share small painters for sky, clouds,
 * ridges, trees and road, and place things as fractions of the picture's size, largely measured up
 * from groundY. The painter and the generator are passed along by reference, so the order of calls
 * matters twice: for what covers what, and for which random values each later item receives.
 */
#include "outdoorbackdrop.h"

#include "imagefilters.h"
#include "stablerandom.h"
#include "surfaces.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <vector>

using surfaces::mix;
using surfaces::shade;

namespace {

// The horizon colour is reached at the bottom edge of area, so the caller decides where the sky
// ends: the coast passes its sea horizon, while the other scenes pass groundY and cover the lower
// part afterwards.
void paintSky(QPainter& p, const QRectF& area, QColor top, QColor horizon)
{
    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0.0, top);
    sky.setColorAt(1.0, horizon);
    p.fillRect(area, sky);
}

// Soft cumulus: clusters of blobs, shaded underneath, drawn on a layer of their own and blurred.
void paintClouds(QPainter& p, QSize size, StableRandom& random, int count, qreal top, qreal bottom,
                 QColor colour)
{
    // The layer is as large as the picture and starts transparent, so the blur softens the clouds
    // without touching the sky already painted.
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the blur changes the layer; an image should not
        // be altered while a painter is still active on it.
        QPainter c(&layer);
        c.setRenderHint(QPainter::Antialiasing);
        c.setPen(Qt::NoPen);
        for (int i = 0; i < count; ++i) {
            // Centres may lie a tenth of the width outside either side, so that some clouds are
            // cut by the picture's edge.
            const QPointF centre(random.between(-0.1, 1.1) * size.width(),
                                 random.between(top, bottom));
            const qreal width = size.width() * random.between(0.1, 0.24);
            struct Blob {
                QPointF at;
                qreal radius;
            };
            std::vector<Blob> blobs;
            for (int j = 0; j < 12; ++j) {
                const qreal along = random.between(-0.5, 0.5);
                // Bigger towards the middle of the cloud, sitting on a flat base
                const qreal r =
                    width * (0.1 + 0.18 * (1 - std::abs(along) * 1.6)) * random.between(0.7, 1.2);
                blobs.push_back({centre + QPointF(along * width, -r * random.between(0.2, 0.9)),
                                 std::max(r, width * 0.05)});
            }
            // The shaded blobs are all drawn before the light ones, otherwise one blob's shadow
            // would land on its neighbour's lit face. A shaded ellipse reaches 0.98 radius below
            // its blob's centre and a light one 0.64, which leaves a darker rim underneath.
            c.setBrush(shade(colour, 0.82));
            for (const Blob& b : blobs)
                c.drawEllipse(b.at + QPointF(0, b.radius * 0.18), b.radius, b.radius * 0.8);
            c.setBrush(colour);
            for (const Blob& b : blobs)
                c.drawEllipse(b.at - QPointF(0, b.radius * 0.08), b.radius * 0.92, b.radius * 0.72);
        }
    }
    imagefilters::blur(layer, std::max(3, size.width() / 90));
    // Opacity is set back to 1.0 rather than to its earlier value, so this expects a painter at
    // full opacity.
    p.setOpacity(0.92);
    p.drawImage(0, 0, layer);
    p.setOpacity(1.0);
}

// A line of hills or mountains from midpoint displacement, filled down to the bottom.
QPainterPath ridge(QSize size, StableRandom& random, qreal baseY, qreal amplitude, qreal roughness)
{
    // This has to be a power of two: halving the step from 64 down to 2 then visits each inner
    // point exactly once.
    const int segments = 64;
    std::vector<qreal> heights(segments + 1, 0.0);
    heights.front() = random.between(-1, 1);
    heights.back() = random.between(-1, 1);
    // Coarse steps go first because each midpoint averages two neighbours that an earlier pass, or
    // the two ends, must already have set. The spread shrinks by the roughness each time: with 0.5
    // it is 1 at step 64, 0.5 at step 32 and about 0.03 at step 2.
    for (int step = segments; step > 1; step /= 2) {
        const qreal spread = std::pow(roughness, std::log2(static_cast<double>(segments) / step));
        for (int i = step / 2; i < segments; i += step)
            heights[i] = (heights[i - step / 2] + heights[i + step / 2]) / 2 +
                         random.between(-1, 1) * spread;
    }
    QPainterPath path;
    path.moveTo(0, size.height());
    for (int i = 0; i <= segments; ++i)
        path.lineTo(size.width() * i / static_cast<qreal>(segments),
                    baseY - amplitude * (0.5 + heights[i] * 0.5));
    path.lineTo(size.width(), size.height());
    path.closeSubpath();
    return path;
}

void paintPine(QPainter& p, QPointF foot, qreal height, QColor colour)
{
    QPainterPath tree;
    const int tiers = 5;
    for (int i = 0; i < tiers; ++i) {
        const qreal t0 = static_cast<qreal>(i) / tiers;
        const qreal y = foot.y() - height * (0.12 + t0 * 0.8);
        const qreal half = height * 0.22 * (1 - t0 * 0.75);
        tree.moveTo(foot.x() - half, y);
        tree.lineTo(foot.x(), y - height * 0.32);
        tree.lineTo(foot.x() + half, y);
        tree.closeSubpath();
    }
    // The trunk rises to 0.16 of the height and the lowest tier starts at 0.12, so painting the
    // trunk first lets the foliage hide its top.
    p.fillRect(
        QRectF(foot.x() - height * 0.02, foot.y() - height * 0.16, height * 0.04, height * 0.16),
        shade(colour, 0.6));
    // Gradient coordinates are the painter's own, not relative to the shape, so each tree needs
    // its own gradient set around its foot.
    QLinearGradient light(foot.x() - height * 0.2, 0, foot.x() + height * 0.2, 0);
    light.setColorAt(0.0, shade(colour, 1.15));
    light.setColorAt(1.0, shade(colour, 0.7));
    p.fillPath(tree, light);
}

void paintPoplar(QPainter& p, QPointF foot, qreal height, QColor colour)
{
    p.fillRect(
        QRectF(foot.x() - height * 0.012, foot.y() - height * 0.2, height * 0.024, height * 0.2),
        QColor(70, 56, 40));
    QPainterPath crown;
    // The crown spans from 0.14 to 1.02 of the height, so it overlaps the top of the trunk, which
    // ends at 0.2.
    crown.addEllipse(QPointF(foot.x(), foot.y() - height * 0.58), height * 0.075, height * 0.44);
    QLinearGradient light(foot.x() - height * 0.08, 0, foot.x() + height * 0.08, 0);
    light.setColorAt(0.0, shade(colour, 0.7));
    // The brightest stop lies right of the middle, in keeping with the low sun on the right of the
    // avenue scene.
    light.setColorAt(0.6, shade(colour, 1.2));
    light.setColorAt(1.0, shade(colour, 0.9));
    p.fillPath(crown, light);
}

void paintCypress(QPainter& p, QPointF foot, qreal height, QColor colour)
{
    QPainterPath crown;
    // One curve runs from the tip down the right side to the foot and a mirrored one returns up
    // the left, so the path closes itself. There is no trunk; the crown narrows to a point at the
    // foot.
    crown.moveTo(foot.x(), foot.y() - height);
    crown.cubicTo(foot.x() + height * 0.12, foot.y() - height * 0.7, foot.x() + height * 0.1,
                  foot.y() - height * 0.1, foot.x(), foot.y());
    crown.cubicTo(foot.x() - height * 0.1, foot.y() - height * 0.1, foot.x() - height * 0.12,
                  foot.y() - height * 0.7, foot.x(), foot.y() - height);
    QLinearGradient light(foot.x() - height * 0.1, 0, foot.x() + height * 0.1, 0);
    light.setColorAt(0.0, shade(colour, 1.2));
    light.setColorAt(1.0, shade(colour, 0.6));
    p.fillPath(crown, light);
}

// Height is that of the trunk; branches start as high as 0.97 of it and climb further, so the tree
// can end above it. Bark marks and branches take their values from the shared generator, so
// changing either loop count also alters the birches and snow that follow.
void paintBirch(QPainter& p, QPointF foot, qreal height, StableRandom& random)
{
    const qreal width = height * 0.025;
    QLinearGradient bark(foot.x() - width, 0, foot.x() + width, 0);
    bark.setColorAt(0.0, QColor(150, 150, 150));
    bark.setColorAt(0.4, QColor(235, 235, 230));
    bark.setColorAt(1.0, QColor(170, 170, 168));
    p.fillRect(QRectF(foot.x() - width / 2, foot.y() - height, width, height), bark);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    for (int i = 0; i < 9; ++i) {
        const qreal y = foot.y() - height * random.between(0.05, 0.95);
        p.drawRect(
            QRectF(foot.x() - width / 2, y, width * random.between(0.3, 0.8), height * 0.008));
    }
    // Bare branches, forking once near their tips
    for (int i = 0; i < 9; ++i) {
        const qreal y = foot.y() - height * random.between(0.45, 0.97);
        const qreal side = i % 2 == 0 ? 1 : -1;
        const QPointF start(foot.x(), y);
        const QPointF tip = start + QPointF(side * height * random.between(0.06, 0.16),
                                            -height * random.between(0.04, 0.14));
        p.setPen(QPen(QColor(60, 54, 50, 170), std::max(0.8, width * 0.22)));
        p.drawLine(start, tip);
        // The fork leaves at 60 percent of the way to the tip, on the same side as its branch,
        // with a thinner and fainter pen.
        const QPointF fork = start + (tip - start) * 0.6;
        p.setPen(QPen(QColor(60, 54, 50, 120), std::max(0.6, width * 0.12)));
        p.drawLine(fork,
                   fork + QPointF(side * height * 0.03, -height * random.between(0.04, 0.08)));
    }
    p.setPen(Qt::NoPen);
}

// The road: asphalt, or gravel, running across, seen from its edge.
void paintRoad(QPainter& p, QSize size, qreal groundY, QColor surface, QColor verge,
               bool centreLine)
{
    // The road runs from 0.06 of the height above groundY to 0.09 below it. In a picture 1000 high
    // with groundY at 800 that is 740 to 890, with the centre line at 803. Scenes must bring their
    // scenery down to at least the upper edge, and can leave untidy feet below it, since the road
    // covers them.
    const qreal far = groundY - size.height() * 0.06;
    const qreal near = groundY + size.height() * 0.09;
    QLinearGradient road(0, far, 0, near);
    road.setColorAt(0.0, shade(surface, 1.1));
    road.setColorAt(1.0, shade(surface, 0.8));
    p.fillRect(QRectF(0, far, size.width(), near - far), road);
    if (centreLine) {
        const qreal y = far + (near - far) * 0.42;
        // Dashes are half as long as their spacing, so paint and gap are equal. The minimum
        // thickness of 1.5 pixels keeps them visible in small pictures.
        for (qreal x = 0; x < size.width(); x += size.width() * 0.09)
            p.fillRect(QRectF(x, y, size.width() * 0.045, std::max(1.5, size.height() * 0.006)),
                       QColor(230, 200, 80, 200));
    }
    QLinearGradient front(0, near, 0, size.height());
    front.setColorAt(0.0, shade(verge, 1.05));
    front.setColorAt(1.0, shade(verge, 0.7));
    p.fillRect(QRectF(0, near, size.width(), size.height() - near), front);
    p.fillRect(QRectF(0, near - 1, size.width(), std::max(1.5, size.height() * 0.004)),
               QColor(0, 0, 0, 50));
}

void alpineRoad(QPainter& p, QSize size, qreal groundY, StableRandom& random)
{
    const qreal w = size.width();
    const qreal h = size.height();
    paintSky(p, QRectF(0, 0, w, groundY), QColor(58, 110, 180), QColor(196, 214, 232));
    paintClouds(p, size, random, 5, h * 0.08, h * 0.3, QColor(250, 250, 252));
    // Far peaks with snow towards the top
    const QPainterPath peaks = ridge(size, random, groundY - h * 0.28, h * 0.36, 0.55);
    // The gradient covers the same band as the ridge above, from 0.64 to 0.28 of the height over
    // groundY, so snow depends on elevation: it turns to rock between about 0.56 and 0.52. If the
    // ridge's base or amplitude changes, these two ends have to change with it.
    QLinearGradient rock(0, groundY - h * 0.64, 0, groundY - h * 0.28);
    rock.setColorAt(0.0, QColor(240, 244, 250));
    rock.setColorAt(0.22, QColor(222, 230, 240));
    rock.setColorAt(0.34, QColor(132, 146, 168));
    rock.setColorAt(1.0, QColor(104, 122, 144));
    p.fillPath(peaks, rock);
    // Two nearer and lower ridges follow, each hiding the foot of the one behind.
    p.fillPath(ridge(size, random, groundY - h * 0.17, h * 0.16, 0.5), QColor(70, 104, 92));
    p.fillPath(ridge(size, random, groundY - h * 0.09, h * 0.08, 0.5), QColor(64, 104, 60));
    // A belt of pines behind the road
    for (int i = 0; i < 40; ++i) {
        const qreal x = random.between(-0.02, 1.02) * w;
        const qreal tall = h * random.between(0.12, 0.22);
        paintPine(p, QPointF(x, groundY - h * random.between(0.055, 0.075)), tall,
                  QColor(30, 66, 40));
    }
    QLinearGradient meadow(0, groundY - h * 0.08, 0, groundY);
    meadow.setColorAt(0.0, QColor(96, 140, 64));
    meadow.setColorAt(1.0, QColor(120, 160, 72));
    // The strip covers 0.075 to 0.055 of the height above groundY, the same range in which the
    // pines have their feet, so it must come after them.
    p.fillRect(QRectF(0, groundY - h * 0.075, w, h * 0.02), meadow);
    paintRoad(p, size, groundY, QColor(104, 106, 110), QColor(104, 146, 62), false);
    // These posts come after the road because they reach down past its far edge, to 0.045 of the
    // height above groundY.
    for (qreal x = w * 0.03; x < w; x += w * 0.11)
        p.fillRect(QRectF(x, groundY - h * 0.075, w * 0.012, h * 0.03), QColor(232, 232, 226));
}

void rivieraCoast(QPainter& p, QSize size, qreal groundY, StableRandom& random)
{
    const qreal w = size.width();
    const qreal h = size.height();
    const qreal horizon = groundY - h * 0.3;
    paintSky(p, QRectF(0, 0, w, horizon), QColor(70, 140, 210), QColor(228, 226, 214));
    paintClouds(p, size, random, 3, h * 0.06, h * 0.2, QColor(255, 252, 246));
    // Headland on the left, hazy with distance
    QPainterPath headland;
    headland.moveTo(0, horizon);
    headland.lineTo(0, horizon - h * 0.2);
    headland.cubicTo(w * 0.12, horizon - h * 0.24, w * 0.22, horizon - h * 0.1, w * 0.42, horizon);
    headland.closeSubpath();
    p.fillPath(headland, QColor(120, 150, 150));
    QLinearGradient sea(0, horizon, 0, groundY);
    sea.setColorAt(0.0, QColor(40, 100, 160));
    sea.setColorAt(1.0, QColor(20, 70, 120));
    p.fillRect(QRectF(0, horizon, w, groundY - horizon), sea);
    // Glitter under the sun
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 90; ++i) {
        // The exponent above 1 crowds the glints towards the horizon: a draw of 0.5 lands about
        // 0.3 of the way down instead of 0.45.
        const qreal y = horizon + (groundY - horizon) * std::pow(random.uniform(), 1.6) * 0.9;
        // The band of glints widens as it comes nearer, from 0.18 of the width either side at the
        // horizon to about 0.34 at the lowest glints.
        const qreal x =
            w * (0.7 + random.between(-0.18, 0.18) * (1 + (y - horizon) / (groundY - horizon)));
        p.setBrush(QColor(255, 250, 230, static_cast<int>(random.between(80, 200))));
        p.drawRect(QRectF(x, y, w * random.between(0.005, 0.02), std::max(1.0, h * 0.0035)));
    }
    // Stone parapet between road and sea, with cypresses on the right
    const qreal wallTop = groundY - h * 0.12;
    QLinearGradient stone(0, wallTop, 0, groundY);
    stone.setColorAt(0.0, QColor(226, 208, 176));
    stone.setColorAt(1.0, QColor(170, 150, 120));
    // The feet lie slightly below the top of the wall, which is painted next and hides them, so
    // the trees seem to stand behind it. The last one is centred just past the right edge.
    for (int i = 0; i < 6; ++i)
        paintCypress(p, QPointF(w * (0.78 + i * 0.045), wallTop + h * 0.01),
                     h * random.between(0.3, 0.45), QColor(36, 70, 40));
    p.fillRect(QRectF(0, wallTop, w, groundY - wallTop), stone);
    p.fillRect(QRectF(0, wallTop, w, h * 0.012), QColor(240, 226, 200));
    p.setPen(QPen(QColor(120, 100, 80, 90), std::max(1.0, h / 400)));
    // The joints end at 0.05 of the height above groundY, below the road's far edge at 0.06, so
    // the road hides their lower ends.
    for (qreal x = w * 0.02; x < w; x += w * 0.06)
        p.drawLine(QPointF(x, wallTop + h * 0.012), QPointF(x, groundY - h * 0.05));
    p.setPen(Qt::NoPen);
    paintRoad(p, size, groundY, QColor(150, 146, 140), QColor(188, 172, 140), false);
}

void poplarAvenue(QPainter& p, QSize size, qreal groundY, StableRandom& random)
{
    const qreal w = size.width();
    const qreal h = size.height();
    paintSky(p, QRectF(0, 0, w, groundY), QColor(90, 130, 190), QColor(250, 210, 160));
    // Sun low on the right
    QRadialGradient sun(QPointF(w * 0.82, groundY - h * 0.3), h * 0.4);
    sun.setColorAt(0.0, QColor(255, 246, 220, 255));
    sun.setColorAt(0.08, QColor(255, 236, 190, 220));
    sun.setColorAt(1.0, QColor(255, 220, 160, 0));
    // The fill covers the whole sky, but beyond the gradient's radius its last colour continues,
    // and that one is fully transparent. Any alpha left in the last stop would tint the entire
    // sky.
    p.fillRect(QRectF(0, 0, w, groundY), sun);
    paintClouds(p, size, random, 4, h * 0.1, h * 0.3, QColor(255, 226, 206));
    // Rolling fields in strips, and a village steeple far off
    p.fillPath(ridge(size, random, groundY - h * 0.16, h * 0.08, 0.45), QColor(150, 150, 110));
    QPainterPath steeple;
    const qreal sx = w * 0.3;
    const qreal sy = groundY - h * 0.19;
    steeple.addRect(QRectF(sx - w * 0.006, sy - h * 0.05, w * 0.012, h * 0.06));
    steeple.moveTo(sx - w * 0.008, sy - h * 0.05);
    steeple.lineTo(sx, sy - h * 0.1);
    steeple.lineTo(sx + w * 0.008, sy - h * 0.05);
    steeple.closeSubpath();
    p.fillPath(steeple, QColor(130, 120, 110));
    p.fillPath(ridge(size, random, groundY - h * 0.1, h * 0.05, 0.4), QColor(170, 160, 80));
    p.fillPath(ridge(size, random, groundY - h * 0.06, h * 0.03, 0.4), QColor(120, 140, 60));
    // Spacing is even and just the heights vary. Feet are at 0.065 of the height above groundY, a
    // little behind the road's edge, and the twelfth tree is centred at about 1.03 of the width,
    // so that the row runs out of the picture.
    for (int i = 0; i < 12; ++i)
        paintPoplar(p, QPointF(w * (i + 0.3) / 11.0, groundY - h * 0.065),
                    h * random.between(0.5, 0.6), QColor(70, 100, 40));
    paintRoad(p, size, groundY, QColor(190, 170, 136), QColor(110, 130, 56), false);
}

void desertHighway(QPainter& p, QSize size, qreal groundY, StableRandom& random)
{
    const qreal w = size.width();
    const qreal h = size.height();
    paintSky(p, QRectF(0, 0, w, groundY), QColor(40, 96, 176), QColor(236, 214, 180));
    // Mesas with flat tops
    for (int i = 0; i < 3; ++i) {
        const qreal left = w * random.between(-0.1, 0.75);
        const qreal width = w * random.between(0.22, 0.38);
        const qreal top = groundY - h * random.between(0.3, 0.46);
        // The foot lies slightly below the top of the sand at 0.075, so the sand painted next
        // covers the joint.
        const qreal base = groundY - h * 0.07;
        QPainterPath mesa;
        mesa.moveTo(left, base);
        mesa.lineTo(left + width * 0.12, top + h * 0.02);
        mesa.lineTo(left + width * 0.18, top);
        mesa.lineTo(left + width * 0.8, top);
        mesa.lineTo(left + width * 0.86, top + h * 0.03);
        mesa.lineTo(left + width, base);
        mesa.closeSubpath();
        QLinearGradient rock(left, 0, left + width, 0);
        const QColor red = mix(QColor(186, 96, 60), QColor(220, 180, 150), i * 0.25);
        rock.setColorAt(0.0, shade(red, 1.1));
        rock.setColorAt(1.0, shade(red, 0.75));
        p.fillPath(mesa, rock);
    }
    QLinearGradient sand(0, groundY - h * 0.08, 0, groundY);
    sand.setColorAt(0.0, QColor(214, 180, 130));
    sand.setColorAt(1.0, QColor(226, 196, 146));
    p.fillRect(QRectF(0, groundY - h * 0.075, w, h * 0.075), sand);
    // Telegraph poles with their wires sagging between
    const qreal poleTop = groundY - h * 0.34;
    std::vector<QPointF> tops;
    // The loop goes past the right edge on purpose: poles stand at 0.05, 0.29, 0.53, 0.77 and 1.01
    // of the width, and the last, outside the picture, carries the wires off the edge.
    for (qreal x = w * 0.05; x < w * 1.1; x += w * 0.24) {
        p.fillRect(QRectF(x, poleTop, w * 0.005, groundY - h * 0.07 - poleTop), QColor(80, 60, 44));
        p.fillRect(QRectF(x - w * 0.02, poleTop + h * 0.01, w * 0.045, h * 0.006),
                   QColor(80, 60, 44));
        tops.emplace_back(x, poleTop + h * 0.012);
    }
    p.setPen(QPen(QColor(40, 36, 30, 160), std::max(1.0, h / 500)));
    // With a brush set, drawPath would also fill the area between each wire and its chord.
    p.setBrush(Qt::NoBrush);
    for (std::size_t i = 1; i < tops.size(); ++i) {
        for (const qreal offset : {-0.018, 0.018}) {
            QPainterPath wire;
            const QPointF a = tops[i - 1] + QPointF(w * offset, 0);
            const QPointF b = tops[i] + QPointF(w * offset, 0);
            wire.moveTo(a);
            // A quadratic curve gets halfway to its control point, so the 0.04 offset gives a sag
            // of 0.02 of the height.
            wire.quadTo((a + b) / 2 + QPointF(0, h * 0.04), b);
            p.drawPath(wire);
        }
    }
    p.setPen(Qt::NoPen);
    paintRoad(p, size, groundY, QColor(70, 70, 74), QColor(210, 176, 126), true);
}

void winterBoulevard(QPainter& p, QSize size, qreal groundY, StableRandom& random)
{
    const qreal w = size.width();
    const qreal h = size.height();
    paintSky(p, QRectF(0, 0, w, groundY), QColor(120, 132, 150), QColor(214, 212, 212));
    // City skyline in the haze, with a stepped tower and its spire
    QPainterPath city;
    const qreal base = groundY - h * 0.1;
    city.moveTo(0, base);
    qreal x = 0;
    while (x < w) {
        const qreal width = w * random.between(0.04, 0.09);
        const qreal top = base - h * random.between(0.06, 0.16);
        city.lineTo(x, top);
        city.lineTo(x + width, top);
        x += width;
    }
    // The last building can extend beyond the right edge. The slanting line back to the base then
    // lies outside the picture, so it does not show.
    city.lineTo(w, base);
    city.closeSubpath();
    p.fillPath(city, QColor(150, 156, 166));
    const qreal tx = w * 0.64;
    QPainterPath tower;
    tower.addRect(QRectF(tx - w * 0.05, base - h * 0.2, w * 0.1, h * 0.2));
    tower.addRect(QRectF(tx - w * 0.032, base - h * 0.32, w * 0.064, h * 0.13));
    tower.addRect(QRectF(tx - w * 0.018, base - h * 0.42, w * 0.036, h * 0.11));
    tower.moveTo(tx - w * 0.006, base - h * 0.42);
    tower.lineTo(tx, base - h * 0.56);
    tower.lineTo(tx + w * 0.006, base - h * 0.42);
    tower.closeSubpath();
    p.fillPath(tower, QColor(136, 142, 154));
    // Snowbank behind the road, and birches on it
    QPainterPath bank = ridge(size, random, groundY - h * 0.055, h * 0.03, 0.4);
    p.fillPath(bank, QColor(236, 238, 242));
    // Each birch gets its own ninth of the width and a random place within it, which keeps the row
    // irregular without large gaps or clumps.
    for (int i = 0; i < 9; ++i)
        paintBirch(p, QPointF(w * (i + random.between(0.1, 0.8)) / 9.0, groundY - h * 0.06),
                   h * random.between(0.45, 0.65), random);
    paintRoad(p, size, groundY, QColor(120, 122, 128), QColor(232, 234, 238), false);
    // Falling snow
    p.setPen(Qt::NoPen);
    // Snow comes last so that flakes fall in front of the road and trees as well. In a picture
    // 1000 high their radius is 2 to 6 pixels.
    for (int i = 0; i < 160; ++i) {
        p.setBrush(QColor(255, 255, 255, static_cast<int>(random.between(120, 230))));
        const qreal r = h * random.between(0.002, 0.006);
        p.drawEllipse(QPointF(random.uniform() * w, random.uniform() * h), r, r);
    }
}

} // namespace

QImage OutdoorBackdrop::paint(QSize size, Setting setting, qreal groundY)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The seed depends on the setting's numeric value alone: 17 for the first, 7936 for the
    // second. Reordering the enumerators would therefore change the pictures.
    StableRandom random(static_cast<std::uint64_t>(setting) * 7919 + 17);
    // There is no default case, so a new setting without its own case would come back as a plain
    // black image.
    switch (setting) {
    case Setting::AlpineRoad:
        alpineRoad(p, size, groundY, random);
        break;
    case Setting::RivieraCoast:
        rivieraCoast(p, size, groundY, random);
        break;
    case Setting::PoplarAvenue:
        poplarAvenue(p, size, groundY, random);
        break;
    case Setting::DesertHighway:
        desertHighway(p, size, groundY, random);
        break;
    case Setting::WinterBoulevard:
        winterBoulevard(p, size, groundY, random);
        break;
    }
    return image;
}

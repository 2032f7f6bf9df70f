/*
 * Paints a workshop scene from back to front, each item covering what lies behind it: wall, window
 * and light, tool board, bench, tyres, then the floor. Positions are fractions of the picture's
 * width and height, tied to the horizon, the y at which wall meets floor. Spanner angles and floor
 * stains come from one generator with a fixed seed, so the same size and horizon give the same
 * picture. Adding or moving a random draw changes all those after it.
 */
#include "workshopbackdrop.h"

#include "stablerandom.h"
#include "surfaces.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

using surfaces::shade;

namespace {

// Draws a spanner hanging from the given point and turned about it. It only sets the brush, so the
// caller's pen must be off to avoid outlines.
void paintSpanner(QPainter& p, QPointF top, qreal length, qreal angle)
{
    p.save();
    p.translate(top);
    p.rotate(angle);
    const qreal width = length * 0.09;
    p.setBrush(QColor(168, 172, 176));
    p.drawRoundedRect(QRectF(-width / 2, width, width, length - 2 * width), width / 2, width / 2);
    QPainterPath jaw;
    jaw.addEllipse(QPointF(0, width), width * 1.3, width * 1.3);
    QPainterPath mouth;
    // The slot runs past the jaw's upper edge, which opens it, and stops short of the handle. For
    // length 100 the width is 9: the jaw starts at y -2.7, the slot ends at 7.2 and the handle
    // begins at 9.
    mouth.addRect(QRectF(-width * 0.5, -width * 0.6, width, width * 1.4));
    p.drawPath(jaw.subtracted(mouth));
    p.drawEllipse(QPointF(0, length - width), width * 1.2, width * 1.2);
    p.restore();
}

} // namespace

QImage WorkshopBackdrop::paint(QSize size, qreal horizon)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    StableRandom random(1931);
    const qreal w = size.width();
    const qreal h = size.height();

    // Cream above, green dado below, as workshops were painted.
    const qreal dado = horizon - h * 0.22;
    // For a height of 1000 and a horizon of 700, the dado line lies at y 480.
    QLinearGradient upper(0, 0, 0, dado);
    upper.setColorAt(0.0, QColor(120, 112, 96));
    upper.setColorAt(1.0, QColor(206, 196, 170));
    p.fillRect(QRectF(0, 0, w, dado), upper);
    QLinearGradient lower(0, dado, 0, horizon);
    lower.setColorAt(0.0, QColor(62, 96, 78));
    lower.setColorAt(1.0, QColor(40, 64, 52));
    p.fillRect(QRectF(0, dado, w, horizon - dado), lower);
    p.fillRect(QRectF(0, dado - h * 0.006, w, h * 0.012), QColor(30, 50, 40));

    // Window on the left with daylight falling in
    const QRectF window(w * 0.06, h * 0.08, w * 0.24, dado - h * 0.14);
    // Window and tool board both end 0.06 h above the dado line. Their heights are what remains of
    // the wall, so the horizon must lie below 0.38 h for the board to have any height.
    QLinearGradient day(window.topLeft(), window.bottomLeft());
    day.setColorAt(0.0, QColor(236, 244, 250));
    day.setColorAt(1.0, QColor(196, 214, 224));
    // The frame is a larger rectangle painted first; the pane then covers all but its border.
    p.fillRect(window.adjusted(-h * 0.012, -h * 0.012, h * 0.012, h * 0.012), QColor(60, 70, 64));
    p.fillRect(window, day);
    // Three upright bars and two cross bars divide the pane into four columns and three rows.
    for (int i = 1; i < 4; ++i)
        p.fillRect(QRectF(window.left() + window.width() * i / 4 - h * 0.004, window.top(),
                          h * 0.008, window.height()),
                   QColor(60, 70, 64));
    for (int i = 1; i < 3; ++i)
        p.fillRect(QRectF(window.left(), window.top() + window.height() * i / 3 - h * 0.004,
                          window.width(), h * 0.008),
                   QColor(60, 70, 64));
    // The light widens from 0.24 w at the sill to 0.32 w at the picture's lower edge, drifting
    // right and fading to nothing.
    QPainterPath shaft;
    shaft.moveTo(window.bottomLeft());
    shaft.lineTo(window.bottomRight());
    shaft.lineTo(window.right() + w * 0.18, h);
    shaft.lineTo(window.left() + w * 0.1, h);
    shaft.closeSubpath();
    QLinearGradient shaftLight(0, window.bottom(), 0, h);
    shaftLight.setColorAt(0.0, QColor(255, 250, 230, 60));
    shaftLight.setColorAt(1.0, QColor(255, 250, 230, 0));
    p.fillPath(shaft, shaftLight);

    // Tool board with spanners
    const QRectF board(w * 0.42, h * 0.1, w * 0.3, dado - h * 0.16);
    p.fillRect(board, QColor(150, 120, 80));
    p.setBrush(QColor(90, 70, 46));
    for (qreal y = board.top() + h * 0.02; y < board.bottom(); y += h * 0.025)
        for (qreal x = board.left() + h * 0.02; x < board.right(); x += h * 0.025)
            p.drawEllipse(QPointF(x, y), h * 0.0025, h * 0.0025);
    // Lengths grow from 0.40 to 0.75 of the board's height, left to right, and each spanner is
    // tilted by up to 4 degrees either way.
    for (int i = 0; i < 8; ++i)
        paintSpanner(
            p, QPointF(board.left() + board.width() * (i + 0.6) / 8.6, board.top() + h * 0.03),
            board.height() * (0.4 + 0.05 * i), random.between(-4, 4));
    // The red box fits under the shortest spanners: on a board from y 100 to 420 in a picture 1000
    // high it starts at about 330, while those above it end by about 290.
    p.setBrush(QColor(150, 40, 30));
    p.drawRoundedRect(QRectF(board.left() + board.width() * 0.1,
                             board.bottom() - board.height() * 0.28, board.width() * 0.3,
                             board.height() * 0.2),
                      h * 0.005, h * 0.005);

    // Bench along the right wall with a vice and an oil can
    const qreal benchTop = horizon - h * 0.2;
    // The bench top runs to 1.04 w, past the picture's edge, so that it seems to continue.
    p.fillRect(QRectF(w * 0.78, benchTop, w * 0.26, h * 0.025), QColor(110, 80, 50));
    p.fillRect(QRectF(w * 0.8, benchTop, w * 0.015, horizon - benchTop), QColor(60, 46, 30));
    p.fillRect(QRectF(w * 0.98, benchTop, w * 0.015, horizon - benchTop), QColor(60, 46, 30));
    p.fillRect(QRectF(w * 0.82, benchTop - h * 0.05, w * 0.05, h * 0.05), QColor(70, 90, 110));
    p.fillRect(QRectF(w * 0.81, benchTop - h * 0.06, w * 0.07, h * 0.015), QColor(90, 110, 130));
    p.setBrush(QColor(170, 40, 30));
    p.drawRoundedRect(QRectF(w * 0.92, benchTop - h * 0.06, w * 0.03, h * 0.06), h * 0.006,
                      h * 0.006);

    // Spare tyres leaning against the wall on the left
    for (int i = 0; i < 2; ++i) {
        // The centre is one radius above the horizon, so each tyre just touches the floor line.
        const QPointF centre(w * (0.035 + i * 0.03), horizon - h * 0.1);
        p.setBrush(QColor(26, 26, 26));
        p.drawEllipse(centre, h * 0.1, h * 0.1);
        // The opening is painted, not cut out. The dado's green at half strength suits it because
        // the tyres stay wholly below the dado line.
        p.setBrush(shade(QColor(62, 96, 78), 0.5));
        p.drawEllipse(centre, h * 0.065, h * 0.065);
    }

    // Concrete floor with its sheen and a few stains
    QLinearGradient floor(0, horizon, 0, h);
    floor.setColorAt(0.0, QColor(150, 148, 142));
    floor.setColorAt(1.0, QColor(86, 84, 80));
    p.fillRect(QRectF(0, horizon, w, h - horizon), floor);
    p.fillRect(QRectF(0, horizon, w, h * 0.006), QColor(0, 0, 0, 70));
    // Each stain is a unit circle stretched to four times as wide as high, which lays it flat on
    // the floor. At a width of 1600, rx is between 48 and 128.
    for (int i = 0; i < 6; ++i) {
        const QPointF centre(random.uniform() * w,
                             horizon + (h - horizon) * random.between(0.2, 0.9));
        const qreal rx = w * random.between(0.03, 0.08);
        QRadialGradient stain(QPointF(0, 0), 1);
        stain.setColorAt(0.0, QColor(40, 36, 30, 60));
        stain.setColorAt(1.0, QColor(40, 36, 30, 0));
        p.save();
        p.translate(centre);
        p.scale(rx, rx * 0.25);
        // The gradient is fully transparent from radius 1 outwards, so the square's corners leave
        // no mark.
        p.fillRect(QRectF(-1, -1, 2, 2), stain);
        p.restore();
    }
    // The joint in the floor is 3 pixels thick at a height of 1200 and never thinner than 1, so it
    // survives in small pictures.
    p.setPen(QPen(QColor(0, 0, 0, 40), std::max(1.0, h / 400)));
    p.drawLine(QPointF(0, horizon + (h - horizon) * 0.45),
               QPointF(w, horizon + (h - horizon) * 0.45));
    return image;
}

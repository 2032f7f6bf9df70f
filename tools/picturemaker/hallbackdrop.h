#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

#include <cstdint>

// The inside of an exhibition hall seen at eye level: a back wall washed by spotlights, the
// floor running towards the camera, optionally the ceiling with its lamps.
class HallBackdrop {
public:
    struct Style {
        QColor wallTop;
        QColor wallBottom;
        QColor floorFar;  // at the foot of the wall
        QColor floorNear; // at the bottom of the picture
        QColor light = QColor(255, 236, 200);
        qreal horizon = 0.55; // foot of the wall, as a part of the height
        int wallPanels = 6;   // seams between wall panels; 0 for a plain wall
        int spotlights = 3;
        qreal floorShine = 0.5; // how strongly the floor mirrors the lit wall
        bool floorJoints = true;
        bool ceiling = false; // shows a band of ceiling beams and lamps at the top
        bool barrier = false; // posts and a rope in front of the wall
        std::uint64_t seed = 0;
    };

    static QImage paint(QSize size, const Style& style);

    // The hall styles the exhibit photographs choose from, so that neighbours differ.
    static Style variant(std::uint64_t seed);
};

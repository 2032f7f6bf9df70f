#pragma once

#include <QImage>
#include <QSize>

// Landscapes for the country pictures: a road running across the picture, the car's ground
// line on it, and scenery behind.
class OutdoorBackdrop {
public:
    enum class Setting {
        AlpineRoad,      // blue sky, snowy peaks, pine woods
        RivieraCoast,    // the sea behind a stone parapet, cypresses
        PoplarAvenue,    // late-afternoon fields and a row of poplars
        DesertHighway,   // mesas, sand and telegraph poles
        WinterBoulevard, // overcast, snow, birches and a city skyline
    };

    // groundY is where the tyres will stand, in pixels from the top.
    static QImage paint(QSize size, Setting setting, qreal groundY);
};

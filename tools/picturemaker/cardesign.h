#pragma once

#include <QColor>
#include <QStringView>

#include <cstdint>
#include <optional>

// The body types the catalog names.
enum class BodyStyle {
    Cabriolet,
    Sedan,
    Roadster,
    Coupe,
    Phaeton,
    Limousine,
    Hatchback,
    Spider,
    Runabout,
    Micro,
    Fastback,
};

// How a car of its years is built, which decides most of its shape: separate wings and running
// boards before the war, the full-width pontoon body after it, flat slab sides later still.
enum class Era {
    Veteran,    // brass radiator, high wooden wheels
    Vintage,    // upright body, tall radiator, cycle wings
    Streamline, // long bonnet, raked grille, flowing teardrop wings
    Pontoon,    // full-width body with rounded ends
    Modern,     // flat sides, low roof, small wheels
};

enum class WheelStyle { Artillery, Wire, Disc, Hubcap, Steel };

struct CarDesign {
    BodyStyle style = BodyStyle::Sedan;
    Era era = Era::Vintage;
    QColor paint = QColor(20, 20, 22);
    QColor wingPaint = QColor(20, 20, 22); // separate wings, often black on old cars
    QColor roofPaint = QColor(20, 20, 22);
    QColor trim = QColor(214, 222, 232); // chrome, or brass on the oldest cars
    QColor upholstery = QColor(120, 60, 40);
    QColor softTop = QColor(60, 56, 50);
    WheelStyle wheels = WheelStyle::Artillery;
    bool whitewalls = false;
    bool sideSpare = false;    // a spare wheel carried in the front wing
    bool mattFinish = false;   // military paint
    bool blackBumpers = false; // plastic, on the newest cars

    static Era eraOf(int year);

    // The catalog's name of a body type, e.g. "РОДСТЕР".
    static std::optional<BodyStyle> styleNamed(QStringView name);

    // A plausible car of the given type and year, its colours chosen by the seed.
    static CarDesign typical(BodyStyle style, int year, std::uint64_t seed);
};

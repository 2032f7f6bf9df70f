/*
 * Turns a catalog's body name and year into a complete set of choices for drawing a car.
 * styleNamed maps the Russian name to a BodyStyle, eraOf maps the year to an Era, and typical
 * combines style, year and a seed into a filled CarDesign. typical first chooses by era and then
 * lets Runabout and Micro overwrite parts of the result. Its draws all come from one generator in
 * code order, so the order of the statements is part of what a seed stands for.
 */
#include "cardesign.h"

#include "stablerandom.h"
#include "surfaces.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

// Each limit is the first year of the next era: 1914 gives Veteran, 1915 Vintage, 1962 Pontoon,
// 1963 Modern. Everything before 1915 counts as Veteran, zero and negative years included.
Era CarDesign::eraOf(int year)
{
    if (year < 1915)
        return Era::Veteran;
    if (year < 1934)
        return Era::Vintage;
    if (year < 1949)
        return Era::Streamline;
    if (year < 1963)
        return Era::Pontoon;
    return Era::Modern;
}

// Surrounding white space is dropped, then the match is exact and case-sensitive, so the capitals
// of the table are required. An unknown or empty name gives nullopt rather than a default style.
std::optional<BodyStyle> CarDesign::styleNamed(QStringView name)
{
    static const std::array<std::pair<const char16_t*, BodyStyle>, 11> names = {{
        {u"КАБРИОЛЕТ", BodyStyle::Cabriolet},
        {u"СЕДАН", BodyStyle::Sedan},
        {u"РОДСТЕР", BodyStyle::Roadster},
        {u"КУПЕ", BodyStyle::Coupe},
        {u"ФАЭТОН", BodyStyle::Phaeton},
        {u"ЛИМУЗИН", BodyStyle::Limousine},
        {u"ХЕТЧБЭК", BodyStyle::Hatchback},
        {u"СПАЙДЕР", BodyStyle::Spider},
        {u"РАНЭБАУТ", BodyStyle::Runabout},
        {u"МИКРО", BodyStyle::Micro},
        {u"ФАСТБЭК", BodyStyle::Fastback},
    }};
    const QString trimmed = name.trimmed().toString();
    for (const auto& [text, style] : names) {
        if (trimmed == QString::fromUtf16(text))
            return style;
    }
    return std::nullopt;
}

CarDesign CarDesign::typical(BodyStyle style, int year, std::uint64_t seed)
{
    // Paints of the kind these cars were delivered in.
    static const std::array<QColor, 22> paints = {{
        QColor(18, 18, 20),    QColor(112, 20, 30),  QColor(86, 20, 44),    QColor(224, 212, 178),
        QColor(22, 62, 44),    QColor(24, 36, 78),   QColor(36, 78, 150),   QColor(70, 110, 170),
        QColor(168, 174, 180), QColor(78, 84, 92),   QColor(178, 26, 26),   QColor(206, 164, 52),
        QColor(190, 170, 134), QColor(28, 104, 114), QColor(76, 40, 78),    QColor(126, 166, 196),
        QColor(82, 90, 50),    QColor(84, 52, 32),   QColor(232, 232, 226), QColor(204, 96, 34),
        QColor(40, 40, 44),    QColor(140, 32, 50),
    }};
    StableRandom random(seed);
    CarDesign design;
    design.style = style;
    design.era = eraOf(year);

    QColor paint = paints[static_cast<std::size_t>(random.below(static_cast<int>(paints.size())))];
    // A little variation, so that no two exhibits come out in exactly the same colour.
    float h, s, v, a;
    paint.getHsvF(&h, &s, &v, &a);
    // Qt reports hue -1 for greys, which have none to shift. Adding 1 before fmod keeps the result
    // in range: 0.01 - 0.02 + 1 gives 0.99.
    if (h >= 0)
        h = static_cast<float>(std::fmod(h + random.between(-0.02, 0.02) + 1.0, 1.0));
    // The upper limit holds nearly white paint below full brightness: 0.91 x 1.1 = 1.001 becomes
    // 0.95.
    v = static_cast<float>(std::clamp(v * random.between(0.9, 1.1), 0.06, 0.95));
    design.paint = QColor::fromHsvF(h < 0 ? 0 : h, s, v);
    design.wingPaint = design.paint;
    design.roofPaint = design.paint;

    const bool old = design.era == Era::Veteran || design.era == Era::Vintage;
    // && skips the draw when the era does not qualify, so the later draws of one seed can differ
    // between eras.
    if (old && random.uniform() < 0.6)
        design.wingPaint = QColor(16, 16, 18);
    if (design.era == Era::Vintage && random.uniform() < 0.5)
        design.roofPaint = QColor(24, 22, 20); // leathercloth roof
    if ((design.era == Era::Pontoon || design.era == Era::Streamline) && random.uniform() < 0.3)
        design.roofPaint = random.uniform() < 0.5 ? QColor(230, 222, 200) : QColor(22, 22, 24);

    if (design.era == Era::Veteran)
        design.trim = QColor(214, 170, 80); // brass

    static const std::array<QColor, 6> leathers = {{
        QColor(130, 64, 40),
        QColor(150, 30, 30),
        QColor(196, 170, 130),
        QColor(40, 36, 34),
        QColor(90, 54, 36),
        QColor(200, 190, 170),
    }};
    design.upholstery =
        leathers[static_cast<std::size_t>(random.below(static_cast<int>(leathers.size())))];
    design.softTop = random.uniform() < 0.5 ? QColor(40, 38, 36) : QColor(180, 164, 130);

    switch (design.era) {
    case Era::Veteran:
        design.wheels = WheelStyle::Artillery;
        break;
    case Era::Vintage:
        design.wheels = random.uniform() < 0.5 ? WheelStyle::Wire : WheelStyle::Artillery;
        break;
    case Era::Streamline:
        design.wheels = style == BodyStyle::Spider || style == BodyStyle::Roadster
                            ? WheelStyle::Wire
                            : (random.uniform() < 0.5 ? WheelStyle::Disc : WheelStyle::Hubcap);
        break;
    case Era::Pontoon:
        design.wheels = WheelStyle::Hubcap;
        break;
    case Era::Modern:
        design.wheels = random.uniform() < 0.5 ? WheelStyle::Hubcap : WheelStyle::Steel;
        break;
    }
    design.whitewalls =
        design.era != Era::Veteran && design.era != Era::Modern && random.uniform() < 0.45;
    const bool sidemountBody = style == BodyStyle::Sedan || style == BodyStyle::Limousine ||
                               style == BodyStyle::Coupe || style == BodyStyle::Cabriolet ||
                               style == BodyStyle::Phaeton;
    design.sideSpare = (design.era == Era::Vintage || design.era == Era::Streamline) &&
                       sidemountBody && random.uniform() < 0.45;
    // Depends on the year rather than the era: a Modern car of 1984 still has bright bumpers.
    design.blackBumpers = year >= 1985;

    // This comes after the general choices so that it can replace them. Wings, upholstery and hood
    // are derived from the new paint, so the paint must be drawn first.
    if (style == BodyStyle::Runabout) {
        // Field cars keep to service colours.
        static const std::array<QColor, 5> service = {{QColor(82, 90, 52), QColor(104, 100, 70),
                                                       QColor(60, 72, 50), QColor(140, 124, 88),
                                                       QColor(88, 96, 88)}};
        design.paint =
            service[static_cast<std::size_t>(random.below(static_cast<int>(service.size())))];
        design.mattFinish = true;
        design.wheels = WheelStyle::Steel;
        design.whitewalls = false;
        design.sideSpare = false;
        design.wingPaint = design.paint;
        design.upholstery = surfaces::shade(design.paint, 0.6);
        design.softTop = surfaces::shade(design.paint, 0.8);
    }
    if (style == BodyStyle::Micro) {
        design.wheels = WheelStyle::Hubcap;
        // A Micro gets either a cream roof or the body paint, which drops a roof colour chosen by
        // era above.
        design.roofPaint = random.uniform() < 0.5 ? QColor(236, 232, 220) : design.paint;
    }
    return design;
}

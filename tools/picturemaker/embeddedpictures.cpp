/*
 * Composes a fixed set of vehicle pictures and hands them to an output directory as JPEG data.
 * Each scene starts with a backdrop, wraps it in a PhotoStage, places one or more painted vehicles
 * on it, and finishes with a vignette before the picture is taken out. The scenes share no mutable
 * state: stage, layers and designs are local to one call, so they can be composed in any order. A
 * table pairs each scene function with its relative path, and the write loop calls those functions
 * one at a time.
 */
#include "embeddedpictures.h"

#include "carpainter.h"
#include "hallbackdrop.h"
#include "jpegwriter.h"
#include "motorcyclepainter.h"
#include "outdoorbackdrop.h"
#include "outputdirectory.h"
#include "photostage.h"
#include "workshopbackdrop.h"

#include <QPainter>
#include <QTextStream>

#include <algorithm>

namespace {

// Scene coordinates are fractions of this size, so a change here rescales placement and vehicle
// length, but not the fixed pixel offsets such as horizon + 16.
constexpr QSize kPictureSize(700, 365);
constexpr QSize kSovietPictureSize(550, 347);
constexpr int kQuality = 88;

const QColor kOliveDrab(86, 90, 50);
const QColor kChrome(214, 222, 232);

// Supplies the settings the museum scenes have in common. Callers add wall panels or a barrier to
// the returned style afterwards, which has to happen before the style is passed to
// HallBackdrop::paint.
HallBackdrop::Style museumHall(QColor wallTop, QColor wallBottom, QColor floorFar, QColor floorNear,
                               std::uint64_t seed)
{
    HallBackdrop::Style style;
    style.wallTop = wallTop;
    style.wallBottom = wallBottom;
    style.floorFar = floorFar;
    style.floorNear = floorNear;
    // A fraction of the picture height: in a picture 365 high the wall meets the floor at 219.
    // Scenes that stand vehicles along the wall derive their ground lines from this field.
    style.horizon = 0.6;
    style.ceiling = true;
    style.spotlights = 4;
    style.floorShine = 0.7;
    style.seed = seed;
    return style;
}

// Paints one subject onto its own layer and places it on the stage.
template <typename Painter>
void placeOnFloor(PhotoStage& stage, const Painter& subject, qreal centreX, qreal groundY,
                  qreal pixelLength, bool facingRight, qreal reflection, int blur = 0,
                  QColor haze = Qt::transparent)
{
    // The subject can be of any type whose paint() takes these arguments and returns something
    // assignable to the footprint; cars and motorcycles both go through here.
    QImage layer = stage.newLayer();
    PhotoStage::Placement placement;
    {
        // The inner scope ends the painter before the layer is passed to the stage. An image
        // should not be read or copied while a painter is still active on it.
        QPainter p(&layer);
        placement.footprint = subject.paint(p, centreX, groundY, pixelLength, facingRight);
    }
    placement.groundY = groundY;
    placement.reflection = reflection;
    // Covers the floor left below the ground line plus a margin of 5% of the vehicle length. For
    // the main car, 365 - 328.5 + 602 * 0.05 gives about 66.6 pixels.
    placement.reflectionDepth = stage.picture().height() - groundY + pixelLength * 0.05;
    placement.reflectionBlur = 1;
    placement.blur = blur;
    placement.haze = haze;
    // Any reflection at all selects the lighter shadow, even the 0.08 of the racing scene; the
    // outdoor scenes pass 0 and get 0.75.
    placement.shadowStrength = reflection > 0 ? 0.6 : 0.75;
    stage.place(layer, placement);
}

// Leaves era and wheels for the caller to choose. Both users set them on the returned design
// before a CarPainter is built from it.
CarDesign limousine(QColor paint)
{
    CarDesign design;
    design.style = BodyStyle::Limousine;
    design.paint = paint;
    design.wingPaint = paint;
    design.roofPaint = paint;
    design.trim = kChrome;
    design.upholstery = QColor(120, 70, 50);
    design.whitewalls = true;
    return design;
}

// The whole outdoor scene for one car: the callers differ only in size, setting, design and
// direction.
QImage outdoorCar(QSize size, OutdoorBackdrop::Setting setting, const CarDesign& design,
                  bool facingRight)
{
    // The backdrop and the car must receive the same ground line, or the tyres would not meet the
    // painted road. At height 365 it lies at 306.6.
    const qreal groundY = size.height() * 0.84;
    PhotoStage stage(OutdoorBackdrop::paint(size, setting, groundY));
    const CarPainter car(design);
    // Fits the car within 80% of the width and half of the height, keeping its proportions. At 700
    // by 365 the limits are 560 pixels and 182.5 times length over height: a car three times as
    // long as high becomes 547.5 long, while one four times as long is held to 560.
    const qreal length =
        std::min(size.width() * 0.8, size.height() * 0.5 * car.length() / car.height());
    placeOnFloor(stage, car, size.width() * 0.5, groundY, length, facingRight, 0);
    stage.vignette(0.25);
    return stage.picture();
}

} // namespace

QImage EmbeddedPictures::mainCar()
{
    const QSize size = kPictureSize;
    HallBackdrop::Style hall = museumHall(QColor(48, 40, 36), QColor(150, 124, 100),
                                          QColor(120, 100, 84), QColor(30, 24, 22), 101);
    hall.wallPanels = 7;
    hall.barrier = true;
    PhotoStage stage(HallBackdrop::paint(size, hall));
    // The floor edge is at 219, so the two rear cars stand at 235 and 237, well above the main
    // car's ground line at 328.5. They are placed first so that the main car comes in front of
    // them.
    const qreal horizon = size.height() * hall.horizon;

    // Other exhibits further back, out of focus.
    CarDesign cream = CarDesign::typical(BodyStyle::Sedan, 1938, 7);
    // Replaces the colours chosen by typical(), so this has to follow that call. All three paints
    // are set to give a single-colour car.
    cream.paint = cream.wingPaint = cream.roofPaint = QColor(200, 180, 140);
    placeOnFloor(stage, CarPainter(cream), size.width() * 0.16, horizon + 16, size.width() * 0.36,
                 true, 0.2, 2, QColor(60, 46, 36, 90));
    CarDesign maroon = CarDesign::typical(BodyStyle::Roadster, 1930, 9);
    maroon.paint = maroon.wingPaint = QColor(110, 24, 30);
    placeOnFloor(stage, CarPainter(maroon), size.width() * 0.86, horizon + 18, size.width() * 0.34,
                 false, 0.2, 2, QColor(60, 46, 36, 90));

    // Starts from the shared limousine and then overrides its upholstery; the paint, chrome trim
    // and whitewalls stay as they were set there.
    CarDesign design = limousine(QColor(14, 14, 16));
    design.era = Era::Vintage;
    design.wheels = WheelStyle::Wire;
    design.sideSpare = true;
    design.upholstery = QColor(90, 60, 40);
    placeOnFloor(stage, CarPainter(design), size.width() * 0.5, size.height() * 0.9,
                 size.width() * 0.86, true, 0.35);
    // Applied after the last placement so that it darkens the vehicles together with the hall.
    stage.vignette(0.3);
    return stage.picture();
}

QImage EmbeddedPictures::militaryMotorcycle()
{
    const QSize size = kPictureSize;
    HallBackdrop::Style hall = museumHall(QColor(40, 44, 36), QColor(118, 122, 104),
                                          QColor(104, 104, 96), QColor(30, 30, 28), 202);
    PhotoStage stage(HallBackdrop::paint(size, hall));
    const qreal horizon = size.height() * hall.horizon;

    // The rest of the collection lined up along the wall
    struct Behind {
        QColor paint;
        MotorcycleDesign::Engine engine;
        qreal x;
        bool facingRight;
    };
    // x is a fraction of the picture width. The centres fall at 84, 252, 434 and 616, with each
    // machine given a length of 175, and both halves of the row face the middle.
    const Behind behind[] = {
        {QColor(22, 22, 24), MotorcycleDesign::Engine::Boxer, 0.12, true},
        {QColor(120, 24, 26), MotorcycleDesign::Engine::Single, 0.36, true},
        {QColor(30, 60, 40), MotorcycleDesign::Engine::VTwin, 0.62, false},
        {QColor(60, 70, 100), MotorcycleDesign::Engine::Boxer, 0.88, false},
    };
    for (const Behind& b : behind) {
        // A fresh design for each pass, so nothing carries over from one machine to the next.
        MotorcycleDesign other;
        other.paint = b.paint;
        other.engine = b.engine;
        // Gives pinstripes to the first and last machines in the table and switches them off for
        // the two between.
        other.pinstripes = b.engine == MotorcycleDesign::Engine::Boxer;
        placeOnFloor(stage, MotorcyclePainter(other), size.width() * b.x, horizon + 22,
                     size.width() * 0.25, b.facingRight, 0.2, 2, QColor(50, 54, 44, 100));
    }

    MotorcycleDesign design;
    design.paint = kOliveDrab;
    design.mattFinish = true;
    design.engine = MotorcycleDesign::Engine::VTwin;
    design.saddlebags = true;
    design.star = true;
    design.leather = QColor(112, 70, 38);
    placeOnFloor(stage, MotorcyclePainter(design), size.width() * 0.5, size.height() * 0.92,
                 size.width() * 0.6, true, 0.3);
    stage.vignette(0.3);
    return stage.picture();
}

QImage EmbeddedPictures::sidecarCombination()
{
    const QSize size = kPictureSize;
    HallBackdrop::Style hall = museumHall(QColor(56, 52, 46), QColor(160, 150, 130),
                                          QColor(120, 116, 106), QColor(36, 34, 30), 303);
    hall.barrier = true;
    PhotoStage stage(HallBackdrop::paint(size, hall));
    MotorcycleDesign design;
    design.paint = QColor(74, 88, 52);
    design.mattFinish = true;
    design.engine = MotorcycleDesign::Engine::Boxer;
    design.sidecar = true;
    design.sidecarGun = true;
    design.leather = QColor(60, 44, 30);
    // The length passed here is 518 pixels, against 420 for the solo military machine.
    placeOnFloor(stage, MotorcyclePainter(design), size.width() * 0.5, size.height() * 0.92,
                 size.width() * 0.74, true, 0.3);
    stage.vignette(0.3);
    return stage.picture();
}

QImage EmbeddedPictures::boxerTwin()
{
    const QSize size = kPictureSize;
    HallBackdrop::Style hall = museumHall(QColor(70, 72, 78), QColor(190, 190, 192),
                                          QColor(150, 150, 152), QColor(44, 44, 48), 404);
    hall.wallPanels = 5;
    PhotoStage stage(HallBackdrop::paint(size, hall));
    MotorcycleDesign design;
    design.paint = QColor(14, 14, 16);
    design.engine = MotorcycleDesign::Engine::Boxer;
    design.pinstripes = true;
    design.leather = QColor(28, 26, 24);
    placeOnFloor(stage, MotorcyclePainter(design), size.width() * 0.5, size.height() * 0.92,
                 size.width() * 0.62, true, 0.35);
    stage.vignette(0.3);
    return stage.picture();
}

QImage EmbeddedPictures::racingMotorcycle()
{
    const QSize size = kPictureSize;
    // This backdrop takes its horizon in pixels, 226.3 here, whereas the hall style stores a
    // fraction.
    const qreal horizon = size.height() * 0.62;
    PhotoStage stage(WorkshopBackdrop::paint(size, horizon));
    MotorcycleDesign design;
    design.paint = QColor(186, 22, 20);
    design.engine = MotorcycleDesign::Engine::Single;
    design.racing = true;
    design.workshopStand = true;
    placeOnFloor(stage, MotorcyclePainter(design), size.width() * 0.5, size.height() * 0.93,
                 size.width() * 0.6, true, 0.08);
    stage.vignette(0.35);
    return stage.picture();
}

QImage EmbeddedPictures::germanRoadster()
{
    // typical() fills in the whole design first; the assignments below then fix the features this
    // picture depends on, whatever typical() chose for them.
    CarDesign design = CarDesign::typical(BodyStyle::Roadster, 1936, 11);
    design.paint = design.wingPaint = design.roofPaint = QColor(178, 184, 190);
    design.wheels = WheelStyle::Wire;
    design.upholstery = QColor(150, 30, 30);
    design.whitewalls = false;
    return outdoorCar(kPictureSize, OutdoorBackdrop::Setting::AlpineRoad, design, true);
}

QImage EmbeddedPictures::italianSpider()
{
    CarDesign design = CarDesign::typical(BodyStyle::Spider, 1938, 12);
    design.paint = design.wingPaint = design.roofPaint = QColor(184, 22, 22);
    design.wheels = WheelStyle::Wire;
    design.upholstery = QColor(196, 170, 130);
    design.whitewalls = false;
    return outdoorCar(kPictureSize, OutdoorBackdrop::Setting::RivieraCoast, design, false);
}

QImage EmbeddedPictures::frenchCabriolet()
{
    CarDesign design = CarDesign::typical(BodyStyle::Cabriolet, 1939, 13);
    design.paint = design.wingPaint = design.roofPaint = QColor(40, 82, 160);
    design.wheels = WheelStyle::Disc;
    design.softTop = QColor(200, 186, 150);
    design.upholstery = QColor(200, 190, 170);
    design.whitewalls = true;
    design.sideSpare = false;
    return outdoorCar(kPictureSize, OutdoorBackdrop::Setting::PoplarAvenue, design, true);
}

QImage EmbeddedPictures::americanSedan()
{
    CarDesign design = CarDesign::typical(BodyStyle::Sedan, 1955, 14);
    // The roof is left out of this chain because it gets its own, slightly lighter colour on the
    // next line.
    design.paint = design.wingPaint = QColor(232, 220, 188);
    design.roofPaint = QColor(236, 228, 204);
    design.wheels = WheelStyle::Hubcap;
    design.whitewalls = true;
    return outdoorCar(kPictureSize, OutdoorBackdrop::Setting::DesertHighway, design, false);
}

QImage EmbeddedPictures::sovietLimousine()
{
    CarDesign design = limousine(QColor(16, 16, 18));
    design.era = Era::Pontoon;
    design.wheels = WheelStyle::Hubcap;
    // The smaller picture changes the limits in outdoorCar: 550 by 347 allows at most 440 pixels
    // of length, and the ground line moves to about 291.5.
    return outdoorCar(kSovietPictureSize, OutdoorBackdrop::Setting::WinterBoulevard, design, true);
}

// The entries hold the functions themselves, not their results, so building this list paints
// nothing. A new scene is written out only once it has an entry here.
std::vector<EmbeddedPictures::Picture> EmbeddedPictures::all()
{
    return {
        {QStringLiteral("resources/pictures/main_car.jpg"), mainCar},
        {QStringLiteral("resources/pictures/moto_a.jpg"), militaryMotorcycle},
        {QStringLiteral("resources/pictures/moto_b.jpg"), sidecarCombination},
        {QStringLiteral("resources/pictures/moto_c.jpg"), boxerTwin},
        {QStringLiteral("resources/pictures/moto_d.jpg"), racingMotorcycle},
        {QStringLiteral("resources/pictures/intro_ger.jpg"), germanRoadster},
        {QStringLiteral("resources/pictures/intro_ituk.jpg"), italianSpider},
        {QStringLiteral("resources/pictures/intro_fra.jpg"), frenchCabriolet},
        {QStringLiteral("resources/pictures/intro_usa.jpg"), americanSedan},
        {QStringLiteral("resources/pictures/intro_ussa.jpg"), sovietLimousine},
    };
}

// Returns true only if every picture was both encoded and written. A failure does not stop the
// loop, so the remaining pictures are still attempted.
bool EmbeddedPictures::writeAll(OutputDirectory& output)
{
    bool ok = true;
    JpegWriter::Settings settings;
    settings.quality = kQuality;
    for (const Picture& picture : all()) {
        // Declared inside the loop so that a message from one picture cannot show up in the report
        // for another.
        QString error;
        const QByteArray bytes = JpegWriter::encode(picture.compose(), settings, &error);
        // An empty result counts as an encoding failure. The picture is reported and skipped, so
        // no empty file is passed to the output.
        if (bytes.isEmpty()) {
            QTextStream(stderr) << "cannot encode " << picture.relativePath << ": " << error
                                << "\n";
            ok = false;
            continue;
        }
        // write() must stay on the left of &&. With ok first, one earlier failure would
        // short-circuit the expression and no later picture would be written: if the third fails
        // to encode, the fourth to tenth are still written and the result remains false.
        ok = output.write(picture.relativePath, bytes) && ok;
    }
    return ok;
}

#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

class OutputDirectory;

// The photographs built into the program: the main window's car and motorcycles, and the
// pictures that open each country's window.
class EmbeddedPictures {
public:
    struct Picture {
        QString relativePath;
        std::function<QImage()> compose;
    };

    static std::vector<Picture> all();
    static bool writeAll(OutputDirectory& output);

    static QImage mainCar();
    static QImage militaryMotorcycle();
    static QImage sidecarCombination();
    static QImage boxerTwin();
    static QImage racingMotorcycle();
    static QImage germanRoadster();
    static QImage italianSpider();
    static QImage frenchCabriolet();
    static QImage americanSedan();
    static QImage sovietLimousine();
};

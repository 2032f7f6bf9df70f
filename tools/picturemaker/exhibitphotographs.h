#pragma once

#include "cardesign.h"
#include "jpegwriter.h"

#include <QImage>
#include <QString>

#include <vector>

class OutputDirectory;

// The photographs the catalog's exhibit rows show: each car drawn in its body type on a show
// floor, under a sign with its model and year.
class ExhibitPhotographs {
public:
    struct Subject {
        QString relativePath; // under the repository root, e.g. "exhibition/auto/bmw/2.jpg"
        QString model;        // e.g. "BMW DIXI DA3 Wartburg"
        QString year;         // e.g. "1934"
        BodyStyle style = BodyStyle::Sedan;
        int order = 0; // position in the catalog, which spreads the progressive files evenly
    };

    // Every exhibit of the catalog, once each. Rows it cannot read are reported and skipped.
    static std::vector<Subject> fromCatalog(QStringList& problems);

    static QImage compose(const Subject& subject);
    static JpegWriter::Settings encoding(const Subject& subject);

    static bool writeAll(OutputDirectory& output);
};

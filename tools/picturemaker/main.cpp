// picturemaker <repository root>
//
// Draws every picture the program embeds or shows: the icons, the main window's and the country
// windows' photographs, and one photograph per catalog exhibit. The output is the same, byte for
// byte, on every run.

#include "embeddedpictures.h"
#include "exhibitphotographs.h"
#include "iconset.h"
#include "outputdirectory.h"

#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    // Nothing is shown on screen, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    if (argc != 2) {
        err << "usage: picturemaker <repository root>\n";
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    if (!QFileInfo::exists(root + QStringLiteral("/src/catalog/catalog.h"))) {
        err << root << " is not the repository root (src/catalog/catalog.h is missing)\n";
        return 2;
    }
    // Captions in another face would change every photograph.
    for (const QString& family : {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif")}) {
        if (QFontInfo(QFont(family)).family() != family) {
            err << "the " << family
                << " font is not installed (Debian package fonts-dejavu-core)\n";
            return 1;
        }
    }

    OutputDirectory output(root);
    bool ok = IconSet::writeAll(output);
    ok = EmbeddedPictures::writeAll(output) && ok;
    ok = ExhibitPhotographs::writeAll(output) && ok;
    out << "wrote " << output.filesWritten() << " files, " << output.bytesWritten() << " bytes\n";
    return ok ? 0 : 1;
}

// Splits the application icon group into the desktop's hicolor theme layout:
// iconsplitter <icon.ico> <output folder> <icon name> writes <folder>/<N>x<N>/apps/<name>.png
// for every square image the group holds.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: iconsplitter <icon.ico> <output folder> <icon name>\n");
        return 64;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    const QDir output(QString::fromLocal8Bit(argv[2]));
    const QString name = QString::fromLocal8Bit(argv[3]);
    int written = 0;
    for (int index = 0; index < reader.imageCount(); ++index) {
        if (!reader.jumpToImage(index))
            break;
        const QImage image = reader.read();
        if (image.isNull() || image.width() != image.height())
            continue;
        const QString folder = QStringLiteral("%1x%1/apps").arg(image.width());
        if (!output.mkpath(folder) || !image.save(output.filePath(folder + "/" + name + ".png"))) {
            std::fprintf(stderr, "iconsplitter: cannot write %s\n", qPrintable(folder));
            return 1;
        }
        ++written;
    }
    if (written == 0) {
        std::fprintf(stderr, "iconsplitter: no square image in %s\n", argv[1]);
        return 1;
    }
    return 0;
}

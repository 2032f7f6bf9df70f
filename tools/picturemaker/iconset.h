#pragma once

#include <QImage>

class OutputDirectory;

// The program's two icons: the application icon group and the wide logo of the main window.
class IconSet {
public:
    static QImage badge(int size);
    static QImage logo();

    static bool writeAll(OutputDirectory& output);
};

/*
 * Writes byte arrays to files below one root folder, and counts only the files that were committed
 * in full.
 */
#include "outputdirectory.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

OutputDirectory::OutputDirectory(const QString& root) : root_(root) {}

bool OutputDirectory::write(const QString& relativePath, const QByteArray& bytes)
{
    QTextStream err(stderr);
    const QString path = root_.filePath(relativePath);
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        err << "cannot create the folder for " << path << "\n";
        return false;
    }
    // The bytes go to a temporary file that replaces the target only in commit(), so a failed
    // write leaves an existing file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        err << "cannot write " << path << ": " << file.errorString() << "\n";
        return false;
    }
    ++files_;
    bytes_ += bytes.size();
    return true;
}

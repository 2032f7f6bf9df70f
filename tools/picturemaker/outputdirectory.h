#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>

// The repository folder the pictures are written into. Keeps count of what was written, for the
// summary printed at the end.
class OutputDirectory {
public:
    explicit OutputDirectory(const QString& root);

    // Writes the file at a path relative to the root, creating folders as needed. Prints the
    // reason and returns false when the file cannot be written.
    bool write(const QString& relativePath, const QByteArray& bytes);

    int filesWritten() const { return files_; }
    qint64 bytesWritten() const { return bytes_; }

private:
    QDir root_;
    int files_ = 0;
    qint64 bytes_ = 0;
};

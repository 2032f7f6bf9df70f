/*
 * Runs a program to its end and turns its standard output into a map, splitting a line at its
 * first colon and space.
 */
#include "support/probefacts.h"

#include <QDebug>
#include <QProcess>

QMap<QString, QString> probeFacts(const QString& program, const QStringList& arguments,
                                  const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // A program that cannot be started also makes waitForFinished() return false.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning().noquote() << program << arguments << "failed:" << process.readAllStandardError();
        return {};
    }
    QMap<QString, QString> facts;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n')) {
        const qsizetype colon = line.indexOf(QLatin1String(": "));
        // "a: b: c" gives "a" the value "b: c"; a repeated name keeps its last value.
        if (colon > 0)
            facts.insert(line.left(colon), line.mid(colon + 2));
    }
    return facts;
}

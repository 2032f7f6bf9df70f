#pragma once

#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Runs a probe program and returns what it printed, one "name: value" a line; nothing when it
// did not end normally with exit code 0, with a warning saying what it printed on stderr.
QMap<QString, QString>
probeFacts(const QString& program, const QStringList& arguments = {},
           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

#pragma once

#include <QString>

#include <functional>

class QMessageBox;

// Answers the next failure box as soon as it is up: `inspect` looks at it first, then the button
// captioned `answer` ("&OK" or "Cancel") is clicked. Call it before the action that fails.
void answerNextFailureBox(std::function<void(QMessageBox*)> inspect = {},
                          const QString& answer = QStringLiteral("&OK"));

// The first line of the box text shown by the last box answered through answerNextFailureBox.
QString lastFailureMessage();

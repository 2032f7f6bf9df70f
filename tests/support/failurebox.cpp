/*
 * Arms a timer that waits for the next modal message box, keeps the first line of its text, lets
 * the caller inspect it and clicks the button with the wanted caption.
 */
#include "support/failurebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {
QString lastMessage;
}

void answerNextFailureBox(std::function<void(QMessageBox*)> inspect, const QString& answer)
{
    auto* poll = new QTimer(qApp);
    // A box that never comes must not be answered by this poll in a later test.
    QTimer::singleShot(10000, poll, [poll] { poll->deleteLater(); });
    QObject::connect(poll, &QTimer::timeout, poll, [poll, inspect, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped before the inspection and the click, which may run events. deleteLater() is
        // needed because the timer is still emitting its own signal.
        poll->stop();
        poll->deleteLater();
        // The text up to the first CR LF: "a\r\nb" is kept as "a".
        lastMessage = box->text().section(QStringLiteral("\r\n"), 0, 0);
        if (inspect)
            inspect(box);
        for (QAbstractButton* button : box->buttons())
            if (button->text() == answer)
                button->click();
    });
    poll->start(5);
}

QString lastFailureMessage()
{
    return lastMessage;
}

#include "failures/failurereport.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStringDecoder>

#include <clocale>
#include <cstdlib>
#include <langinfo.h>

namespace failurereport {
namespace {

struct ReportState {
    bool reportInProgress = false;
    bool runEnding = false;
};

ReportState state;

[[noreturn]] void halt()
{
    // At once: no further event, handler, destructor or exit hook runs.
    std::_Exit(0);
}

// Qt 6 takes the local 8-bit encoding on Unix to be UTF-8, which cannot read a message that just
// failed as UTF-8; ask the C locale instead and fall back to Latin-1, which reads any byte.
QString fromLocal8BitEncoding(std::string_view bytes)
{
    const char* codeset = nl_langinfo(CODESET);
    QStringDecoder decoder(codeset ? codeset : "", QStringDecoder::Flag::Stateless);
    const bool utf8Locale = decoder.isValid() && decoder.name() == QByteArrayView("UTF-8");
    if (decoder.isValid() && !utf8Locale) {
        QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        if (!decoder.hasError())
            return text;
    }
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

QString messageText(std::string_view bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (utf8.hasError())
        text = fromLocal8BitEncoding(bytes);
    if (!text.isEmpty() && !text.endsWith(u'.'))
        text += u'.';
    return text;
}

} // namespace

QString boxText(std::string_view message)
{
    const QString lineBreak = QStringLiteral("\r\n");
    return messageText(message) + lineBreak + lineBreak +
           QStringLiteral("Press OK to ignore and risk data corruption.") + lineBreak +
           QStringLiteral("Press Cancel to kill the program.");
}

QString applicationTitle()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void markRunEnding()
{
    state.runEnding = true;
}
bool runEnding()
{
    return state.runEnding;
}

void report(std::string_view message)
{
    if (state.reportInProgress)
        halt();
    state.reportInProgress = true;

    if (!state.runEnding) {
        QMessageBox box(QMessageBox::Critical, applicationTitle(), boxText(message),
                        QMessageBox::NoButton, QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        // Both buttons share one role so that no desktop's button layout can reorder them.
        QPushButton* ok = box.addButton(QString::fromLatin1(okCaption), QMessageBox::ActionRole);
        QPushButton* cancel =
            box.addButton(QString::fromLatin1(cancelCaption), QMessageBox::ActionRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(cancel);
        box.exec();
        if (box.clickedButton() != ok)
            halt();
    }

    state.reportInProgress = false;
}

} // namespace failurereport

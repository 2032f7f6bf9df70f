// Every input the fuzzer kept (fuzz/corpus, one file each) replayed against the promises it
// checks, so that what it once found stays found in every build.

#include "picturepromises.h"
#include "pictures/picturebox.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class FuzzCorpusTest : public QObject {
    Q_OBJECT
private slots:
    void keepsItsPromises_data();
    void keepsItsPromises();
};

void FuzzCorpusTest::keepsItsPromises_data()
{
    QTest::addColumn<QString>("input");
    const QDir corpus(QStringLiteral(FUZZ_CORPUS));
    const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
    QVERIFY2(!names.isEmpty(), qPrintable(corpus.path() + QStringLiteral(" holds no input")));
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << corpus.filePath(name);
}

void FuzzCorpusTest::keepsItsPromises()
{
    QFETCH(QString, input);
    QFile file(input);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    PictureBox box;
    box.resize(320, 240);
    const std::string broken =
        picturepromises::check(data, box, folder.filePath(QStringLiteral("picture.jpg")));
    QVERIFY2(broken.empty(), broken.c_str());
}

EXHIBITION_TEST_MAIN(FuzzCorpusTest)
#include "tst_fuzzcorpus.moc"

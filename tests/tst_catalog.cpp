/*
 * Tests the catalog in three ways: against the exhibition table, against the photograph files on
 * disk, and against exact texts written out here. The table is compared first by the order of its
 * buttons, then entry by entry, with one data row per catalog entry. Checks on form and uniqueness
 * run over a flat list of the filled rows, while the text checks look an exhibit up by photograph
 * or by brand and row. The tests share no state, since each reads the catalog afresh.
 */
#include "catalog/catalog.h"
#include "support/exhibitiontable.h"
#include "support/utf8.h"

#include <QDir>
#include <QDirIterator>
#include <QSet>
#include <QTest>

namespace {

QList<catalog::Exhibit> exhibits()
{
    QList<catalog::Exhibit> all;
    for (const catalog::Entry& entry : catalog::entries())
        for (const auto& row : entry.rows)
            if (row)
                all << *row;
    return all;
}

// The loop binds rows by reference, so the pointer leads into the catalog's own row and not to a
// copy. Gives null when no filled row has this photograph; the first match wins.
const catalog::Exhibit* exhibitShownBy(std::string_view photograph)
{
    for (const catalog::Entry& entry : catalog::entries())
        for (const auto& row : entry.rows)
            if (row && row->photograph == photograph)
                return &*row;
    return nullptr;
}

QString nameOf(std::string_view windowClass, std::string_view button)
{
    return text(windowClass) + u' ' + text(button);
}

// A failing QCOMPARE returns from this helper only, so the caller has to ask
// QTest::currentTestFailed() before it goes on. Two empty rows count as equal.
void compareExhibits(const std::optional<catalog::Exhibit>& found,
                     const std::optional<catalog::Exhibit>& expected)
{
    // Once this passes, a filled found row means expected is filled too, which the dereferences
    // below depend on.
    QCOMPARE(found.has_value(), expected.has_value());
    if (!found)
        return;
    QCOMPARE(text(found->photograph), text(expected->photograph));
    QCOMPARE(text(found->modelLine), text(expected->modelLine));
    QCOMPARE(text(found->yearLine), text(expected->yearLine));
    QCOMPARE(text(found->bodyTypeLine), text(expected->bodyTypeLine));
}

} // namespace

class CatalogTest : public QObject {
    Q_OBJECT
private slots:
    void brandButtonsFollowTheTable();
    void entriesFollowTheTable_data();
    void entriesFollowTheTable();
    void photographsAreDistinct();
    void photographsAreTheExhibitionFolder();
    void linesKeepTheirForm();
    void clearedRowsComeLast();
    void distinctiveTexts_data();
    void distinctiveTexts();
    void rowsOfNamedBrands();
};

void CatalogTest::brandButtonsFollowTheTable()
{
    QStringList found, expected;
    for (const catalog::Entry& entry : catalog::entries()) {
        found << nameOf(entry.windowClass, entry.button);
        // Addresses are compared, not contents: looking up an entry's brand must lead back to that
        // very element. Two entries with the same brand would fail here.
        QCOMPARE(&catalog::entry(entry.brand), &entry);
    }
    for (const auto& button : exhibitiontable::brandButtons())
        expected << nameOf(button.windowClass, button.button);
    // List comparison covers order and count as well as names, so a button that is moved, missing
    // or doubled fails.
    QCOMPARE(found, expected);
}

void CatalogTest::entriesFollowTheTable_data()
{
    QTest::addColumn<int>("index");
    const auto entries = catalog::entries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        QTest::newRow(qPrintable(nameOf(entries[i].windowClass, entries[i].button))) << int(i);
}

void CatalogTest::entriesFollowTheTable()
{
    QFETCH(int, index);
    const catalog::Entry& entry = catalog::entries()[std::size_t(index)];
    // The lookup goes by window class and button rather than by index, so this test doesn't depend
    // on the two sides having the same order.
    const auto* expected = exhibitiontable::find(entry.windowClass, entry.button);
    QVERIFY(expected);
    QCOMPARE(entry.fillOrder, expected->fillOrder);
    for (std::size_t row = 0; row < entry.rows.size(); ++row) {
        compareExhibits(entry.rows[row], expected->rows[row]);
        // Stops at the first differing row and reports its number counted from 1, which the
        // message from the helper lacks.
        if (QTest::currentTestFailed()) {
            qInfo("in row %d", int(row + 1));
            return;
        }
    }
}

void CatalogTest::photographsAreDistinct()
{
    QSet<QString> paths;
    const QRegularExpression form(QStringLiteral(R"(^auto\\[a-z-]+\\[0-9]\.jpg$)"));
    for (const catalog::Exhibit& exhibit : exhibits()) {
        const QString path = text(exhibit.photograph);
        QVERIFY2(form.match(path).hasMatch(), qPrintable(path));
        QVERIFY2(!paths.contains(path), qPrintable(path));
        paths << path;
    }
}

// The exhibition folder holds the catalog's photographs and nothing else.
void CatalogTest::photographsAreTheExhibitionFolder()
{
    QStringList named, present;
    for (const catalog::Exhibit& exhibit : exhibits())
        named << text(exhibit.photograph);
    const QDir folder(QStringLiteral(EXHIBITION_DIR));
    QDirIterator files(folder.path(), QDir::Files, QDirIterator::Subdirectories);
    // Paths are made relative to the folder and given backslashes, so that auto/ar/2.jpg on disk
    // equals the catalog's auto\ar\2.jpg.
    while (files.hasNext())
        present << folder.relativeFilePath(files.next()).replace(u'/', u'\\');
    // Directory iteration has no fixed order, so both lists are sorted. Comparing them then shows
    // missing files as well as surplus ones.
    named.sort();
    present.sort();
    QCOMPARE(present, named);
}

void CatalogTest::linesKeepTheirForm()
{
    const QRegularExpression year(QStringLiteral("^Год выпуска: [0-9]{4}$"));
    // Ё is listed separately because it lies outside the range А-Я in Unicode. The body type must
    // be one word in capitals.
    const QRegularExpression bodyType(QStringLiteral("^Тип кузова: [А-ЯЁ]+$"));
    for (const catalog::Exhibit& exhibit : exhibits()) {
        const QString model = text(exhibit.modelLine);
        // The trimmed() comparison also rejects a label with no model after it, as the label
        // itself ends in a space.
        QVERIFY2(model.startsWith(QStringLiteral("Модель: ")) && model.trimmed() == model &&
                     !model.contains(QStringLiteral("  ")),
                 qPrintable(model));
        QVERIFY(year.match(text(exhibit.yearLine)).hasMatch());
        QVERIFY(bodyType.match(text(exhibit.bodyTypeLine)).hasMatch());
    }
}

// An entry fills rows 1 to 2, 1 to 3 or 1 to 4.
void CatalogTest::clearedRowsComeLast()
{
    for (const catalog::Entry& entry : catalog::entries()) {
        QVERIFY(entry.rows[0] && entry.rows[1]);
        // Fails only when row 4 is filled and row 3 is empty, which would leave a gap.
        QVERIFY(entry.rows[2] || !entry.rows[3]);
    }
}

void CatalogTest::distinctiveTexts_data()
{
    QTest::addColumn<QString>("photograph");
    QTest::addColumn<QByteArray>("modelLine"); // UTF-8 bytes; lookalike letters spelled out

    const QByteArray model = "Модель: ";
    // The bytes d0 a1 are Cyrillic С (U+0421), which looks just like Latin C; written as escapes,
    // the difference stays visible.
    QTest::newRow("Cyrillic С in 6С") << "auto\\ar\\2.jpg" << model + "Alfa Romeo 6\xd0\xa1 2500";
    QTest::newRow("Cyrillic С and В in 8С … В")
        << "auto\\ar\\3.jpg" << model + "Alfa Romeo 8\xd0\xa1 2900 \xd0\x92";
    QTest::newRow("Latin C and B in 6C 2300B")
        << "auto\\ar\\1.jpg" << model + "Alfa Romeo 6C 2300B";
    QTest::newRow("Cyrillic ВЕ") << "auto\\zil\\3.jpg" << model + "ЗИЛ-117\xd0\x92\xd0\x95";
    QTest::newRow("ЗиМ in quotation marks") << "auto\\gaz\\4.jpg" << model + "ГАЗ-12 \"ЗиМ\"";
    // The literal is split after \x9c because a hex escape takes in every hex digit that follows,
    // so the 2 and 0 of "20" would become part of it.
    QTest::newRow("Cyrillic М20") << "auto\\gaz\\2.jpg"
                                  << model + "ГАЗ \xd0\x9c"
                                             "20 \"Победа\"";
    QTest::newRow("Cyrillic М21") << "auto\\gaz\\3.jpg"
                                  << model + "ГАЗ \xd0\x9c"
                                             "21 \"Волга\"";
    QTest::newRow("comma") << "auto\\jag\\2.jpg" << model + "Jaguar, type E";
    QTest::newRow("one full stop") << "auto\\ar\\4.jpg" << model + "Alfa Romeo 2500 S.S";
}

void CatalogTest::distinctiveTexts()
{
    QFETCH(QString, photograph);
    QFETCH(QByteArray, modelLine);
    // Keeps the UTF-8 bytes alive while the string_view made from them is in use.
    const QByteArray path = photograph.toUtf8();
    const catalog::Exhibit* exhibit =
        exhibitShownBy(std::string_view(path.constData(), path.size()));
    QVERIFY(exhibit);
    // Compares raw bytes, so lookalike letters count as different. The length is passed explicitly
    // and no terminating zero is needed.
    QCOMPARE(QByteArray(exhibit->modelLine.data(), qsizetype(exhibit->modelLine.size())),
             modelLine);
}

void CatalogTest::rowsOfNamedBrands()
{
    // Row indexes start at 0, so rows[1] is the second row. The rows read here must be filled, as
    // they are dereferenced directly.
    const catalog::Entry& bmw = catalog::entry(catalog::Brand::GerBmw);
    QCOMPARE(bmw.rows[1]->photograph, "auto\\bmw\\7.jpg");
    QCOMPARE(text(bmw.rows[1]->modelLine), QStringLiteral("Модель: BMW-326"));
    QCOMPARE(bmw.rows[2]->photograph, "auto\\bmw\\4.jpg");
    QCOMPARE(text(bmw.rows[2]->modelLine), QStringLiteral("Модель: BMW CS-2"));
    // A model is its line without the label, lookalike letters and quotation marks kept.
    QCOMPARE(text(catalog::model(*bmw.rows[1])), QStringLiteral("BMW-326"));
    QCOMPARE(text(catalog::model(*catalog::entry(catalog::Brand::UssaGaz).rows[1])),
             QStringLiteral("ГАЗ \u041c20 \"Победа\""));
    QCOMPARE(catalog::entry(catalog::Brand::ItukFiat).rows[1]->photograph, "auto\\fiat\\2.jpg");

    // The three ГАЗ lines with quotation marks are 20, 24 and 23 characters long.
    const catalog::Entry& gaz = catalog::entry(catalog::Brand::UssaGaz);
    // Sizes are in QString characters, not UTF-8 bytes, and include the label: for rows[1], 8 for
    // "Модель: " plus 16 for the model gives 24.
    QCOMPARE(text(gaz.rows[0]->modelLine).size(), 20);
    QCOMPARE(text(gaz.rows[1]->modelLine).size(), 24);
    QCOMPARE(text(gaz.rows[2]->modelLine).size(), 23);
}

// Runs the slots without creating an application object. The .moc include after it is needed
// because a Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(CatalogTest)
#include "tst_catalog.moc"

/*
 * Checks the catalogue's fixed contents: how its entries spread over the windows, the wording of
 * the exhibits' lines and where particular exhibits stand. Two helpers walk catalog::entries(),
 * one copying the filled rows into a flat list, the other finding a row by its photograph. The
 * tests share no state and do not depend on one another's order. Where a Cyrillic letter has a
 * Latin lookalike that matters, the expected text spells it by code, so that a swapped letter
 * shows up.
 */
#include "catalog/catalog.h"
#include "support/utf8.h"

#include <QMap>
#include <QSet>
#include <QTest>

namespace {

// Rows are optional and empty ones are skipped, so the size of the result is the number of
// exhibits, not of row slots. Entry order and row order are kept.
QList<catalog::Exhibit> exhibits()
{
    QList<catalog::Exhibit> all;
    for (const catalog::Entry& entry : catalog::entries())
        for (const auto& row : entry.rows)
            if (row)
                all << *row;
    return all;
}

// Returns the first match in entry order. Both loops bind by reference, so the pointer leads into
// the catalogue's own row rather than to a local copy; nullptr means that no filled row has this
// photograph.
const catalog::Exhibit* exhibitShownBy(std::string_view photograph)
{
    for (const catalog::Entry& entry : catalog::entries())
        for (const auto& row : entry.rows)
            if (row && row->photograph == photograph)
                return &*row;
    return nullptr;
}

} // namespace

class CatalogTest : public QObject {
    Q_OBJECT
private slots:
    void entriesOfEachWindow_data();
    void entriesOfEachWindow();
    void photographsAreDistinctInFourteenFolders();
    void bodyTypes();
    void linesKeepTheirForm();
    void clearedRowsComeLast();
    void distinctiveTexts_data();
    void distinctiveTexts();
    void rowsOfNamedBrands();
};

void CatalogTest::entriesOfEachWindow_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("fillOrders");
    QTest::addColumn<int>("exhibitCount");

    // fillOrders holds one letter for each button in the same order: France's "AB" pairs A with
    // Button1 and B with Button3. The counts 15, 8, 5, 8 and 11 add up to the 47 exhibits expected
    // further down.
    QTest::newRow("Germany") << "TFormGER"
                             << QStringList{"Button1", "Button2", "Button3", "Button4"} << "AAAA"
                             << 15;
    QTest::newRow("Italy and Great Britain")
        << "TFormITUK" << QStringList{"Button1", "Button2", "Button3"} << "BBB" << 8;
    QTest::newRow("France") << "TFormFRA" << QStringList{"Button1", "Button3"} << "AB" << 5;
    QTest::newRow("USA") << "TFormUSA" << QStringList{"ford", "usa1", "usa2"} << "BAA" << 8;
    QTest::newRow("USSR") << "TFormUSSA" << QStringList{"ZIL", "ZAS", "GAZ"} << "AAA" << 11;
}

void CatalogTest::entriesOfEachWindow()
{
    QFETCH(QString, window);
    QFETCH(QStringList, buttons);
    QFETCH(QString, fillOrders);
    QFETCH(int, exhibitCount);

    QStringList foundButtons;
    QString foundOrders;
    int foundExhibits = 0;
    for (const catalog::Entry& entry : catalog::entries()) {
        if (text(entry.windowClass) != window)
            continue;
        // Buttons and letters are gathered in catalogue order and compared as sequences, so moving
        // an entry within its window fails even though the set of buttons stays the same.
        foundButtons << text(entry.button);
        foundOrders += entry.fillOrder == catalog::FillOrder::A ? u'A' : u'B';
        for (const auto& row : entry.rows)
            foundExhibits += row.has_value();
        // Addresses are compared, not contents: the lookup by brand has to reach this very
        // element, so two entries sharing a brand would fail here.
        QCOMPARE(&catalog::entry(entry.brand), &entry);
    }
    QCOMPARE(foundButtons, buttons);
    QCOMPARE(foundOrders, fillOrders);
    QCOMPARE(foundExhibits, exhibitCount);
}

void CatalogTest::photographsAreDistinctInFourteenFolders()
{
    QSet<QString> paths, folders;
    // The capture takes the folder between the two backslashes, and the file name must be a single
    // digit: "auto\bmw\7.jpg" gives "bmw", while a two-digit name would not match.
    const QRegularExpression form(QStringLiteral(R"(^auto\\([a-z-]+)\\[0-9]\.jpg$)"));
    for (const catalog::Exhibit& exhibit : exhibits()) {
        const QString path = text(exhibit.photograph);
        const auto match = form.match(path);
        QVERIFY2(match.hasMatch(), qPrintable(path));
        paths << path;
        folders << match.captured(1);
    }
    QCOMPARE(exhibits().size(), 47);
    // A set drops repeats, so 47 paths from 47 exhibits means that no photograph is used twice.
    QCOMPARE(paths.size(), 47);
    QCOMPARE(folders, (QSet<QString>{"bmw", "horch", "mercedes-benz", "ger", "fiat", "ar", "jag",
                                     "dela", "france", "ford", "usa", "zil", "zas", "gaz"}));
}

void CatalogTest::bodyTypes()
{
    QMap<QString, int> counts;
    // section(..., 1) yields what follows the label. A line without the label yields an empty
    // string, which becomes a key of its own and makes the maps differ.
    for (const catalog::Exhibit& exhibit : exhibits())
        ++counts[text(exhibit.bodyTypeLine).section(QStringLiteral("Тип кузова: "), 1)];
    const QMap<QString, int> expected{{"КАБРИОЛЕТ", 11}, {"СЕДАН", 10},  {"РОДСТЕР", 6},
                                      {"КУПЕ", 5},       {"ФАЭТОН", 4},  {"ЛИМУЗИН", 3},
                                      {"ХЕТЧБЭК", 2},    {"СПАЙДЕР", 2}, {"РАНЭБАУТ", 2},
                                      {"МИКРО", 1},      {"ФАСТБЭК", 1}};
    QCOMPARE(counts, expected);
}

void CatalogTest::linesKeepTheirForm()
{
    const QRegularExpression year(QStringLiteral("^Год выпуска: [0-9]{4}$"));
    // Ё is named separately because it lies outside the range А-Я in Unicode. The type must be one
    // unbroken word in capitals.
    const QRegularExpression bodyType(QStringLiteral("^Тип кузова: [А-ЯЁ]+$"));
    for (const catalog::Exhibit& exhibit : exhibits()) {
        const QString model = text(exhibit.modelLine);
        // The label ends in a space itself, so an empty model name fails the trimmed() comparison,
        // and an extra space after the label fails the double-space check.
        QVERIFY2(model.startsWith(QStringLiteral("Модель: ")) && model.trimmed() == model &&
                     !model.contains(QStringLiteral("  ")),
                 qPrintable(model));
        QVERIFY(year.match(text(exhibit.yearLine)).hasMatch());
        QVERIFY(bodyType.match(text(exhibit.bodyTypeLine)).hasMatch());
    }
}

void CatalogTest::clearedRowsComeLast()
{
    for (const catalog::Entry& entry : catalog::entries()) {
        // Two filled rows are the minimum, and a fourth needs a third, so there is no gap among
        // the first four. France's 5 exhibits on two entries can therefore only split into 2 and
        // 3.
        QVERIFY(entry.rows[0] && entry.rows[1]);
        QVERIFY(entry.rows[2] || !entry.rows[3]);
    }
}

void CatalogTest::distinctiveTexts_data()
{
    QTest::addColumn<QString>("photograph");
    QTest::addColumn<QByteArray>("modelLine"); // UTF-8 bytes; lookalike letters spelled out

    const QByteArray model = "Модель: ";
    QTest::newRow("Cyrillic С in 6С") << "auto\\ar\\2.jpg" << model + "Alfa Romeo 6\xd0\xa1 2500";
    QTest::newRow("Cyrillic С and В in 8С … В")
        << "auto\\ar\\3.jpg" << model + "Alfa Romeo 8\xd0\xa1 2900 \xd0\x92";
    QTest::newRow("Latin C and B in 6C 2300B")
        << "auto\\ar\\1.jpg" << model + "Alfa Romeo 6C 2300B";
    QTest::newRow("Cyrillic ВЕ") << "auto\\zil\\3.jpg" << model + "ЗИЛ-117\xd0\x92\xd0\x95";
    QTest::newRow("ЗиМ in quotation marks") << "auto\\gaz\\4.jpg" << model + "ГАЗ-12 \"ЗиМ\"";
    // The literal is split after \x9c because a hex escape takes in as many hex digits as follow
    // it; joined up, the "20" would become part of the escape.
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
    const QByteArray path = photograph.toUtf8();
    const catalog::Exhibit* exhibit =
        exhibitShownBy(std::string_view(path.constData(), path.size()));
    QVERIFY(exhibit);
    // The comparison is made on UTF-8 bytes, where Latin C is 43 and Cyrillic С is d0 a1, so
    // letters that look the same on screen still differ.
    QCOMPARE(QByteArray(exhibit->modelLine.data(), qsizetype(exhibit->modelLine.size())),
             modelLine);
}

void CatalogTest::rowsOfNamedBrands()
{
    // rows[1] is dereferenced unchecked here, relying on the rule in clearedRowsComeLast that the
    // first two rows of an entry are filled.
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
    // size() counts UTF-16 units, one for each Cyrillic letter. For rows[1] the label takes 8 and
    // the model 16, which makes 24.
    QCOMPARE(text(gaz.rows[0]->modelLine).size(), 20);
    QCOMPARE(text(gaz.rows[1]->modelLine).size(), 24);
    QCOMPARE(text(gaz.rows[2]->modelLine).size(), 23);
}

// No application object is created, which suffices because nothing here uses widgets or an event
// loop.
QTEST_APPLESS_MAIN(CatalogTest)
#include "tst_catalog.moc"

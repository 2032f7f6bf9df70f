/*
 * Holds the whole catalogue as one constant table and answers questions about it. Each row ties a
 * brand to a form name, a button name, a fill order and four exhibit slots. entries() exposes all
 * the rows and entry() finds one by its brand, both handing out views of the table itself rather
 * than copies; model() then takes the bare model name from an exhibit's display line. Nothing is
 * modified after initialisation, so the views stay valid while the program runs.
 */
#include "catalog/catalog.h"

#include <algorithm>
#include <cstdlib>

namespace catalog {
namespace {

using enum FillOrder;
// Marks a slot without an exhibit, so a slot has to be tested before it is read. Where a row has
// such slots they come last: one in the Mercedes-Benz row, two in the Fiat row.
constexpr std::nullopt_t cleared = std::nullopt;

// All four parameters have the same type, so the compiler does not notice swapped arguments; keep
// to photograph, model, year, body type. The last three are complete display lines with their
// Russian labels, and model() relies on the label of the first of them. Photograph paths contain
// single backslashes at run time, which POSIX systems do not treat as separators. The number in a
// file name is not the slot number: the BMW row holds 2, 7, 4 and 5 in that order.
constexpr Exhibit exhibit(std::string_view photograph, std::string_view model,
                          std::string_view year, std::string_view bodyType)
{
    // Fills the fields by position, so the order here has to match their declaration in Exhibit.
    // Only views are stored; the characters must outlive the exhibit, as the string literals in
    // the table do.
    return {photograph, model, year, bodyType};
}

// Lookalike letters are deliberate: "6С", "8С" and the final "В" of two Alfa Romeo lines are
// Cyrillic, "6C 2300B" is Latin; "ЗИЛ-117ВЕ", "М20" and "М21" are Cyrillic throughout.
// clang-format off: one exhibit a line reads as the table it is
const Entry kEntries[] = {
    {Brand::GerBmw,
     "TFormGER",
     "Button1",
     A,
     {exhibit("auto\\bmw\\2.jpg", "Модель: BMW DIXI DA3 Wartburg", "Год выпуска: 1934",
              "Тип кузова: РОДСТЕР"),
      exhibit("auto\\bmw\\7.jpg", "Модель: BMW-326", "Год выпуска: 1939", "Тип кузова: КУПЕ"),
      exhibit("auto\\bmw\\4.jpg", "Модель: BMW CS-2", "Год выпуска: 1973", "Тип кузова: СЕДАН"),
      exhibit("auto\\bmw\\5.jpg", "Модель: BMW Isetta", "Год выпуска: 1955", "Тип кузова: МИКРО")}},
    {Brand::GerHorch,
     "TFormGER",
     "Button2",
     A,
     {exhibit("auto\\horch\\1.jpg", "Модель: Horch 851", "Год выпуска: 1938", "Тип кузова: СЕДАН"),
      exhibit("auto\\horch\\3.jpg", "Модель: Horch 930V", "Год выпуска: 1939",
              "Тип кузова: РОДСТЕР"),
      exhibit("auto\\horch\\2.jpg", "Модель: Horch 853A", "Год выпуска: 1938",
              "Тип кузова: КАБРИОЛЕТ"),
      exhibit("auto\\horch\\4.jpg", "Модель: Horch 830BL", "Год выпуска: 1938",
              "Тип кузова: КАБРИОЛЕТ")}},
    {Brand::GerMercedesBenz,
     "TFormGER",
     "Button3",
     A,
     {exhibit("auto\\mercedes-benz\\1.jpg", "Модель: Mercedes-Benz 540K", "Год выпуска: 1936",
              "Тип кузова: КУПЕ"),
      exhibit("auto\\mercedes-benz\\3.jpg", "Модель: Mercedes-Benz 170 V", "Год выпуска: 1936",
              "Тип кузова: КАБРИОЛЕТ"),
      exhibit("auto\\mercedes-benz\\2.jpg", "Модель: Mercedes-Benz 170", "Год выпуска: 1931",
              "Тип кузова: КАБРИОЛЕТ"),
      cleared}},
    {Brand::GerMiscellaneous,
     "TFormGER",
     "Button4",
     A,
     {exhibit("auto\\ger\\1.jpg", "Модель: DKW F7", "Год выпуска: 1936", "Тип кузова: КАБРИОЛЕТ"),
      exhibit("auto\\ger\\3.jpg", "Модель: Adler Trumpf Junior", "Год выпуска: 1937",
              "Тип кузова: КАБРИОЛЕТ"),
      exhibit("auto\\ger\\2.jpg", "Модель: Wanderer W 52", "Год выпуска: 1937",
              "Тип кузова: СЕДАН"),
      exhibit("auto\\ger\\4.jpg", "Модель: BMW-327 Sport Cabriolet", "Год выпуска: 1937",
              "Тип кузова: КУПЕ")}},

    {Brand::ItukFiat,
     "TFormITUK",
     "Button1",
     B,
     {exhibit("auto\\fiat\\1.jpg", "Модель: Fiat 130", "Год выпуска: 1969", "Тип кузова: СЕДАН"),
      exhibit("auto\\fiat\\2.jpg", "Модель: Fiat 600", "Год выпуска: 1964", "Тип кузова: ХЕТЧБЭК"),
      cleared, cleared}},
    {Brand::ItukAlfaRomeo,
     "TFormITUK",
     "Button2",
     B,
     {exhibit("auto\\ar\\1.jpg", "Модель: Alfa Romeo 6C 2300B", "Год выпуска: 1938",
              "Тип кузова: СПАЙДЕР"),
      exhibit("auto\\ar\\2.jpg", "Модель: Alfa Romeo 6\u0421 2500", "Год выпуска: 1939",
              "Тип кузова: СЕДАН"),
      exhibit("auto\\ar\\3.jpg", "Модель: Alfa Romeo 8\u0421 2900 \u0412", "Год выпуска: 1938",
              "Тип кузова: СПАЙДЕР"),
      exhibit("auto\\ar\\4.jpg", "Модель: Alfa Romeo 2500 S.S", "Год выпуска: 1940",
              "Тип кузова: СЕДАН")}},
    {Brand::ItukJaguar,
     "TFormITUK",
     "Button3",
     B,
     {exhibit("auto\\jag\\1.jpg", "Модель: Jaguar XK 120", "Год выпуска: 1949",
              "Тип кузова: РОДСТЕР"),
      exhibit("auto\\jag\\2.jpg", "Модель: Jaguar, type E", "Год выпуска: 1965",
              "Тип кузова: РОДСТЕР"),
      cleared, cleared}},

    {Brand::FraDelahaye,
     "TFormFRA",
     "Button1",
     A,
     {exhibit("auto\\dela\\1.jpg", "Модель: Delahaye 135MS", "Год выпуска: 1939",
              "Тип кузова: РОДСТЕР"),
      exhibit("auto\\dela\\3.jpg", "Модель: Delahaye 135M", "Год выпуска: 1947",
              "Тип кузова: КАБРИОЛЕТ"),
      exhibit("auto\\dela\\2.jpg", "Модель: Delahaye 175", "Год выпуска: 1948",
              "Тип кузова: КАБРИОЛЕТ"),
      cleared}},
    {Brand::FraMiscellaneous,
     "TFormFRA",
     "Button3",
     B,
     {exhibit("auto\\france\\1.jpg", "Модель: Peugeot 309", "Год выпуска: 1990",
              "Тип кузова: ХЕТЧБЭК"),
      exhibit("auto\\france\\2.jpg", "Модель: Hotchkiss AM 4", "Год выпуска: 1930",
              "Тип кузова: СЕДАН"),
      cleared, cleared}},

    {Brand::UsaFord,
     "TFormUSA",
     "ford",
     B,
     {exhibit("auto\\ford\\1.jpg", "Модель: Ford Falcon", "Год выпуска: 1960", "Тип кузова: СЕДАН"),
      exhibit("auto\\ford\\2.jpg", "Модель: Ford T", "Год выпуска: 1908", "Тип кузова: КАБРИОЛЕТ"),
      cleared, cleared}},
    {Brand::UsaMiscellaneous1,
     "TFormUSA",
     "usa1",
     A,
     {exhibit("auto\\usa\\1.jpg", "Модель: Chrysler CM6", "Год выпуска: 1931", "Тип кузова: КУПЕ"),
      exhibit("auto\\usa\\3.jpg", "Модель: Buick 44", "Год выпуска: 1929", "Тип кузова: РОДСТЕР"),
      exhibit("auto\\usa\\2.jpg", "Модель: LOZIER 77", "Год выпуска: 1913", "Тип кузова: ФАЭТОН"),
      cleared}},
    {Brand::UsaMiscellaneous2,
     "TFormUSA",
     "usa2",
     A,
     {exhibit("auto\\usa\\4.jpg", "Модель: Packard De Luxe 8 Coupe", "Год выпуска: 1932",
              "Тип кузова: КУПЕ"),
      exhibit("auto\\usa\\6.jpg", "Модель: Willys MB", "Год выпуска: 1932", "Тип кузова: РАНЭБАУТ"),
      exhibit("auto\\usa\\5.jpg", "Модель: Cadillac V16", "Год выпуска: 1930",
              "Тип кузова: ФАЭТОН"),
      cleared}},

    {Brand::UssaZil,
     "TFormUSSA",
     "ZIL",
     A,
     {exhibit("auto\\zil\\1.jpg", "Модель: ЗИЛ-111Д", "Год выпуска: 1964", "Тип кузова: КАБРИОЛЕТ"),
      exhibit("auto\\zil\\3.jpg", "Модель: ЗИЛ-117\u0412\u0415", "Год выпуска: 1975",
              "Тип кузова: КАБРИОЛЕТ"),
      exhibit("auto\\zil\\2.jpg", "Модель: ЗИЛ-114", "Год выпуска: 1967", "Тип кузова: ЛИМУЗИН"),
      exhibit("auto\\zil\\4.jpg", "Модель: ЗИЛ-41047", "Год выпуска: 1995",
              "Тип кузова: ЛИМУЗИН")}},
    {Brand::UssaZis,
     "TFormUSSA",
     "ZAS",
     A,
     {exhibit("auto\\zas\\1.jpg", "Модель: ЗИС 115", "Год выпуска: 1949", "Тип кузова: ЛИМУЗИН"),
      exhibit("auto\\zas\\3.jpg", "Модель: ЗИС 110 П", "Год выпуска: 1956", "Тип кузова: ФАЭТОН"),
      exhibit("auto\\zas\\2.jpg", "Модель: ЗИС 110 Б", "Год выпуска: 1950", "Тип кузова: ФАЭТОН"),
      cleared}},
    {Brand::UssaGaz,
     "TFormUSSA",
     "GAZ",
     A,
     {exhibit("auto\\gaz\\4.jpg", "Модель: ГАЗ-12 \"ЗиМ\"", "Год выпуска: 1948",
              "Тип кузова: СЕДАН"),
      exhibit("auto\\gaz\\2.jpg", "Модель: ГАЗ \u041c20 \"Победа\"", "Год выпуска: 1946",
              "Тип кузова: ФАСТБЭК"),
      exhibit("auto\\gaz\\3.jpg", "Модель: ГАЗ \u041c21 \"Волга\"", "Год выпуска: 1956",
              "Тип кузова: СЕДАН"),
      exhibit("auto\\gaz\\6.jpg", "Модель: ГАЗ-67Б", "Год выпуска: 1942", "Тип кузова: РАНЭБАУТ")}},
};
// clang-format on

} // namespace

// Turns "Модель: BMW-326" into "BMW-326". The result points into the exhibit's own text, so it
// lives only as long as those characters do. Lookalike letters are kept as they are: a search for
// a Latin "6C" finds the Alfa Romeo 6C 2300B but not the 2500, whose letter is Cyrillic.
std::string_view model(const Exhibit& exhibit)
{
    // The space belongs to the label; without it each name would begin with a blank. It must match
    // the prefix in the table byte for byte.
    constexpr std::string_view label = "Модель: ";
    std::string_view line = exhibit.modelLine;
    // A line without the label is returned whole. The size counts bytes, not letters, which is
    // also what remove_prefix() expects, so the cut falls exactly after the label although its
    // Cyrillic letters take several bytes each in UTF-8.
    if (line.starts_with(label))
        line.remove_prefix(label.size());
    return line;
}

// Rows come in the order written above, grouped by form. Button names repeat between forms,
// "Button1" occurring in three of them, so only form and button together identify a row. Button
// numbers are not positions either: the TFormFRA rows have Button1 and Button3.
std::span<const Entry> entries()
{
    // The span takes its length from the array, so an added row is included without further
    // changes.
    return kEntries;
}

// Returns a reference, so callers have no null case to handle; a brand without a row ends the
// program instead.
const Entry& entry(Brand brand)
{
    // A linear search is enough for fifteen rows: Brand::UsaFord is found at the tenth. If two
    // rows had the same brand, the first would win and the second would be reachable only through
    // entries().
    const auto* found = std::find_if(std::begin(kEntries), std::end(kEntries),
                                     [brand](const Entry& e) { return e.brand == brand; });
    // This test must come before the dereference below, since the end pointer refers to no row. An
    // enumerator added to Brand therefore needs a row in the table before it is looked up.
    if (found == std::end(kEntries))
        std::abort(); // every enumerator has its row above
    return *found;
}

} // namespace catalog

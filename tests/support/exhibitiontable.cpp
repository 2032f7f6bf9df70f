/*
 * Holds the expected contents of the exhibition as constant tables: one lists the windows, the
 * other lists the brand buttons with the photographs and captions that belong to each. The tables
 * sit in an unnamed namespace, so other code reaches them through the accessors at the end, which
 * hand out either a view of a whole table or a pointer to one entry. Nothing is copied or built on
 * a call, and the entries live as long as the program, so callers may keep what they get and must
 * not free it. A brand button is tied to its window by the window class string alone, so the two
 * tables have to spell it alike.
 */
#include "support/exhibitiontable.h"

#include <algorithm>

namespace exhibitiontable {
namespace {

using enum catalog::FillOrder;
// Marks a slot of a brand button that holds no exhibit. It becomes an empty optional, which
// differs from an exhibit made of empty strings. Each button lists four slots and the empty ones
// come last: Fiat has two rows and then two of these.
constexpr std::nullopt_t cleared = std::nullopt;

// Makes one filled slot out of four strings. A bare braced list of four strings would not convert
// to an optional exhibit, so the table needs this call. The strings go in exactly as written:
// labels such as "Модель: " are part of the value, and "auto\\bmw\\2.jpg" holds single
// backslashes.
constexpr catalog::Exhibit row(std::string_view photograph, std::string_view model,
                               std::string_view year, std::string_view bodyType)
{
    // Filled by position, so the order here has to follow the member order of catalog::Exhibit.
    // All four arguments have the same type, and the compiler will not notice two that are
    // swapped.
    return {photograph, model, year, bodyType};
}

// The third string pairs a window with the control on the main window that opens it: "AGER"
// belongs to TFormGER, which FormMAIN->AGERClick() brings up. TFormMAIN itself leaves it empty. An
// empty last string, as for TFormMAIN and TFormMOTO, means that the row gives no such text.
const Window kWindows[] = {
    {"TFormMAIN", "Вирделон", "", ""},
    {"TFormGER", "Автомобили Германии", "AGER", "Старинный немецкий родстер"},
    {"TFormITUK", "Автомобили Италии и Великобритании", "AIT", "Старинный итальянский спайдер"},
    {"TFormFRA", "Автомобили Франции", "AFR", "Старинный французский кабриолет"},
    {"TFormUSA", "Автомобили США", "AUSA", "Старинный американский седан"},
    {"TFormUSSA", "Автомобили СССР", "AUSSA", "Старинный советский лимузин"},
    {"TFormMOTO", "Мотоциклы", "MOTO", ""},
};

// Lookalike letters as the exhibition writes them: "6С", "8С" and the final "В" of two Alfa Romeo
// lines, "ВЕ" of ЗИЛ-117ВЕ, "М20" and "М21" are Cyrillic; "6C 2300B" is Latin.
// clang-format off: one exhibit a line reads as the table it is
const BrandButton kBrandButtons[] = {
    {"TFormGER",
     "Button1",
     "BMW",
     32,
     A,
     {row("auto\\bmw\\2.jpg", "Модель: BMW DIXI DA3 Wartburg", "Год выпуска: 1934",
          "Тип кузова: РОДСТЕР"),
      row("auto\\bmw\\7.jpg", "Модель: BMW-326", "Год выпуска: 1939", "Тип кузова: КУПЕ"),
      row("auto\\bmw\\4.jpg", "Модель: BMW CS-2", "Год выпуска: 1973", "Тип кузова: СЕДАН"),
      row("auto\\bmw\\5.jpg", "Модель: BMW Isetta", "Год выпуска: 1955", "Тип кузова: МИКРО")}},
    {"TFormGER",
     "Button2",
     "HORCH",
     144,
     A,
     {row("auto\\horch\\1.jpg", "Модель: Horch 851", "Год выпуска: 1938", "Тип кузова: СЕДАН"),
      row("auto\\horch\\3.jpg", "Модель: Horch 930V", "Год выпуска: 1939", "Тип кузова: РОДСТЕР"),
      row("auto\\horch\\2.jpg", "Модель: Horch 853A", "Год выпуска: 1938", "Тип кузова: КАБРИОЛЕТ"),
      row("auto\\horch\\4.jpg", "Модель: Horch 830BL", "Год выпуска: 1938",
          "Тип кузова: КАБРИОЛЕТ")}},
    {"TFormGER",
     "Button3",
     "Mercedes-Benz ",
     256,
     A,
     {row("auto\\mercedes-benz\\1.jpg", "Модель: Mercedes-Benz 540K", "Год выпуска: 1936",
          "Тип кузова: КУПЕ"),
      row("auto\\mercedes-benz\\3.jpg", "Модель: Mercedes-Benz 170 V", "Год выпуска: 1936",
          "Тип кузова: КАБРИОЛЕТ"),
      row("auto\\mercedes-benz\\2.jpg", "Модель: Mercedes-Benz 170", "Год выпуска: 1931",
          "Тип кузова: КАБРИОЛЕТ"),
      cleared}},
    {"TFormGER",
     "Button4",
     "Разное",
     368,
     A,
     {row("auto\\ger\\1.jpg", "Модель: DKW F7", "Год выпуска: 1936", "Тип кузова: КАБРИОЛЕТ"),
      row("auto\\ger\\3.jpg", "Модель: Adler Trumpf Junior", "Год выпуска: 1937",
          "Тип кузова: КАБРИОЛЕТ"),
      row("auto\\ger\\2.jpg", "Модель: Wanderer W 52", "Год выпуска: 1937", "Тип кузова: СЕДАН"),
      row("auto\\ger\\4.jpg", "Модель: BMW-327 Sport Cabriolet", "Год выпуска: 1937",
          "Тип кузова: КУПЕ")}},
    {"TFormITUK",
     "Button1",
     "Fiat",
     96,
     B,
     {row("auto\\fiat\\1.jpg", "Модель: Fiat 130", "Год выпуска: 1969", "Тип кузова: СЕДАН"),
      row("auto\\fiat\\2.jpg", "Модель: Fiat 600", "Год выпуска: 1964", "Тип кузова: ХЕТЧБЭК"),
      cleared, cleared}},
    {"TFormITUK",
     "Button2",
     "Alfa Romeo",
     208,
     B,
     {row("auto\\ar\\1.jpg", "Модель: Alfa Romeo 6C 2300B", "Год выпуска: 1938",
          "Тип кузова: СПАЙДЕР"),
      row("auto\\ar\\2.jpg", "Модель: Alfa Romeo 6\u0421 2500", "Год выпуска: 1939",
          "Тип кузова: СЕДАН"),
      row("auto\\ar\\3.jpg", "Модель: Alfa Romeo 8\u0421 2900 \u0412", "Год выпуска: 1938",
          "Тип кузова: СПАЙДЕР"),
      row("auto\\ar\\4.jpg", "Модель: Alfa Romeo 2500 S.S", "Год выпуска: 1940",
          "Тип кузова: СЕДАН")}},
    {"TFormITUK",
     "Button3",
     "Jaguar ",
     320,
     B,
     {row("auto\\jag\\1.jpg", "Модель: Jaguar XK 120", "Год выпуска: 1949", "Тип кузова: РОДСТЕР"),
      row("auto\\jag\\2.jpg", "Модель: Jaguar, type E", "Год выпуска: 1965", "Тип кузова: РОДСТЕР"),
      cleared, cleared}},
    {"TFormFRA",
     "Button1",
     "Delahaye",
     144,
     A,
     {row("auto\\dela\\1.jpg", "Модель: Delahaye 135MS", "Год выпуска: 1939",
          "Тип кузова: РОДСТЕР"),
      row("auto\\dela\\3.jpg", "Модель: Delahaye 135M", "Год выпуска: 1947",
          "Тип кузова: КАБРИОЛЕТ"),
      row("auto\\dela\\2.jpg", "Модель: Delahaye 175", "Год выпуска: 1948",
          "Тип кузова: КАБРИОЛЕТ"),
      cleared}},
    {"TFormFRA",
     "Button3",
     "Разное",
     256,
     B,
     {row("auto\\france\\1.jpg", "Модель: Peugeot 309", "Год выпуска: 1990", "Тип кузова: ХЕТЧБЭК"),
      row("auto\\france\\2.jpg", "Модель: Hotchkiss AM 4", "Год выпуска: 1930",
          "Тип кузова: СЕДАН"),
      cleared, cleared}},
    {"TFormUSA",
     "ford",
     "Ford",
     88,
     B,
     {row("auto\\ford\\1.jpg", "Модель: Ford Falcon", "Год выпуска: 1960", "Тип кузова: СЕДАН"),
      row("auto\\ford\\2.jpg", "Модель: Ford T", "Год выпуска: 1908", "Тип кузова: КАБРИОЛЕТ"),
      cleared, cleared}},
    {"TFormUSA",
     "usa1",
     "Разное 1",
     200,
     A,
     {row("auto\\usa\\1.jpg", "Модель: Chrysler CM6", "Год выпуска: 1931", "Тип кузова: КУПЕ"),
      row("auto\\usa\\3.jpg", "Модель: Buick 44", "Год выпуска: 1929", "Тип кузова: РОДСТЕР"),
      row("auto\\usa\\2.jpg", "Модель: LOZIER 77", "Год выпуска: 1913", "Тип кузова: ФАЭТОН"),
      cleared}},
    {"TFormUSA",
     "usa2",
     "Разное 2",
     312,
     A,
     {row("auto\\usa\\4.jpg", "Модель: Packard De Luxe 8 Coupe", "Год выпуска: 1932",
          "Тип кузова: КУПЕ"),
      row("auto\\usa\\6.jpg", "Модель: Willys MB", "Год выпуска: 1932", "Тип кузова: РАНЭБАУТ"),
      row("auto\\usa\\5.jpg", "Модель: Cadillac V16", "Год выпуска: 1930", "Тип кузова: ФАЭТОН"),
      cleared}},
    {"TFormUSSA",
     "ZIL",
     "ЗИЛ",
     80,
     A,
     {row("auto\\zil\\1.jpg", "Модель: ЗИЛ-111Д", "Год выпуска: 1964", "Тип кузова: КАБРИОЛЕТ"),
      row("auto\\zil\\3.jpg", "Модель: ЗИЛ-117\u0412\u0415", "Год выпуска: 1975",
          "Тип кузова: КАБРИОЛЕТ"),
      row("auto\\zil\\2.jpg", "Модель: ЗИЛ-114", "Год выпуска: 1967", "Тип кузова: ЛИМУЗИН"),
      row("auto\\zil\\4.jpg", "Модель: ЗИЛ-41047", "Год выпуска: 1995", "Тип кузова: ЛИМУЗИН")}},
    {"TFormUSSA",
     "ZAS",
     "ЗИС",
     200,
     A,
     {row("auto\\zas\\1.jpg", "Модель: ЗИС 115", "Год выпуска: 1949", "Тип кузова: ЛИМУЗИН"),
      row("auto\\zas\\3.jpg", "Модель: ЗИС 110 П", "Год выпуска: 1956", "Тип кузова: ФАЭТОН"),
      row("auto\\zas\\2.jpg", "Модель: ЗИС 110 Б", "Год выпуска: 1950", "Тип кузова: ФАЭТОН"),
      cleared}},
    {"TFormUSSA",
     "GAZ",
     "ГАЗ",
     320,
     A,
     {row("auto\\gaz\\4.jpg", "Модель: ГАЗ-12 \"ЗиМ\"", "Год выпуска: 1948", "Тип кузова: СЕДАН"),
      row("auto\\gaz\\2.jpg", "Модель: ГАЗ \u041c20 \"Победа\"", "Год выпуска: 1946",
          "Тип кузова: ФАСТБЭК"),
      row("auto\\gaz\\3.jpg", "Модель: ГАЗ \u041c21 \"Волга\"", "Год выпуска: 1956",
          "Тип кузова: СЕДАН"),
      row("auto\\gaz\\6.jpg", "Модель: ГАЗ-67Б", "Год выпуска: 1942", "Тип кузова: РАНЭБАУТ")}},
};
// clang-format on

} // namespace

// The windows in table order, with the main window first.
std::span<const Window> windows()
{
    return kWindows;
}

// Looks a window up by its exact, case-sensitive class name, such as "TFormGER". Gives null for an
// unknown name, so check the result before using it.
const Window* window(std::string_view windowClass)
{
    // std::begin() and std::end() of a built-in array are plain pointers, so the search result is
    // already the address of the table entry.
    const auto* found = std::find_if(std::begin(kWindows), std::end(kWindows),
                                     [&](const auto& w) { return w.windowClass == windowClass; });
    // The end pointer is one past the last entry and must not be read, hence the change to null.
    return found == std::end(kWindows) ? nullptr : found;
}

// The brand buttons, grouped by window in the order of the window table. TFormMAIN and TFormMOTO
// have no entries here, so code that goes from windows to buttons has to accept a window without
// any.
std::span<const BrandButton> brandButtons()
{
    return kBrandButtons;
}

// Finds one brand button by window class and button name, or gives null when the pair is not in
// the table. For example, "TFormFRA" with "Button3" is found, while "TFormFRA" with "Button2"
// gives null.
const BrandButton* find(std::string_view windowClass, std::string_view button)
{
    const auto* found =
        std::find_if(std::begin(kBrandButtons), std::end(kBrandButtons), [&](const auto& b) {
            // Both parts are needed because button names repeat between windows: "Button1" alone
            // would match the BMW entry of TFormGER first, even when the Fiat or Delahaye one was
            // meant. The first match wins, so a pair entered twice would hide its second entry.
            return b.windowClass == windowClass && b.button == button;
        });
    return found == std::end(kBrandButtons) ? nullptr : found;
}

} // namespace exhibitiontable

#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

// The fixed content of the category windows: what each brand button shows in the four
// exhibit rows. Texts are UTF-8 and stored whole, exactly as they are displayed.
namespace catalog {

// The order in which a brand selection visits the rows (P = picture step, T = text step):
// A: P1 T1 P3 T2 P2 T3 P4 T4;  B: P1 T1 P2 T2 P3 T3 P4 T4.
enum class FillOrder { A, B };

struct Exhibit {
    std::string_view photograph; // relative path with backslashes, e.g. "auto\bmw\2.jpg"
    std::string_view modelLine;
    std::string_view yearLine;
    std::string_view bodyTypeLine;
};

enum class Brand {
    GerBmw,
    GerHorch,
    GerMercedesBenz,
    GerMiscellaneous,
    ItukFiat,
    ItukAlfaRomeo,
    ItukJaguar,
    FraDelahaye,
    FraMiscellaneous,
    UsaFord,
    UsaMiscellaneous1,
    UsaMiscellaneous2,
    UssaZil,
    UssaZis,
    UssaGaz,
};

struct Entry {
    Brand brand;
    std::string_view windowClass; // e.g. "TFormGER"
    std::string_view button;      // the brand button's object name, e.g. "Button1"
    FillOrder fillOrder;
    // Rows 1 to 4 on screen; an empty optional marks a cleared row.
    std::array<std::optional<Exhibit>, 4> rows;
};

// The model an exhibit shows: its model line without the line's label ("BMW-326" of
// "Модель: BMW-326").
std::string_view model(const Exhibit& exhibit);

// All the entries, window by window, buttons left to right.
std::span<const Entry> entries();

const Entry& entry(Brand brand);

} // namespace catalog

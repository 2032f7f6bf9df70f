#pragma once

#include "catalog/catalog.h"

#include <span>
#include <string_view>

// The exhibition's own table of brand buttons and what each shows, written out by hand: the tests
// hold the catalog and the window definitions against it. A new brand has its row here.
namespace exhibitiontable {

struct BrandButton {
    std::string_view windowClass;
    std::string_view button; // object name
    std::string_view caption;
    int left; // at top 64, 105 wide, 25 high
    catalog::FillOrder fillOrder;
    std::array<std::optional<catalog::Exhibit>, 4> rows; // rows 1 to 4 on screen
};

// Window by window, buttons left to right.
std::span<const BrandButton> brandButtons();

// The row of a window's brand button, or null.
const BrandButton* find(std::string_view windowClass, std::string_view button);

} // namespace exhibitiontable

#pragma once

#include "catalog/catalog.h"

#include <span>
#include <string_view>

// The exhibition's own tables of its windows and of the brand buttons and what each shows, written
// out by hand: the tests hold the catalog, the window definitions and start-up against them. A new
// window and a new brand have their rows here.
namespace exhibitiontable {

struct Window {
    std::string_view windowClass;
    std::string_view caption;
    std::string_view openedBy;  // the main window's button that opens it; empty for the main window
    std::string_view introName; // its intro picture's name for screen readers; empty where none
};

// In their order of creation, the main window first.
std::span<const Window> windows();

// The window's row, or null.
const Window* window(std::string_view windowClass);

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

#pragma once

#include <array>

namespace catalog {
struct Entry;
}
class PictureBox;
class TextLabel;
class QWidget;

// One exhibit row of a category window: the picture box at the row's top and the three text
// labels beside it (model, year, body type).
struct ExhibitRow {
    PictureBox* picture;
    std::array<TextLabel*, 3> lines;
};

// What a brand selection changes in its category window.
struct CategoryView {
    std::array<ExhibitRow, 4> rows; // rows 1 to 4, top to bottom on screen
    QWidget* introPicture;
    QWidget* categoryTitle;
};

// Fills the rows from the entry in its fill order, then hides the intro picture and the category
// title, and has a screen reader say the models the rows now show, top row first (nothing on
// screen changes for that, and the keyboard focus stays). A failing picture step stops the
// selection there: earlier steps stay done, and nothing is said.
void selectBrand(const CategoryView& view, const catalog::Entry& entry);

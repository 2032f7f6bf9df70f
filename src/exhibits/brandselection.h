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

// Where a category window's second and third rows are: Image3 above Image2 in most windows.
enum class MiddleRows { image3First, image2First };

// The view of a category window whose controls have their definitions' names: rows of Image1 to
// Image4 with Label2 to Label13 beside them, the intro picture Image5 and the title Label15.
template <typename Window>
CategoryView categoryViewOf(Window& window, MiddleRows middle = MiddleRows::image3First)
{
    const bool image3First = middle == MiddleRows::image3First;
    return {{{{window.Image1, {window.Label2, window.Label3, window.Label4}},
              {image3First ? window.Image3 : window.Image2,
               {window.Label5, window.Label6, window.Label7}},
              {image3First ? window.Image2 : window.Image3,
               {window.Label8, window.Label9, window.Label10}},
              {window.Image4, {window.Label11, window.Label12, window.Label13}}}},
            window.Image5,
            window.Label15};
}

// Fills the rows from the entry in its fill order, then hides the intro picture and the category
// title, and has a screen reader say the models the rows now show, top row first (nothing on
// screen changes for that, and the keyboard focus stays). A failing picture step stops the
// selection there: earlier steps stay done, and nothing is said.
void selectBrand(const CategoryView& view, const catalog::Entry& entry);

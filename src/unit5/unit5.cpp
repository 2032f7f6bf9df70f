/*
 * Wires the window of American cars: ford, usa1 and usa2 each pass a view of this window and their
 * own catalog entry to selectBrand, and Button5 goes back to the main window.
 */
#include "unit5/unit5.h"

#include "catalog/catalog.h"
#include "windowframe/windowframe.h"

TFormUSA* FormUSA = nullptr;

TFormUSA::TFormUSA(QWidget* parent) : QWidget(parent)
{
    setupUi(this);
    windowframe::prepare(this);
    windowframe::bindClick(ford, this, &TFormUSA::fordClick);
    windowframe::bindClick(usa1, this, &TFormUSA::usa1Click);
    windowframe::bindClick(usa2, this, &TFormUSA::usa2Click);
    windowframe::bindClick(Button5, this, &TFormUSA::Button5Click);
}

CategoryView TFormUSA::categoryView()
{
    // Built anew for each brand click from this window, so no view is kept between clicks.
    return categoryViewOf(*this);
}

void TFormUSA::fordClick()
{
    selectBrand(categoryView(), catalog::entry(catalog::Brand::UsaFord));
}

void TFormUSA::usa1Click()
{
    selectBrand(categoryView(), catalog::entry(catalog::Brand::UsaMiscellaneous1));
}

void TFormUSA::usa2Click()
{
    selectBrand(categoryView(), catalog::entry(catalog::Brand::UsaMiscellaneous2));
}

void TFormUSA::Button5Click()
{
    windowframe::returnToMainWindow(this);
}

/*
 * Runs a category window with three brand buttons that share four exhibit rows. Each brand click
 * builds the view of those rows and gives it to selectBrand() with its own catalog entry.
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
    // Made afresh for each brand click from the pointers setupUi() filled in, so it must not be
    // called earlier. Image3 belongs to the second group of labels and Image2 to the third.
    return {{{{Image1, {Label2, Label3, Label4}},
              {Image3, {Label5, Label6, Label7}},
              {Image2, {Label8, Label9, Label10}},
              {Image4, {Label11, Label12, Label13}}}},
            Image5,
            Label15};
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

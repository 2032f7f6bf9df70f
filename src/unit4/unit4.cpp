/*
 * Wires the window of French cars: its two brand buttons hand selectBrand a view of this window
 * and a catalog entry, and Button5 goes back to the main window.
 */
#include "unit4/unit4.h"

#include "catalog/catalog.h"
#include "windowframe/windowframe.h"

TFormFRA* FormFRA = nullptr;

TFormFRA::TFormFRA(QWidget* parent) : QWidget(parent)
{
    // Creates the buttons, so it has to run before bindClick is given them.
    setupUi(this);
    windowframe::prepare(this);
    windowframe::bindClick(Button1, this, &TFormFRA::Button1Click);
    windowframe::bindClick(Button3, this, &TFormFRA::Button3Click);
    windowframe::bindClick(Button5, this, &TFormFRA::Button5Click);
}

CategoryView TFormFRA::categoryView()
{
    return categoryViewOf(*this);
}

void TFormFRA::Button1Click()
{
    selectBrand(categoryView(), catalog::entry(catalog::Brand::FraDelahaye));
}

void TFormFRA::Button3Click()
{
    selectBrand(categoryView(), catalog::entry(catalog::Brand::FraMiscellaneous));
}

void TFormFRA::Button5Click()
{
    windowframe::returnToMainWindow(this);
}

/*
 * Wires the window of Soviet cars: three brand buttons pass a view of this window and a catalog
 * entry to selectBrand, and Button5 goes back to the main window.
 */
#include "unit6/unit6.h"

#include "catalog/catalog.h"
#include "windowframe/windowframe.h"

TFormUSSA* FormUSSA = nullptr;

TFormUSSA::TFormUSSA(QWidget* parent) : QWidget(parent)
{
    setupUi(this);
    windowframe::prepare(this);
    windowframe::bindClick(ZIL, this, &TFormUSSA::ZILClick);
    windowframe::bindClick(ZAS, this, &TFormUSSA::ZASClick);
    windowframe::bindClick(GAZ, this, &TFormUSSA::GAZClick);
    windowframe::bindClick(Button5, this, &TFormUSSA::Button5Click);
}

CategoryView TFormUSSA::categoryView()
{
    return categoryViewOf(*this);
}

void TFormUSSA::ZILClick()
{
    selectBrand(categoryView(), catalog::entry(catalog::Brand::UssaZil));
}

// The widget's name and the catalog key differ here: the ZAS button selects the UssaZis entry.
void TFormUSSA::ZASClick()
{
    selectBrand(categoryView(), catalog::entry(catalog::Brand::UssaZis));
}

void TFormUSSA::GAZClick()
{
    selectBrand(categoryView(), catalog::entry(catalog::Brand::UssaGaz));
}

void TFormUSSA::Button5Click()
{
    windowframe::returnToMainWindow(this);
}

/*
 * Runs a category window in which three brand buttons reuse the same four exhibit rows, each with
 * its own catalog entry, and Button5 leads back to the main window.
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
    // Rows two and three hold Image3 and Image2 in that order, each with the three labels that
    // belong to it.
    return {{{{Image1, {Label2, Label3, Label4}},
              {Image3, {Label5, Label6, Label7}},
              {Image2, {Label8, Label9, Label10}},
              {Image4, {Label11, Label12, Label13}}}},
            Image5,
            Label15};
}

void TFormUSSA::ZILClick()
{
    selectBrand(categoryView(), catalog::entry(catalog::Brand::UssaZil));
}

void TFormUSSA::ZASClick()
{
    // The button and its handler are named ZAS, the catalog entry UssaZis; a search for one name
    // does not find the other.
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

/*
 * Binds a window's buttons to handlers: four pass a catalog entry and a newly built view to
 * selectBrand, the fifth returns to the main window.
 */
#include "unit2/unit2.h"

#include "catalog/catalog.h"
#include "windowframe/windowframe.h"

// Still null while the constructor runs: WindowList assigns it afterwards, and resets it to null
// on release.
TFormGER* FormGER = nullptr;

TFormGER::TFormGER(QWidget* parent) : QWidget(parent)
{
    // Must come first: it creates the buttons bound below.
    setupUi(this);
    windowframe::prepare(this);
    windowframe::bindClick(Button1, this, &TFormGER::Button1Click);
    windowframe::bindClick(Button2, this, &TFormGER::Button2Click);
    windowframe::bindClick(Button3, this, &TFormGER::Button3Click);
    windowframe::bindClick(Button4, this, &TFormGER::Button4Click);
    windowframe::bindClick(Button5, this, &TFormGER::Button5Click);
}

CategoryView TFormGER::categoryView()
{
    return categoryViewOf(*this);
}

void TFormGER::Button1Click()
{
    selectBrand(categoryView(), catalog::entry(catalog::Brand::GerBmw));
}

void TFormGER::Button2Click()
{
    selectBrand(categoryView(), catalog::entry(catalog::Brand::GerHorch));
}

void TFormGER::Button3Click()
{
    selectBrand(categoryView(), catalog::entry(catalog::Brand::GerMercedesBenz));
}

void TFormGER::Button4Click()
{
    selectBrand(categoryView(), catalog::entry(catalog::Brand::GerMiscellaneous));
}

void TFormGER::Button5Click()
{
    // Relies on ExhibitionWindows having registered the main window.
    windowframe::returnToMainWindow(this);
}

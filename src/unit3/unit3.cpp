/*
 * Wires the window of Italian and British cars: each of the three brand buttons hands selectBrand
 * a newly made view of this window and one catalog entry, while Button5 leaves for the main
 * window.
 */
#include "unit3/unit3.h"

#include "catalog/catalog.h"
#include "windowframe/windowframe.h"

// Null until it is assigned; the constructor does not set it.
TFormITUK* FormITUK = nullptr;

TFormITUK::TFormITUK(QWidget* parent) : QWidget(parent)
{
    setupUi(this);
    // Designer files cannot carry a carriage return, and the title's two lines are CR LF apart.
    Label15->setText(QStringLiteral("             Автомобили \r\nИталии и Великобритании"));
    windowframe::prepare(this);
    windowframe::bindClick(Button1, this, &TFormITUK::Button1Click);
    windowframe::bindClick(Button2, this, &TFormITUK::Button2Click);
    windowframe::bindClick(Button3, this, &TFormITUK::Button3Click);
    windowframe::bindClick(Button5, this, &TFormITUK::Button5Click);
}

CategoryView TFormITUK::categoryView()
{
    // Names its middle-row order, an argument the French, American and Soviet windows leave out.
    return categoryViewOf(*this, MiddleRows::image2First);
}

void TFormITUK::Button1Click()
{
    selectBrand(categoryView(), catalog::entry(catalog::Brand::ItukFiat));
}

void TFormITUK::Button2Click()
{
    selectBrand(categoryView(), catalog::entry(catalog::Brand::ItukAlfaRomeo));
}

void TFormITUK::Button3Click()
{
    selectBrand(categoryView(), catalog::entry(catalog::Brand::ItukJaguar));
}

void TFormITUK::Button5Click()
{
    windowframe::returnToMainWindow(this);
}

/*
 * Runs a category window with two brand buttons, which pass the same four exhibit rows and
 * different catalog entries to selectBrand().
 */
#include "unit4/unit4.h"

#include "catalog/catalog.h"
#include "windowframe/windowframe.h"

TFormFRA* FormFRA = nullptr;

TFormFRA::TFormFRA(QWidget* parent) : QWidget(parent)
{
    setupUi(this);
    windowframe::prepare(this);
    windowframe::bindClick(Button1, this, &TFormFRA::Button1Click);
    windowframe::bindClick(Button3, this, &TFormFRA::Button3Click);
    windowframe::bindClick(Button5, this, &TFormFRA::Button5Click);
}

CategoryView TFormFRA::categoryView()
{
    // Image3 comes before Image2 to match the labels beside them; the order of this list decides
    // the pairing, not the widget numbers.
    return {{{{Image1, {Label2, Label3, Label4}},
              {Image3, {Label5, Label6, Label7}},
              {Image2, {Label8, Label9, Label10}},
              {Image4, {Label11, Label12, Label13}}}},
            Image5,
            Label15};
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
    // Shows the main window before it hides this one, the reverse of the order used on the way
    // here.
    windowframe::returnToMainWindow(this);
}

/*
 * Sets up a page without brand selection: its only handler goes back to the main window.
 */
#include "unit7/unit7.h"

#include "windowframe/windowframe.h"

TFormMOTO* FormMOTO = nullptr;

TFormMOTO::TFormMOTO(QWidget* parent) : QWidget(parent)
{
    setupUi(this);
    windowframe::prepare(this);
    windowframe::bindClick(Button5, this, &TFormMOTO::Button5Click);
}

void TFormMOTO::Button5Click()
{
    windowframe::returnToMainWindow(this);
}

/*
 * Builds the main window and turns its six buttons into navigation. Each click handler hides this
 * window, then shows another through that window's global pointer, which must be set by then.
 */
#include "unit1/unit1.h"

#include "unit2/unit2.h"
#include "unit3/unit3.h"
#include "unit4/unit4.h"
#include "unit5/unit5.h"
#include "unit6/unit6.h"
#include "unit7/unit7.h"
#include "windowframe/windowframe.h"

TFormMAIN* FormMAIN = nullptr;

TFormMAIN::TFormMAIN(QWidget* parent) : QWidget(parent)
{
    setupUi(this);
    // Needs the children that setupUi() creates: it raises the buttons and gives the text labels
    // the laid-out width as their right boundary.
    windowframe::prepare(this);
    windowframe::bindClick(AGER, this, &TFormMAIN::AGERClick);
    windowframe::bindClick(AIT, this, &TFormMAIN::AITClick);
    windowframe::bindClick(AFR, this, &TFormMAIN::AFRClick);
    windowframe::bindClick(AUSA, this, &TFormMAIN::AUSAClick);
    windowframe::bindClick(AUSSA, this, &TFormMAIN::AUSSAClick);
    windowframe::bindClick(MOTO, this, &TFormMAIN::MOTOClick);
}

void TFormMAIN::AGERClick()
{
    // Neither window is visible between these two calls; the run goes on because the application
    // has quitOnLastWindowClosed turned off.
    hide();
    windowframe::showAsLeft(FormGER);
}

void TFormMAIN::AITClick()
{
    hide();
    windowframe::showAsLeft(FormITUK);
}

void TFormMAIN::AFRClick()
{
    hide();
    windowframe::showAsLeft(FormFRA);
}

void TFormMAIN::AUSAClick()
{
    hide();
    windowframe::showAsLeft(FormUSA);
}

void TFormMAIN::AUSSAClick()
{
    hide();
    windowframe::showAsLeft(FormUSSA);
}

void TFormMAIN::MOTOClick()
{
    hide();
    windowframe::showAsLeft(FormMOTO);
}

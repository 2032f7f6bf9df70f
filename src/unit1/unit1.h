#pragma once

#include "ui_unit1.h"

#include <QWidget>

// The main window: the heading, the car and motorcycle pictures and the buttons that lead
// to the other windows.
class TFormMAIN : public QWidget, public Ui::TFormMAIN {
    Q_OBJECT
public:
    explicit TFormMAIN(QWidget* parent = nullptr);

    void AGERClick();
    void AITClick();
    void AFRClick();
    void AUSAClick();
    void AUSSAClick();
    void MOTOClick();
};

extern TFormMAIN* FormMAIN;

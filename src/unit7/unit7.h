#pragma once

#include "ui_unit7.h"

#include <QWidget>

// The motorcycles page: four photographs with their model, country and year.
class TFormMOTO : public QWidget, public Ui::TFormMOTO {
    Q_OBJECT
public:
    explicit TFormMOTO(QWidget* parent = nullptr);

    void Button5Click();
};

extern TFormMOTO* FormMOTO;

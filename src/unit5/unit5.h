#pragma once

#include "exhibits/brandselection.h"
#include "ui_unit5.h"

#include <QWidget>

// The category window of the cars of the USA.
class TFormUSA : public QWidget, public Ui::TFormUSA {
    Q_OBJECT
public:
    explicit TFormUSA(QWidget* parent = nullptr);

    void fordClick();
    void usa1Click();
    void usa2Click();
    void Button5Click();

    // The exhibit rows in screen order, with the intro picture and the category title.
    CategoryView categoryView();
};

extern TFormUSA* FormUSA;

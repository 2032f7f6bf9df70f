#pragma once

#include "exhibits/brandselection.h"
#include "ui_unit6.h"

#include <QWidget>

// The category window of the cars of the USSR.
class TFormUSSA : public QWidget, public Ui::TFormUSSA {
    Q_OBJECT
public:
    explicit TFormUSSA(QWidget* parent = nullptr);

    void ZILClick();
    void ZASClick();
    void GAZClick();
    void Button5Click();

    // The exhibit rows in screen order, with the intro picture and the category title.
    CategoryView categoryView();
};

extern TFormUSSA* FormUSSA;

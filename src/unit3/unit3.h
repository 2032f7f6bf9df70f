#pragma once

#include "exhibits/brandselection.h"
#include "ui_unit3.h"

#include <QWidget>

// The category window of the cars of Italy and Great Britain.
class TFormITUK : public QWidget, public Ui::TFormITUK {
    Q_OBJECT
public:
    explicit TFormITUK(QWidget* parent = nullptr);

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button5Click();

    // The exhibit rows in screen order, with the intro picture and the category title.
    CategoryView categoryView();
};

extern TFormITUK* FormITUK;

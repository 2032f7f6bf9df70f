#pragma once

#include "exhibits/brandselection.h"
#include "ui_unit2.h"

#include <QWidget>

// The category window of the cars of Germany.
class TFormGER : public QWidget, public Ui::TFormGER {
    Q_OBJECT
public:
    explicit TFormGER(QWidget* parent = nullptr);

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();

    // The exhibit rows in screen order, with the intro picture and the category title.
    CategoryView categoryView();
};

extern TFormGER* FormGER;

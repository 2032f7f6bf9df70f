#pragma once

#include "exhibits/brandselection.h"
#include "ui_unit4.h"

#include <QWidget>

// The category window of the cars of France.
class TFormFRA : public QWidget, public Ui::TFormFRA {
    Q_OBJECT
public:
    explicit TFormFRA(QWidget* parent = nullptr);

    void Button1Click();
    void Button3Click();
    void Button5Click();

    // The exhibit rows in screen order, with the intro picture and the category title.
    CategoryView categoryView();
};

extern TFormFRA* FormFRA;

#pragma once
// The search window: finds a person by matriculation number. Created hidden at start-up and
// kept until the end; it reaches the main window through `Verwaltung`.

#include "ui_Suche.h"

#include <QWidget>

class TSuche : public QWidget, public Ui::TSuche {
    Q_OBJECT

public:
    explicit TSuche(QWidget* eltern = nullptr);

    void BuSuchenClick();
    void BuAbbrechenClick();
};

// The one search window.
extern TSuche* Suche;

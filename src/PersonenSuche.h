#pragma once
// The search window: finds a person by matriculation number. Created hidden at start-up and
// kept until the end; it reaches the main window through `Verwaltung`. While it is shown the
// main window is disabled as a whole; however it is hidden, the main window takes the input
// again. Esc acts as "&Abbrechen" once the number field has nothing left to undo; Enter in the
// number field acts as "&Suchen".

#include "ui_Suche.h"

#include <QWidget>

class TSuche : public QWidget, public Ui::TSuche {
    Q_OBJECT

public:
    explicit TSuche(QWidget* eltern = nullptr);

    void BuSuchenClick();
    void BuAbbrechenClick();

protected:
    void keyPressEvent(QKeyEvent* ereignis) override;
    void hideEvent(QHideEvent* ereignis) override;
    void changeEvent(QEvent* ereignis) override;
};

// The one search window.
extern TSuche* Suche;

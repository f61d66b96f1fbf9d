#include "PersonenSuche.h"

#include "EingabeMaske.h"
#include "Fensterschrift.h"
#include "gui/Fehlerbericht.h"

TSuche* Suche = nullptr;

TSuche::TSuche(QWidget* eltern)
    : QWidget(eltern) {
    setupUi(this);
    FensterschriftSetzen(*this);
    // A sizeable tool window with a narrow caption and no system menu or boxes.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    move(485, 391);
    connect(BuSuchen, &QPushButton::clicked, this,
            [this] { plattform::Behandelt([this] { BuSuchenClick(); }); });
    connect(BuAbbrechen, &QPushButton::clicked, this,
            [this] { plattform::Behandelt([this] { BuAbbrechenClick(); }); });
}

void TSuche::BuSuchenClick() {
    // built with the search window
}

void TSuche::BuAbbrechenClick() {
    // built with the search window
}

void TVerwaltung::MeISuchenClick() {
    // built with the search window
}

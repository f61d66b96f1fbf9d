#include "RadioGruppe.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QRadioButton>

#include <algorithm>

namespace plattform {

TRadioGruppe::TRadioGruppe(QWidget* eltern)
    : QGroupBox(eltern)
    , raster_(new QGridLayout(this)) {
    raster_->setContentsMargins(8, 2, 8, 2);
    raster_->setSpacing(0);
    connect(&gruppe_, &QButtonGroup::idToggled, this, [this](int index, bool an) {
        if (an) {
            Uebernehmen(index);
        }
    });
}

void TRadioGruppe::Uebernehmen(int index) {
    if (index != gewaehlt_) {
        gewaehlt_ = index;
        TabhaltSetzen();
        emit geklickt();
    }
}

// Only one item is a tab stop: the chosen one. Qt's own rule (the item that last had the focus)
// would let Tab land on an item that is not chosen.
void TRadioGruppe::TabhaltSetzen() {
    const int halt = std::max(gewaehlt_, 0);
    for (std::size_t i = 0; i < knoepfe_.size(); ++i) {
        knoepfe_[i]->setFocusPolicy(static_cast<int>(i) == halt ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

bool TRadioGruppe::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (ereignis->type() == QEvent::FocusOut) {
        // Qt makes an item that takes the focus the tab stop, also one pressed and not chosen.
        TabhaltSetzen();
    }
    if (ereignis->type() != QEvent::KeyPress) {
        return QGroupBox::eventFilter(objekt, ereignis);
    }
    const auto* taste = static_cast<QKeyEvent*>(ereignis);
    int schritt = 0;
    switch (taste->key()) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        schritt = 1;
        break;
    case Qt::Key_Up:
    case Qt::Key_Left:
        schritt = -1;
        break;
    default:
        return QGroupBox::eventFilter(objekt, ereignis);
    }
    const auto knopf = std::find(knoepfe_.begin(), knoepfe_.end(), objekt);
    if (knopf == knoepfe_.end()) {
        return QGroupBox::eventFilter(objekt, ereignis);
    }
    const int anzahl = static_cast<int>(knoepfe_.size());
    const int ziel = (static_cast<int>(knopf - knoepfe_.begin()) + schritt + anzahl) % anzahl;
    setGewaehlt(ziel);
    // The click handler may have shown a message or changed the items.
    if (QRadioButton* neu = Knopf(ziel); neu != nullptr && neu->isEnabled()) {
        neu->setFocus(schritt > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    }
    return true;
}

void TRadioGruppe::setEintraege(const QStringList& eintraege) {
    for (QRadioButton* knopf : knoepfe_) {
        gruppe_.removeButton(knopf);
        delete knopf;
    }
    knoepfe_.clear();
    eintraege_ = eintraege;
    for (int i = 0; i < eintraege_.size(); ++i) {
        auto* knopf = new QRadioButton(eintraege_[i], this);
        knopf->installEventFilter(this);
        gruppe_.addButton(knopf, i);
        knoepfe_.push_back(knopf);
    }
    Anordnen();
    const int letzter = static_cast<int>(knoepfe_.size()) - 1;
    if (gewaehlt_ > letzter) {
        gewaehlt_ = -1; // its button is gone
        if (letzter >= 0) {
            knoepfe_[static_cast<std::size_t>(letzter)]->setChecked(true);
        } else {
            emit geklickt();
        }
    } else if (gewaehlt_ >= 0) {
        knoepfe_[static_cast<std::size_t>(gewaehlt_)]->setChecked(true);
    }
    TabhaltSetzen();
}

void TRadioGruppe::setSpalten(int spalten) {
    spalten_ = std::max(spalten, 1);
    Anordnen();
}

void TRadioGruppe::Anordnen() {
    for (QRadioButton* knopf : knoepfe_) {
        raster_->removeWidget(knopf);
    }
    for (int spalte = 0; spalte < raster_->columnCount(); ++spalte) {
        raster_->setColumnStretch(spalte, 0);
    }
    const int anzahl = static_cast<int>(knoepfe_.size());
    const int zeilen = std::max((anzahl + spalten_ - 1) / spalten_, 1);
    for (int i = 0; i < anzahl; ++i) {
        raster_->addWidget(knoepfe_[static_cast<std::size_t>(i)], i % zeilen, i / zeilen);
    }
    for (int spalte = 0; spalte < spalten_; ++spalte) {
        raster_->setColumnStretch(spalte, 1);
    }
}

void TRadioGruppe::setGewaehlt(int index) {
    if (knoepfe_.empty()) {
        // A form may choose before it gives the items; they take the choice when they come.
        Uebernehmen(std::max(index, -1));
        return;
    }
    index = std::clamp(index, -1, static_cast<int>(knoepfe_.size()) - 1);
    if (index == gewaehlt_) {
        return;
    }
    if (index >= 0) {
        knoepfe_[static_cast<std::size_t>(index)]->setChecked(true); // fires through idToggled
        return;
    }
    // An exclusive group never unchecks its last button by itself.
    gruppe_.setExclusive(false);
    knoepfe_[static_cast<std::size_t>(gewaehlt_)]->setChecked(false);
    gruppe_.setExclusive(true);
    Uebernehmen(-1);
}

QRadioButton* TRadioGruppe::Knopf(int index) const {
    return index >= 0 && index < static_cast<int>(knoepfe_.size())
               ? knoepfe_[static_cast<std::size_t>(index)]
               : nullptr;
}

} // namespace plattform

#include "RadioGruppe.h"

#include <QGridLayout>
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
        emit geklickt();
    }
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

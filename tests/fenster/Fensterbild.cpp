/*
 * Builds two kinds of picture for comparing state before and after a command. Datenbild joins the
 * raw bytes of every person node and exam node, their addresses, both cursors and both buffers
 * into one string. Fensterbild walks every widget below a window, names it by its path and turns
 * its visible state into text. ErsterUnterschied compares two such pictures position by position,
 * so both pictures must come from the same window with the same `ohne` list for their entries to
 * line up.
 */
#include "Fensterbild.h"

#include "Datentypen.h"
#include "Invarianten.h"
#include "gui/MaskenFeld.h"
#include "gui/RadioGruppe.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>

namespace {

// Copies the bytes of `wert` itself, not of what it points to. For a pointer this records the
// address, so a relinked or newly allocated node changes the picture even when its contents are
// equal.
template <class T> void Anhaengen(std::string& bild, const T& wert) {
    bild.append(reinterpret_cast<const char*>(&wert), sizeof wert);
}

// The names from the window down to `steuer`; a control without a name of its own is named by
// its class and its place among its parent's children.
QStringList Pfad(const QWidget& steuer, const QWidget& fenster) {
    QStringList teile;
    // Climbs parent by parent and stops before the window, so the window's own name never appears
    // in a path.
    for (const QWidget* k = &steuer; k != nullptr && k != &fenster; k = k->parentWidget()) {
        QString name = k->objectName();
        // A name starting with "qt_" is replaced the same way as an empty one. For example, an
        // unnamed QLineEdit that is child 2 of its parent becomes "QLineEdit#2".
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) {
            const QObject* eltern = k->parent();
            name = QString::fromLatin1(k->metaObject()->className()) + QLatin1Char('#') +
                   QString::number(eltern != nullptr ? eltern->children().indexOf(k) : 0);
        }
        // Prepending while climbing makes the path read from the window down to the control.
        teile.prepend(name);
    }
    return teile;
}

// True if any part of the path is listed, so listing a control also covers every control below it.
bool Genannt(const QStringList& pfad, const QStringList& namen) {
    for (const QString& teil : pfad) {
        if (namen.contains(teil)) {
            return true;
        }
    }
    return false;
}

QString Wert(const QWidget& k, const QWidget& fenster) {
    QStringList w;
    // The else-if means a TMaskenFeld contributes only its own Text(), not a second "Text=" from
    // QLineEdit. The later checks are separate ifs, so a widget can add entries from several of
    // them.
    if (const auto* maske = qobject_cast<const plattform::TMaskenFeld*>(&k)) {
        w << QStringLiteral("Text=") + maske->Text();
    } else if (const auto* zeile = qobject_cast<const QLineEdit*>(&k)) {
        w << QStringLiteral("Text=") + zeile->text();
    }
    if (const auto* zeile = qobject_cast<const QLineEdit*>(&k)) {
        w << QStringLiteral("nurLesen=%1").arg(zeile->isReadOnly());
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&k)) {
        w << QStringLiteral("Text=") + spin->text()
          << QStringLiteral("nurLesen=%1").arg(spin->isReadOnly());
    }
    if (const auto* knopf = qobject_cast<const QAbstractButton*>(&k)) {
        w << QStringLiteral("Aufschrift=") + knopf->text()
          << QStringLiteral("gewaehlt=%1").arg(knopf->isChecked());
    }
    if (const auto* schild = qobject_cast<const QLabel*>(&k)) {
        w << QStringLiteral("Text=") + schild->text();
    }
    if (const auto* gruppe = qobject_cast<const plattform::TRadioGruppe*>(&k)) {
        w << QStringLiteral("Wahl=%1").arg(gruppe->Gewaehlt());
    }
    if (const auto* menue = qobject_cast<const QMenu*>(&k)) {
        // Not the menu's own state: Qt sets it from the window's whenever that changes.
        for (const QAction* eintrag : menue->actions()) {
            w << eintrag->text() + QStringLiteral("=%1").arg(eintrag->isEnabled());
        }
    }
    w << QStringLiteral("frei=%1").arg(k.isEnabledTo(&fenster))
      << QStringLiteral("sichtbar=%1").arg(k.isVisibleTo(&fenster));
    return w.join(QLatin1String(", "));
}

} // namespace

// Each person is followed by its exams and then a '|'. An exam that moves to another person
// therefore changes the string even when the bytes would otherwise line up.
std::string Datenbild() {
    std::string bild;
    for (const TPersonKnoten* person : PersonenknotenVomAnfang()) {
        Anhaengen(bild, person);
        Anhaengen(bild, person->Daten);
        for (const TKlausurKnoten* klausur : KlausurknotenVon(person)) {
            Anhaengen(bild, klausur);
            Anhaengen(bild, klausur->Daten);
        }
        bild += '|';
    }
    // The cursors are recorded as addresses, so pointing at another node with equal contents still
    // counts as a change.
    Anhaengen(bild, AktuellePerson);
    Anhaengen(bild, AktuelleKlausur);
    Anhaengen(bild, PersonPuffer);
    Anhaengen(bild, KlausurPuffer);
    return bild;
}

std::vector<TSteuerbild> Fensterbild(const QWidget& fenster, const QStringList& ohne) {
    std::vector<TSteuerbild> bild;
    // findChildren searches recursively, so nested controls are included and not only direct
    // children.
    for (const QWidget* steuer : fenster.findChildren<QWidget*>()) {
        const QStringList pfad = Pfad(*steuer, fenster);
        if (!Genannt(pfad, ohne)) {
            bild.push_back({pfad.join(QLatin1Char('/')), Wert(*steuer, fenster)});
        }
    }
    return bild;
}

QString ErsterUnterschied(const std::vector<TSteuerbild>& vorher,
                          const std::vector<TSteuerbild>& nachher, const QStringList& ausser) {
    // A difference in count is reported first. After that the comparison is by position, so one
    // inserted control shows up as a name mismatch at the first shifted position.
    if (vorher.size() != nachher.size()) {
        return QStringLiteral("%1 statt %2 Steuerelemente").arg(nachher.size()).arg(vorher.size());
    }
    for (std::size_t i = 0; i < vorher.size(); ++i) {
        if (vorher[i].name != nachher[i].name) {
            return QStringLiteral("%1 statt %2").arg(nachher[i].name, vorher[i].name);
        }
        // Controls listed in `ausser` may change their value, but a name mismatch at their
        // position is still reported.
        if (vorher[i].wert != nachher[i].wert &&
            !Genannt(vorher[i].name.split(QLatin1Char('/')), ausser)) {
            return QStringLiteral("%1: vorher {%2}, nachher {%3}")
                .arg(vorher[i].name, vorher[i].wert, nachher[i].wert);
        }
    }
    return {};
}

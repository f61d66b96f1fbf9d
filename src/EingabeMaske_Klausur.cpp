// The exam side of the main window: stepping through the shown person's exams, entering,
// changing and deleting them.

#include "EingabeMaske.h"

#include "Datentypen.h"
#include "UKlausur.h"
#include "gui/Gebietsschema.h"
#include "gui/Windows1252.h"
#include "kern/Meldung.h"
#include "kern/Umwandlung.h"

#include <cstdint>

namespace {

constexpr char keinDatensatz[] = "Kein Datensatz zum Bearbeiten verfügbar!";
constexpr char eingabePruefen[] = "Bitte die Eingabe überprüfen.";

// What the date field reads as while it shows `datum`: the field shows only two digits of the
// year, and nothing at all for a value outside the calendar.
QString DatumImFeld(const plattform::TMaskenFeld& feld, double datum) {
    return feld.GesetztGelesen(
        QString::fromStdString(plattform::DatumZuText(datum, plattform::Datumsformat())));
}

} // namespace

bool TVerwaltung::Klausur_pruefen() {
    if (EdFachname->text().isEmpty()) {
        return false;
    }
    // The masked field's text always holds its separators: a blank or incomplete date passes
    // here and fails when it is converted.
    if (MaEDatum->Text().isEmpty()) {
        return false;
    }
    const std::int32_t punkte = plattform::TextZuGanzzahl(MaEPunkte->Text().toStdString());
    return static_cast<std::uint32_t>(punkte) < 101;
}

void TVerwaltung::Edit_in_Klausur(bool gespeichertesDatumBehalten) {
    // Everything is converted before anything is stored, so that a text that cannot be
    // converted leaves the buffer as it was.
    TKlausur klausur = KlausurPuffer;
    klausur.Fachname.setzen(plattform::NachWindows1252(EdFachname->text()));
    const QString datum = MaEDatum->Text();
    if (!gespeichertesDatumBehalten || datum != DatumImFeld(*MaEDatum, KlausurPuffer.Datum)) {
        klausur.Datum = plattform::TextZuDatum(datum.toStdString(), plattform::Datumsformat());
    }
    klausur.Punkte =
        static_cast<std::uint8_t>(plattform::TextZuGanzzahl(MaEPunkte->Text().toStdString()));
    KlausurPuffer = klausur;
}

void TVerwaltung::MeIKlausurErfassenClick() {
    if (EdName->text().isEmpty()) {
        plattform::MeldungZeigen("Wollen Sie nicht lieber eine Person erstellen?");
        return;
    }
    KlausurBox_sperren(false);
    KlausurBox_leeren();
    BuKlausurZurueck->setEnabled(false);
    BuKlausurVor->setEnabled(false);
    Menue_sperren(true);
    BuKlausurEinfuegen->setVisible(true);
    BuKlausurVerwerfen->setVisible(true);
    // The keyboard user starts where the input starts, not on the person side.
    EdFachname->setFocus(Qt::OtherFocusReason);
}

// A subject on screen is not enough: there must be an exam behind it.
void TVerwaltung::MeIKlausurBearbeitenClick() {
    if (EdFachname->text().isEmpty() || KeineKlausur()) {
        plattform::MeldungZeigen(keinDatensatz);
        return;
    }
    KlausurBox_sperren(false);
    BuKlausurZurueck->setEnabled(false);
    BuKlausurVor->setEnabled(false);
    Menue_sperren(true);
    BuKlausuraendern->setVisible(true);
    BuKlausurVerwerfen->setVisible(true);
    EdFachname->setFocus(Qt::OtherFocusReason);
}

void TVerwaltung::MeIKlausurLoeschenClick() {
    if (EdFachname->text().isEmpty() || KeineKlausur()) {
        plattform::MeldungZeigen("Fertig!");
        return;
    }
    KlausurLoeschen();
    KlausurLesen();
    Klausur_in_Edit();
    KlausurNavigation_aktualisieren();
}

void TVerwaltung::BuKlausurEinfuegenClick() {
    if (!Klausur_pruefen()) {
        plattform::MeldungZeigen(eingabePruefen);
        return;
    }
    Edit_in_Klausur();
    KlausurEinfuegen();
    BuKlausurEinfuegen->setVisible(false);
    BuKlausurVerwerfen->setVisible(false);
    Menue_sperren(false);
    KlausurBox_sperren(true);
    KlausurNavigation_aktualisieren();
}

void TVerwaltung::BuKlausuraendernClick() {
    // The person navigation may have moved to a person without exams: there is nothing to
    // change, and the input stays for the user to take elsewhere or discard.
    if (KeineKlausur()) {
        plattform::MeldungZeigen(keinDatensatz);
        return;
    }
    if (!Klausur_pruefen()) {
        plattform::MeldungZeigen(eingabePruefen);
        return;
    }
    Edit_in_Klausur(true);
    KlausurSchreiben();
    BuKlausuraendern->setVisible(false);
    BuKlausurVerwerfen->setVisible(false);
    Menue_sperren(false);
    KlausurBox_sperren(true);
    KlausurNavigation_aktualisieren();
}

void TVerwaltung::BuKlausurVerwerfenClick() {
    Klausur_in_Edit();
    BuKlausurEinfuegen->setVisible(false);
    BuKlausurVerwerfen->setVisible(false);
    BuKlausuraendern->setVisible(false);
    Menue_sperren(false);
    KlausurBox_sperren(true);
    KlausurNavigation_aktualisieren();
}

void TVerwaltung::BuKlausurZurueckClick() {
    VorherigeKlausur();
    Klausur_in_Edit();
    KlausurNavigation_aktualisieren();
}

void TVerwaltung::BuKlausurVorClick() {
    NaechsteKlausur();
    Klausur_in_Edit();
    KlausurNavigation_aktualisieren();
}

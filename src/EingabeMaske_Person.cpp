// The person side of the main window: browsing, entering, changing, deleting, sorting, and the
// commands "Laden" and "Speichern".

#include "EingabeMaske.h"

#include "Datentypen.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"
#include "gui/Dateidialog.h"
#include "gui/Windows1252.h"
#include "kern/Meldung.h"
#include "kern/Umwandlung.h"

#include <QFile>

#include <algorithm>

namespace {

QString Anzeige(std::string_view windows1252) {
    return plattform::AusWindows1252(windows1252);
}

template <std::uint8_t N> void Uebernehmen(TKurzString<N>& feld, const QString& text) {
    feld.setzen(plattform::NachWindows1252(text));
}

// A semester count as the record holds it: the spin field's value is not limited when it is
// read, so a value typed and committed without leaving the field is limited here.
std::uint8_t Semester(int wert) {
    return static_cast<std::uint8_t>(std::clamp(wert, 0, 20));
}

std::int32_t Nummer(const plattform::TMaskenFeld& feld) {
    return plattform::TextZuGanzzahl(feld.Text().toStdString());
}

QString NummerAlsText(std::int32_t nummer) {
    return QString::fromStdString(plattform::GanzzahlZuText(nummer));
}

// What the telephone field reads as while it shows `telefon`. A text from a file need not have
// its characters where the template has its literals, and then reads otherwise.
QString TelefonImFeld(const plattform::TMaskenFeld& feld, const TKurzString<30>& telefon) {
    return feld.AufgelegtGelesen(Anzeige(telefon.text()));
}

} // namespace

bool TVerwaltung::Person_in_Edit() {
    if (PersonPuffer.Name.leer()) {
        PersonBox_leeren();
        return false;
    }
    MaEMatrikelnummer->TextSetzen(NummerAlsText(PersonPuffer.Matrikelnummer));
    EdName->setText(Anzeige(PersonPuffer.Name.text()));
    EdVorname->setText(Anzeige(PersonPuffer.Vorname.text()));
    EdStrasseHausnr->setText(Anzeige(PersonPuffer.StrasseHausnr.text()));
    MaEPLZ->TextSetzen(Anzeige(PersonPuffer.PLZ.text()));
    EdWohnort->setText(Anzeige(PersonPuffer.Wohnort.text()));
    // Only the first 30 of the field's 35 characters are stored: laid back from the front, so
    // that showing and committing again stores the same text.
    MaETelefonnummer->TextAuflegen(Anzeige(PersonPuffer.Telefonnummer.text()));
    EdEMail->setText(Anzeige(PersonPuffer.EMail.text()));
    RaGFachrichtung->setGewaehlt(std::min<int>(PersonPuffer.Fachrichtung, LetzteFachrichtung));
    SpEVerwaltungssemester->WertSetzen(PersonPuffer.Verwaltungssemester);
    SpEFachsemester->WertSetzen(PersonPuffer.Fachsemester);
    return true;
}

void TVerwaltung::Edit_in_Person(bool gespeichertesTelefonBehalten) {
    // The number first: when it cannot be converted, nothing of the buffer has changed.
    PersonPuffer.Matrikelnummer = Nummer(*MaEMatrikelnummer);
    const bool telefonBehalten =
        gespeichertesTelefonBehalten &&
        MaETelefonnummer->Text() == TelefonImFeld(*MaETelefonnummer, PersonPuffer.Telefonnummer);
    Uebernehmen(PersonPuffer.Name, EdName->text());
    Uebernehmen(PersonPuffer.Vorname, EdVorname->text());
    Uebernehmen(PersonPuffer.StrasseHausnr, EdStrasseHausnr->text());
    Uebernehmen(PersonPuffer.PLZ, MaEPLZ->Text());
    Uebernehmen(PersonPuffer.Wohnort, EdWohnort->text());
    if (!telefonBehalten) {
        Uebernehmen(PersonPuffer.Telefonnummer, MaETelefonnummer->Text());
    }
    Uebernehmen(PersonPuffer.EMail, EdEMail->text());
    PersonPuffer.Fachrichtung = static_cast<std::uint8_t>(std::max(RaGFachrichtung->Gewaehlt(), 0));
    PersonPuffer.Verwaltungssemester = Semester(SpEVerwaltungssemester->Wert());
    PersonPuffer.Fachsemester = Semester(SpEFachsemester->Wert());
}

void TVerwaltung::PersonKnoepfe_pruefen() {
    const bool beide = !EdName->text().isEmpty() && !EdVorname->text().isEmpty();
    BuPersonAendern->setEnabled(beide);
    BuPersonEinfuegen->setEnabled(beide);
}

bool TVerwaltung::Name_pruefen() {
    if (EdName->text().isEmpty()) {
        plattform::MeldungZeigen("Sie haben keinen Namen für die Person eingeben!");
        return false;
    }
    return true;
}

bool TVerwaltung::Matrikelnummer_pruefen() {
    const std::int32_t nummer = Nummer(*MaEMatrikelnummer);
    if (PersonSuchen(nummer, true)) {
        plattform::MeldungZeigen("Diese Matrikelnummer wurde bereits vergeben!");
        return false;
    }
    return true;
}

void TVerwaltung::MeIErfassenClick() {
    PersonBox_sperren(false);
    PersonBox_leeren();
    Navigation_sperren(true);
    Menue_sperren(true);
    BuPersonEinfuegen->setVisible(true);
    BuVerwerfen->setVisible(true);
    KlausurBox_leeren();
    // The keyboard user starts where the input starts.
    MaEMatrikelnummer->setFocus(Qt::OtherFocusReason);
}

void TVerwaltung::MeIBearbeitenClick() {
    if (EdName->text().isEmpty()) {
        plattform::MeldungZeigen("Kein Datensatz zum Bearbeiten verfügbar!");
        return;
    }
    PersonKnoepfe_pruefen();
    PersonBox_sperren(false);
    Navigation_sperren(true);
    Menue_sperren(true);
    BuPersonAendern->setVisible(true);
    BuVerwerfen->setVisible(true);
    MaEMatrikelnummer->setFocus(Qt::OtherFocusReason);
}

void TVerwaltung::BuPersonEinfuegenClick() {
    const TPerson kopie = PersonPuffer;
    if (!Matrikelnummer_pruefen()) {
        PersonPuffer = kopie;
        return;
    }
    if (!Name_pruefen()) {
        return;
    }
    Edit_in_Person();
    PersonEinfuegen();
    BuPersonEinfuegen->setVisible(false);
    BuVerwerfen->setVisible(false);
    Menue_sperren(false);
    PersonBox_sperren(true);
    Sortieren(static_cast<std::uint8_t>(RaGSortierung->Gewaehlt()));
    ZurErstenKlausur();
    KlausurLesen();
    Klausur_in_Edit();
    Navigation_aktualisieren();
}

void TVerwaltung::BuPersonAendernClick() {
    const TPerson kopie = PersonPuffer;
    const std::int32_t nummer = Nummer(*MaEMatrikelnummer);
    if (nummer != PersonPuffer.Matrikelnummer && !Matrikelnummer_pruefen()) {
        PersonPuffer = kopie;
        MaEMatrikelnummer->TextSetzen(NummerAlsText(PersonPuffer.Matrikelnummer));
        return;
    }
    if (!Name_pruefen()) {
        PersonPuffer = kopie;
        EdName->setText(Anzeige(PersonPuffer.Name.text()));
        return;
    }
    Edit_in_Person(true);
    PersonSchreiben();
    BuPersonAendern->setVisible(false);
    BuVerwerfen->setVisible(false);
    Menue_sperren(false);
    PersonBox_sperren(true);
    Navigation_aktualisieren();
}

void TVerwaltung::BuVerwerfenClick() {
    Person_in_Edit();
    Klausur_in_Edit();
    BuPersonEinfuegen->setVisible(false);
    BuVerwerfen->setVisible(false);
    BuPersonAendern->setVisible(false);
    Menue_sperren(false);
    PersonBox_sperren(true);
    Navigation_aktualisieren();
}

void TVerwaltung::BuvorClick() {
    NaechstePerson();
    Person_in_Edit();
    Klausur_in_Edit();
    Navigation_aktualisieren();
}

void TVerwaltung::BuzurueckClick() {
    VorherigePerson();
    Person_in_Edit();
    Klausur_in_Edit();
    Navigation_aktualisieren();
}

// After the current person changed: show it with its first exam.
static void AktuellePersonZeigen(TVerwaltung& fenster) {
    PersonLesen();
    fenster.Person_in_Edit();
    ZurErstenKlausur();
    KlausurLesen();
    fenster.Klausur_in_Edit();
    fenster.Navigation_aktualisieren();
}

void TVerwaltung::MeIloeschenClick() {
    if (EdName->text().isEmpty()) {
        plattform::MeldungZeigen("Keine Person zum löschen!");
        return;
    }
    PersonLoeschen();
    AktuellePersonZeigen(*this);
}

void TVerwaltung::RaGSortierungClick() {
    Sortieren(static_cast<std::uint8_t>(RaGSortierung->Gewaehlt()));
    AktuellePersonZeigen(*this);
}

void TVerwaltung::MeILadenClick() {
    RaGSortierung->setGewaehlt(0);
    const std::optional<QString> name = plattform::DateiWaehlen(this, OpDQuelldatei);
    if (!name) {
        return;
    }
    OpDQuelldatei.bisher = *name;
    Quelldatei = QFile::encodeName(*name).toStdString();
    // A pair someone else has open is loaded only when the user says so.
    if (!LadenErlaubt()) {
        return;
    }
    // A failed load leaves the list, its cursors and both buffers as they were, so the window
    // keeps showing what it showed.
    if (Laden()) {
        SperreNachLaden();
        AktuellePersonZeigen(*this);
    }
}

void TVerwaltung::MeISpeichernClick() {
    const std::optional<QString> name = plattform::DateiWaehlen(this, SaDZieldatei);
    if (!name) {
        return;
    }
    SaDZieldatei.bisher = *name;
    Zieldatei = QFile::encodeName(*name).toStdString();
    // Changes that another program made since, and a pair someone else has open, are
    // overwritten only when the user says so.
    if (SpeichernErlaubt() && Speichern()) {
        SperreNachSpeichern();
    }
}

/*
 * Helpers of the person-side fixture that check and drive the window. `modusPruefen` asserts, for
 * one mode, which person controls are editable, that the exam fields stay read-only, and which
 * navigation and commit buttons are enabled or visible. It derives the navigation expectations
 * from the current person's and exam's neighbours and delegates the menu and sort locks to
 * `sperrenPruefen`. `erfassen` runs a whole entry through the menu and the insert button, and
 * `personfelder` reads every person control back as text for one comparison.
 */
#include "Personseite.h"

#include "UKlausur.h"
#include "Zeigeroperationen.h"

void Personseitentest::modusPruefen(TModus modus) {
    // Only browsing makes the person fields read-only; Erfassen and Bearbeiten both make them
    // editable.
    const bool blaettern = modus == TModus::Blaettern;
    for (const char* feld : {"MaEMatrikelnummer", "EdName", "EdVorname", "EdStrasseHausnr",
                             "MaEPLZ", "EdWohnort", "MaETelefonnummer", "EdEMail"}) {
        EXPECT_EQ(element<QLineEdit>(feld).isReadOnly(), blaettern) << feld;
    }
    for (const char* feld : {"SpEVerwaltungssemester", "SpEFachsemester"}) {
        EXPECT_EQ(element<plattform::TSpinFeld>(feld).isReadOnly(), blaettern) << feld;
    }
    EXPECT_EQ(element<plattform::TRadioGruppe>("RaGFachrichtung").isEnabled(), !blaettern);
    for (const char* feld : {"EdFachname", "MaEDatum", "MaEPunkte"}) {
        EXPECT_TRUE(element<QLineEdit>(feld).isReadOnly()) << feld;
    }
    // The neighbours come from the list itself, so each navigation button must be enabled exactly
    // when browsing and a neighbour exists on its side.
    const TNachbarn personen = PersonNachbarn();
    const TNachbarn klausuren = KlausurNachbarn();
    EXPECT_EQ(knopf("Buzurueck").isEnabled(), blaettern && personen.Vorgaenger);
    EXPECT_EQ(knopf("Buvor").isEnabled(), blaettern && personen.Nachfolger);
    EXPECT_EQ(knopf("BuKlausurZurueck").isEnabled(), blaettern && klausuren.Vorgaenger);
    EXPECT_EQ(knopf("BuKlausurVor").isEnabled(), blaettern && klausuren.Nachfolger);
    EXPECT_EQ(knopf("BuPersonEinfuegen").isVisible(), modus == TModus::Erfassen);
    EXPECT_EQ(knopf("BuPersonAendern").isVisible(), modus == TModus::Bearbeiten);
    EXPECT_EQ(knopf("BuVerwerfen").isVisible(), !blaettern);
    // Both edit modes lock the menus, load, save and the sort choice.
    sperrenPruefen(!blaettern);
    // the exam side stays browsing
    EXPECT_FALSE(knopf("BuKlausurEinfuegen").isVisible());
    EXPECT_FALSE(knopf("BuKlausuraendern").isVisible());
    EXPECT_FALSE(knopf("BuKlausurVerwerfen").isVisible());
}

void Personseitentest::sperrenPruefen(bool gesperrt) {
    EXPECT_EQ(element<QMenu>("MeIPerson").menuAction()->isEnabled(), !gesperrt);
    EXPECT_EQ(element<QMenu>("MeIKlausur").menuAction()->isEnabled(), !gesperrt);
    EXPECT_EQ(eintrag("MeILaden").isEnabled(), !gesperrt);
    EXPECT_EQ(eintrag("MeISpeichern").isEnabled(), !gesperrt);
    EXPECT_EQ(element<plattform::TRadioGruppe>("RaGSortierung").isEnabled(), !gesperrt);
    // never locked
    EXPECT_TRUE(element<QMenu>("MeIDatei").menuAction()->isEnabled());
    EXPECT_TRUE(eintrag("MeIProgrammende").isEnabled());
    EXPECT_TRUE(knopf("BiBSchliessen").isEnabled());
}

void Personseitentest::erfassen(const QString& nummer, const QString& nachname,
                                const QString& vor) {
    // A failed fatal assertion here leaves only this helper, so the calling test goes on with its
    // own checks.
    ASSERT_TRUE(personMenue("MeIErfassen"));
    eintippen(matrikel(), nummer);
    eintippen(name(), nachname);
    eintippen(vorname(), vor);
    ASSERT_TRUE(klicken(knopf("BuPersonEinfuegen")));
}

QStringList Personseitentest::personfelder() {
    // Radio and spin values are turned into numbers as text, in the same order as the expected
    // list the tests compare against.
    return {matrikel().Text(),
            name().text(),
            vorname().text(),
            element<QLineEdit>("EdStrasseHausnr").text(),
            element<plattform::TMaskenFeld>("MaEPLZ").Text(),
            element<QLineEdit>("EdWohnort").text(),
            element<plattform::TMaskenFeld>("MaETelefonnummer").Text(),
            element<QLineEdit>("EdEMail").text(),
            QString::number(element<plattform::TRadioGruppe>("RaGFachrichtung").Gewaehlt()),
            QString::number(element<plattform::TSpinFeld>("SpEVerwaltungssemester").Wert()),
            QString::number(element<plattform::TSpinFeld>("SpEFachsemester").Wert())};
}

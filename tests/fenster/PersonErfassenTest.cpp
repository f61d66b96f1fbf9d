// Entering, changing and discarding a person: the three modes, every transition with its guard
// failing and passing, the exact messages, and what reaches the record.

#include "Personseite.h"

#include "Invarianten.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"

#include <QTest>

#include <cstring>

namespace {

// Compares every byte of the record, including bytes the fields do not use. It therefore only
// holds for copies of the same record, not for records rebuilt field by field.
bool Gleich(const TPerson& a, const TPerson& b) {
    return std::memcmp(&a, &b, sizeof(TPerson)) == 0;
}

} // namespace

TEST_F(Personseitentest, ErfassenLeertDieFelderUndSperrtDieNavigation) {
    // Two persons with two exams each, the first person and its first exam shown, before the mode
    // change.
    ListeAufbauen({1000, 2000}, 2);
    ASSERT_TRUE(PersonSuchen(1000, false));
    ZurErstenKlausur();
    KlausurLesen();
    fenster().Person_in_Edit();
    fenster().Klausur_in_Edit();
    fenster().Navigation_aktualisieren();
    modusPruefen(TModus::Blaettern);
    // Snapshots of the working state, to show that "Erfassen" clears only the fields, not the
    // buffers or the current pointers.
    const TPerson puffer = PersonPuffer;
    TPersonKnoten* const person = AktuellePerson;
    TKlausurKnoten* const klausur = AktuelleKlausur;

    ASSERT_TRUE(personMenue("MeIErfassen"));
    modusPruefen(TModus::Erfassen);
    // Blank masks read as their literals with blanks in the empty positions: 4 for the number, "
    // -       " for the postcode, and "+   (     )" plus 24 blanks for the phone. Fachrichtung
    // starts at 8 and both semesters at 0.
    EXPECT_EQ(personfelder(),
              QStringList({"    ", "", "", "", "   -       ", "",
                           QString("+   (     )") + QString(24, u' '), "", "8", "0", "0"}));
    EXPECT_TRUE(element<QLineEdit>("EdFachname").text().isEmpty());
    // nothing of the working state is touched
    EXPECT_TRUE(Gleich(PersonPuffer, puffer));
    EXPECT_EQ(AktuellePerson, person);
    EXPECT_EQ(AktuelleKlausur, klausur);
    // The exam buffer still holds the first exam of person 1000, even though its field is empty.
    EXPECT_EQ(KlausurPuffer.Fachname.str(), "1000-1");
    EXPECT_TRUE(rekorder.meldungen().empty());
}

TEST_F(Personseitentest, EinfuegenSpeichertDiePersonUndKehrtZumBlaetternZurueck) {
    ListeAufbauen({2000}, 1);
    // 1000 is inserted into a list holding only 2000, so it must land before 2000.
    erfassen("1000", "Zweite", "Anna");
    modusPruefen(TModus::Blaettern);
    EXPECT_TRUE(rekorder.meldungen().empty());
    ASSERT_EQ(MatrikelnummernVomAnfang(), (std::vector<std::int32_t>{1000, 2000}));
    EXPECT_EQ(AktuellePerson->Daten.Matrikelnummer, 1000);
    EXPECT_EQ(AktuellePerson->Daten.Name.str(), "Zweite");
    EXPECT_EQ(AktuellePerson->Daten.Vorname.str(), "Anna");
    EXPECT_EQ(AktuellePerson->Daten.Fachrichtung, 8);
    EXPECT_EQ(AktuellePerson->Klausuren, nullptr);
    // the new person has no exams: the exam fields are cleared and the buffer marked empty
    EXPECT_EQ(AktuelleKlausur, nullptr);
    EXPECT_TRUE(KlausurPuffer.Fachname.leer());
    EXPECT_TRUE(element<QLineEdit>("EdFachname").text().isEmpty());
    // The new person is at the head with 2000 after it, so only the forward button is enabled.
    EXPECT_FALSE(knopf("Buzurueck").isEnabled());
    EXPECT_TRUE(knopf("Buvor").isEnabled());
    // The number-order check is switched on here because the insertion must keep ascending
    // numbers.
    EXPECT_TRUE(InvariantenHalten({.Nummernfolge = true}));
}

// 0012 is stored as 12; the field keeps the typed text until the person is shown again, and
// then shows the digits followed by blanks, which "Person &ändern" cannot convert.
TEST_F(Personseitentest, FuehrendeNullenFallenWegUndDieAnzeigeIstLinksbuendig) {
    erfassen("0012", "Zwoelf");
    // The stored number is 12 while the field still shows the typed "0012".
    EXPECT_EQ(AktuellePerson->Daten.Matrikelnummer, 12);
    EXPECT_EQ(matrikel().Text(), "0012");

    ASSERT_TRUE(personMenue("MeIErfassen"));
    // Discarding redisplays the stored record, so the field now shows "12" padded to four
    // positions.
    ASSERT_TRUE(klicken(knopf("BuVerwerfen")));
    EXPECT_EQ(matrikel().Text(), "12  ");

    ASSERT_TRUE(personMenue("MeIBearbeiten"));
    // A copy of the record, so that the failed conversion can be shown to change none of its
    // bytes.
    const TPerson vorher = AktuellePerson->Daten;
    ASSERT_TRUE(klicken(knopf("BuPersonAendern")));
    // Exactly one entry, of error kind, carrying the unconvertible text with its trailing blanks.
    ASSERT_EQ(rekorder.eintraege().size(), 1u);
    EXPECT_EQ(rekorder.eintraege()[0].art, plattform::TMeldungsart::Fehler);
    EXPECT_EQ(rekorder.eintraege()[0].text, "'12  ' ist kein gültiger Integerwert.");
    modusPruefen(TModus::Bearbeiten);
    EXPECT_TRUE(Gleich(AktuellePerson->Daten, vorher));

    // Retyping the leading zeros makes the text convertible again. The entry count stays at 1, so
    // this commit reports nothing.
    eintippen(matrikel(), "0012");
    ASSERT_TRUE(klicken(knopf("BuPersonAendern")));
    EXPECT_EQ(rekorder.eintraege().size(), 1u);
    modusPruefen(TModus::Blaettern);
}

// Inserting a number already in the list is rejected and leaves the typed input and the mode as
// they were.
TEST_F(Personseitentest, DoppelteNummerBeimEinfuegenLaesstModusUndEingabe) {
    ListeAufbauen({1000, 2000});
    ASSERT_TRUE(PersonSuchen(1000, false));
    fenster().Person_in_Edit();
    const TPerson gezeigt = PersonPuffer;

    ASSERT_TRUE(personMenue("MeIErfassen"));
    eintippen(matrikel(), "2000");
    eintippen(name(), "Doppelt");
    ASSERT_TRUE(klicken(knopf("BuPersonEinfuegen")));
    EXPECT_EQ(rekorder.meldungen(),
              std::vector<std::string>{"Diese Matrikelnummer wurde bereits vergeben!"});
    modusPruefen(TModus::Erfassen);
    EXPECT_EQ(matrikel().Text(), "2000");
    EXPECT_EQ(name().text(), "Doppelt");
    EXPECT_TRUE(Gleich(PersonPuffer, gezeigt));
    EXPECT_EQ(AktuellePerson->Daten.Matrikelnummer, 1000);
    // Only the two nodes built by ListeAufbauen exist, so the rejected insert allocated nothing.
    EXPECT_EQ(AnzahlNew, 2);

    // "&Verwerfen" shows the person shown before "Erfassen", not the one with that number
    ASSERT_TRUE(klicken(knopf("BuVerwerfen")));
    modusPruefen(TModus::Blaettern);
    EXPECT_EQ(matrikel().Text(), "1000");
    EXPECT_EQ(name().text(), "Person1000");
}

// Checks the order of the two insert guards, and that a name of blanks is accepted as a name.
TEST_F(Personseitentest, LeererNameBeimEinfuegenUndNummerVorName) {
    ListeAufbauen({1000});
    aktuellesZeigen();
    ASSERT_TRUE(personMenue("MeIErfassen"));
    eintippen(matrikel(), "1000");
    // The name field is still empty here, yet only the duplicate number is reported.
    ASSERT_TRUE(klicken(knopf("BuPersonEinfuegen")));
    // the number is checked first: a duplicate with an empty name reports only the number
    EXPECT_EQ(rekorder.meldungen(),
              std::vector<std::string>{"Diese Matrikelnummer wurde bereits vergeben!"});
    rekorder.leeren();

    eintippen(matrikel(), "3000");
    ASSERT_TRUE(klicken(knopf("BuPersonEinfuegen")));
    EXPECT_EQ(rekorder.meldungen(),
              std::vector<std::string>{"Sie haben keinen Namen für die Person eingeben!"});
    modusPruefen(TModus::Erfassen);
    // Still only the one node from ListeAufbauen, so neither rejected insert allocated a node.
    EXPECT_EQ(AnzahlNew, 1);

    // a name of blanks passes
    eintippen(name(), "  ");
    ASSERT_TRUE(klicken(knopf("BuPersonEinfuegen")));
    modusPruefen(TModus::Blaettern);
    EXPECT_EQ(AktuellePerson->Daten.Name.str(), "  ");
}

// With the number left blank, the conversion of the four-blank mask text fails. The command ends
// in Erfassen with nothing allocated and the buffer unchanged.
TEST_F(Personseitentest, UnlesbareNummerEndetDenBefehlOhneEtwasZuAendern) {
    ListeAufbauen({1000});
    aktuellesZeigen();
    const TPerson gezeigt = PersonPuffer;
    ASSERT_TRUE(personMenue("MeIErfassen"));
    eintippen(name(), "Ohne Nummer");
    ASSERT_TRUE(klicken(knopf("BuPersonEinfuegen")));
    ASSERT_EQ(rekorder.eintraege().size(), 1u);
    EXPECT_EQ(rekorder.eintraege()[0].art, plattform::TMeldungsart::Fehler);
    EXPECT_EQ(rekorder.eintraege()[0].text, "'    ' ist kein gültiger Integerwert.");
    modusPruefen(TModus::Erfassen);
    EXPECT_EQ(name().text(), "Ohne Nummer");
    EXPECT_TRUE(Gleich(PersonPuffer, gezeigt));
    EXPECT_EQ(AnzahlNew, 1);
}

// Discarding with an empty list has no person to redisplay, so every field returns to blank.
TEST_F(Personseitentest, VerwerfenBeimErfassenMitLeererListeLaesstAllesLeer) {
    ASSERT_TRUE(personMenue("MeIErfassen"));
    eintippen(matrikel(), "1234");
    eintippen(name(), "Weg");
    ASSERT_TRUE(klicken(knopf("BuVerwerfen")));
    modusPruefen(TModus::Blaettern);
    EXPECT_EQ(matrikel().Text(), "    ");
    EXPECT_TRUE(name().text().isEmpty());
    EXPECT_TRUE(ListeLeer());
}

// Editing with nothing loaded only reports and stays in browsing.
TEST_F(Personseitentest, BearbeitenOhnePersonZeigtNurDieMeldung) {
    ASSERT_TRUE(personMenue("MeIBearbeiten"));
    EXPECT_EQ(rekorder.meldungen(),
              std::vector<std::string>{"Kein Datensatz zum Bearbeiten verfügbar!"});
    modusPruefen(TModus::Blaettern);
}

// Editing keeps the shown person and its first exam in the fields and shows the change button.
TEST_F(Personseitentest, BearbeitenBehaeltPersonUndKlausur) {
    ListeAufbauen({1000}, 2);
    aktuellesZeigen();
    ASSERT_TRUE(personMenue("MeIBearbeiten"));
    modusPruefen(TModus::Bearbeiten);
    EXPECT_EQ(matrikel().Text(), "1000");
    EXPECT_EQ(name().text(), "Person1000");
    EXPECT_EQ(element<QLineEdit>("EdFachname").text(), "1000-1");
    EXPECT_TRUE(knopf("BuPersonAendern").isEnabled());
}

// Showing a person and committing without touching anything stores the same record, byte for
// byte where the record's bytes mean anything.
TEST_F(Personseitentest, AendernOhneEingabeSpeichertDenselbenDatensatz) {
    // The literals are split because a hex escape consumes every following hex digit.
    // "\xFCdenscheidt" or "\xDFe" would otherwise swallow the 'd' or 'e'.
    TPerson p = PersonMit(4711,
                          "M\xFC"
                          "ller-L\xFC"
                          "denscheidt",
                          "J\xFC"
                          "rgen");
    p.StrasseHausnr.setzen("Gro\xDF"
                           "e Stra\xDF"
                           "e 1");
    // Postcode and phone are given as the masked fields return them, so the round trip through the
    // fields can reproduce them exactly.
    p.PLZ.setzen("D  -70174 "); // as the field gives it
    p.Wohnort.setzen("Stuttgart");
    p.Telefonnummer.setzen("+49 (07111) 123456789012345678"); // the field's first 30
    p.EMail.setzen("j@example.org");
    p.Fachrichtung = 3;
    p.Verwaltungssemester = 7;
    p.Fachsemester = 20;
    PersonEinordnen(p);
    PersonLesen();
    fenster().Person_in_Edit();

    // Three rounds of edit, commit and redisplay show that repeated unchanged commits do not
    // drift. The fields are compared one by one because Gleich would also see unused bytes.
    for (int runde = 0; runde < 3; ++runde) {
        SCOPED_TRACE(runde);
        ASSERT_TRUE(personMenue("MeIBearbeiten"));
        ASSERT_TRUE(klicken(knopf("BuPersonAendern")));
        modusPruefen(TModus::Blaettern);
        const TPerson& gespeichert = AktuellePerson->Daten;
        EXPECT_EQ(gespeichert.Matrikelnummer, p.Matrikelnummer);
        EXPECT_EQ(gespeichert.Name.str(), p.Name.str());
        EXPECT_EQ(gespeichert.Vorname.str(), p.Vorname.str());
        EXPECT_EQ(gespeichert.StrasseHausnr.str(), p.StrasseHausnr.str());
        EXPECT_EQ(gespeichert.PLZ.str(), p.PLZ.str());
        EXPECT_EQ(gespeichert.Wohnort.str(), p.Wohnort.str());
        EXPECT_EQ(gespeichert.Telefonnummer.str(), p.Telefonnummer.str());
        EXPECT_EQ(gespeichert.EMail.str(), p.EMail.str());
        EXPECT_EQ(gespeichert.Fachrichtung, p.Fachrichtung);
        EXPECT_EQ(gespeichert.Verwaltungssemester, p.Verwaltungssemester);
        EXPECT_EQ(gespeichert.Fachsemester, p.Fachsemester);
        // and shown again it reads the same
        PersonLesen();
        fenster().Person_in_Edit();
    }
    EXPECT_TRUE(rekorder.meldungen().empty());
}

// A changed number that is already taken is rejected. The field falls back to the stored 1000
// while the typed name stays, and the mode remains Bearbeiten.
TEST_F(Personseitentest, AendernAufVergebeneNummerStelltDieAlteWiederHer) {
    ListeAufbauen({1000, 2000});
    ASSERT_TRUE(PersonSuchen(1000, false));
    fenster().Person_in_Edit();
    const TPerson gezeigt = PersonPuffer;
    ASSERT_TRUE(personMenue("MeIBearbeiten"));
    eintippen(matrikel(), "2000");
    eintippen(name(), "Neuer Name");
    ASSERT_TRUE(klicken(knopf("BuPersonAendern")));
    EXPECT_EQ(rekorder.meldungen(),
              std::vector<std::string>{"Diese Matrikelnummer wurde bereits vergeben!"});
    EXPECT_EQ(matrikel().Text(), "1000");
    EXPECT_EQ(name().text(), "Neuer Name");
    modusPruefen(TModus::Bearbeiten);
    EXPECT_TRUE(Gleich(PersonPuffer, gezeigt));
    EXPECT_EQ(AktuellePerson->Daten.Name.str(), "Person1000");
}

// An empty name on change is rejected. The field gets the stored name back while the typed first
// name stays, and the record keeps "Max".
TEST_F(Personseitentest, AendernMitLeeremNamenStelltDenAltenWiederHer) {
    ListeAufbauen({1000});
    aktuellesZeigen();
    ASSERT_TRUE(personMenue("MeIBearbeiten"));
    eintippen(vorname(), "Neu");
    eintippen(name(), "");
    ASSERT_TRUE(klicken(knopf("BuPersonAendern")));
    EXPECT_EQ(rekorder.meldungen(),
              std::vector<std::string>{"Sie haben keinen Namen für die Person eingeben!"});
    EXPECT_EQ(name().text(), "Person1000");
    EXPECT_EQ(vorname().text(), "Neu");
    modusPruefen(TModus::Bearbeiten);
    EXPECT_EQ(AktuellePerson->Daten.Vorname.str(), "Max");
}

// The person's own number is not searched for; a changed number keeps the person's place.
TEST_F(Personseitentest, AendernDerNummerLaesstDiePersonAnIhremPlatz) {
    ListeAufbauen({1000, 2000, 3000});
    ASSERT_TRUE(PersonSuchen(1000, false));
    fenster().Person_in_Edit();
    ASSERT_TRUE(personMenue("MeIBearbeiten"));
    // Recommitting the person's own number succeeds silently, because the person's own entry is
    // not counted as a duplicate.
    eintippen(matrikel(), "1000");
    ASSERT_TRUE(klicken(knopf("BuPersonAendern")));
    EXPECT_TRUE(rekorder.meldungen().empty());

    ASSERT_TRUE(personMenue("MeIBearbeiten"));
    eintippen(matrikel(), "5000");
    ASSERT_TRUE(klicken(knopf("BuPersonAendern")));
    EXPECT_TRUE(rekorder.meldungen().empty());
    // 5000 stays at the head even though it is out of order.
    EXPECT_EQ(MatrikelnummernVomAnfang(), (std::vector<std::int32_t>{5000, 2000, 3000}));
    EXPECT_FALSE(knopf("Buzurueck").isEnabled());
    EXPECT_TRUE(knopf("Buvor").isEnabled());

    // the next insertion puts the new one by the insertion rule; the sort orders them again
    erfassen("4000", "Vier");
    // After the insertion the whole list is in ascending order again, so the sort ran over it.
    EXPECT_EQ(MatrikelnummernVomAnfang(), (std::vector<std::int32_t>{2000, 3000, 4000, 5000}));
    EXPECT_EQ(AktuellePerson->Daten.Matrikelnummer, 4000);
    EXPECT_TRUE(InvariantenHalten({.Nummernfolge = true}));
}

// "Bearbeiten" on a person without first name disables "Person &ändern" for the whole mode
// and, with it, "Person &einfügen" for later entries, until a person with both names is edited.
TEST_F(Personseitentest, KnoepfeWerdenNurZuBeginnDesBearbeitensGeprueft) {
    // A person without first name comes first and is shown; the second person has both names.
    PersonEinordnen(PersonMit(1000, "Ohne", ""));
    PersonEinordnen(PersonMit(2000, "Mit", "Vorname"));
    ASSERT_TRUE(PersonSuchen(1000, false));
    fenster().Person_in_Edit();
    fenster().Navigation_aktualisieren();

    ASSERT_TRUE(personMenue("MeIBearbeiten"));
    EXPECT_FALSE(knopf("BuPersonAendern").isEnabled());
    eintippen(vorname(), "Jetzt");
    EXPECT_FALSE(klicken(knopf("BuPersonAendern")));
    ASSERT_TRUE(klicken(knopf("BuVerwerfen")));
    EXPECT_TRUE(vorname().text().isEmpty());

    ASSERT_TRUE(personMenue("MeIErfassen"));
    EXPECT_TRUE(knopf("BuPersonEinfuegen").isVisible());
    // In Erfassen the insert button is shown but stays disabled, carried over from the earlier
    // edit of the person without first name.
    EXPECT_FALSE(knopf("BuPersonEinfuegen").isEnabled());
    ASSERT_TRUE(klicken(knopf("BuVerwerfen")));

    // Editing the person with both names enables both commit buttons again.
    ASSERT_TRUE(klicken(knopf("Buvor")));
    ASSERT_TRUE(personMenue("MeIBearbeiten"));
    EXPECT_TRUE(knopf("BuPersonAendern").isEnabled());
    ASSERT_TRUE(klicken(knopf("BuVerwerfen")));
    ASSERT_TRUE(personMenue("MeIErfassen"));
    EXPECT_TRUE(knopf("BuPersonEinfuegen").isEnabled());
}

// Alt+E inserts, Alt+Ä changes and Alt+V discards, each pressed while the first-name field has the
// focus.
TEST_F(Personseitentest, TastenkuerzelDruckenDieKnoepfe) {
    ASSERT_TRUE(personMenue("MeIErfassen"));
    eintippen(matrikel(), "1234");
    eintippen(name(), "Kurz");
    eintippen(vorname(), "Erst");
    kuerzel(vorname(), Qt::Key_E);
    modusPruefen(TModus::Blaettern);
    ASSERT_EQ(MatrikelnummernVomAnfang(), (std::vector<std::int32_t>{1234}));

    ASSERT_TRUE(personMenue("MeIBearbeiten"));
    eintippen(vorname(), "Taste");
    // 0xC4 is Qt's key code for Ä.
    kuerzel(vorname(), static_cast<Qt::Key>(0xC4)); // Alt+Ä
    modusPruefen(TModus::Blaettern);
    EXPECT_EQ(AktuellePerson->Daten.Vorname.str(), "Taste");

    ASSERT_TRUE(personMenue("MeIBearbeiten"));
    eintippen(vorname(), "Verworfen");
    kuerzel(vorname(), Qt::Key_V);
    modusPruefen(TModus::Blaettern);
    // The discarded text is replaced by the stored first name "Taste".
    EXPECT_EQ(vorname().text(), "Taste");
    EXPECT_TRUE(rekorder.meldungen().empty());
}

// A postcode typed into all eleven positions keeps its first ten; semester counts typed beyond
// the limit and committed without leaving the field are stored within 0 to 20.
TEST_F(Personseitentest, FelderWerdenAufIhreKapazitaetGekuerzt) {
    // 40 N's are typed and only 30 reach the record.
    ASSERT_TRUE(personMenue("MeIErfassen"));
    eintippen(matrikel(), "4321");
    eintippen(name(), QString(40, u'N'));
    eintippen(element<QWidget>("MaEPLZ"), "abc1234567");
    // The postcode mask upper-cases the letters and skips its literal hyphen, filling all eleven
    // positions.
    EXPECT_EQ(element<plattform::TMaskenFeld>("MaEPLZ").Text(), "ABC-1234567");
    eintippen(element<QWidget>("MaETelefonnummer"), "49711" + QString(23, u'9'));
    optionKlicken(element<plattform::TRadioGruppe>("RaGFachrichtung"), 2);
    eintippen(element<QWidget>("SpEVerwaltungssemester"), "99");
    eintippen(element<QWidget>("SpEFachsemester"), "-5");
    // committed by its accelerator, so the spin field never loses the focus
    kuerzel(element<QWidget>("SpEFachsemester"), Qt::Key_E);
    modusPruefen(TModus::Blaettern);
    ASSERT_FALSE(ListeLeer());
    const TPerson& p = AktuellePerson->Daten;
    EXPECT_EQ(p.Name.str(), std::string(30, 'N'));
    EXPECT_EQ(p.PLZ.str(), "ABC-123456");
    // typing runs on through the literals: "+49 (71199) " and 21 nines; 30 of 35 are kept
    EXPECT_EQ(p.Telefonnummer.str(), "+49 (71199) " + std::string(18, '9'));
    EXPECT_EQ(p.Fachrichtung, 2);
    // 99 is clamped to 20 and -5 to 0, though the spin field never lost the focus.
    EXPECT_EQ(p.Verwaltungssemester, 20);
    EXPECT_EQ(p.Fachsemester, 0);
}

// Umlauts typed as Unicode are stored as single Windows-1252 bytes: ß as 0xDF, ö as 0xF6, Ä as
// 0xC4.
TEST_F(Personseitentest, UmlauteKommenAlsWindows1252InDenDatensatz) {
    erfassen("1111", QStringLiteral("Weiß"), QStringLiteral("Jörg Ä"));
    EXPECT_EQ(AktuellePerson->Daten.Name.str(), "Wei\xDF");
    EXPECT_EQ(AktuellePerson->Daten.Vorname.str(), "J\xF6rg \xC4");
}

// With the name sort chosen on an empty list, each insert re-sorts the list. The last inserted
// person, Meier, ends up current in the middle with both neighbours.
TEST_F(Personseitentest, NameAlsSortierungSortiertNachJedemEinfuegen) {
    optionKlicken(element<plattform::TRadioGruppe>("RaGSortierung"), 1);
    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{"War nicht viel zu tun!"});
    erfassen("1000", "Zander");
    erfassen("2000", "Adler");
    erfassen("3000", "Meier");
    std::vector<std::string> namen;
    for (const TPersonKnoten* k : PersonenknotenVomAnfang()) {
        namen.push_back(k->Daten.Name.str());
    }
    EXPECT_EQ(namen, (std::vector<std::string>{"Adler", "Meier", "Zander"}));
    EXPECT_EQ(AktuellePerson->Daten.Name.str(), "Meier");
    EXPECT_TRUE(knopf("Buzurueck").isEnabled());
    EXPECT_TRUE(knopf("Buvor").isEnabled());
}

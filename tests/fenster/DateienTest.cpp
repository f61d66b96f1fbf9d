// "Laden" and "Speichern" from the window, with the file dialogs answered by the test.

#include "Personseite.h"

#include "Invarianten.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Fixture for the file menu, built on the person page fixture: each test gets its own temporary
// folder, and `pfad` resolves a bare file name inside it, so tests never touch each other's files.
class Dateitest : public Personseitentest {
protected:
    QString pfad(const QString& name) const { return ordner.filePath(name); }

    // Writes the list in memory to `name` (and its exam file) and empties the list.
    void paarSchreiben(const QString& name) {
        // QFile::encodeName turns the path into the local 8-bit form the file layer expects, so
        // the same conversion the window applies to a dialog answer is used here.
        Zieldatei = QFile::encodeName(pfad(name)).toStdString();
        ASSERT_TRUE(Speichern());
        // Cleared before the list is emptied, so the current exam does not point into nodes that
        // ListeLeeren removes.
        AktuelleKlausur = nullptr;
        ListeLeeren();
        // Reset so that a later "Speichern" dialog offers no name left over from this helper.
        Zieldatei.clear();
    }
    bool laden(const QString& name) {
        // The queued answer is what the next file dialog returns. dateiMenue reports only that the
        // menu entry could be triggered, not that loading worked: the failed-load test expects
        // true alongside an error message.
        dialoge.antworten(pfad(name));
        return dateiMenue("MeILaden");
    }
    plattform::TRadioGruppe& sortierung() {
        return element<plattform::TRadioGruppe>("RaGSortierung");
    }

    // Removed with its contents when the fixture is destroyed.
    QTemporaryDir ordner;
};

TEST_F(Dateitest, DialogeHabenIhreEinstellungenUndBietenDenLetztenNamenAn) {
    dialoge.antworten(std::nullopt);
    ASSERT_TRUE(dateiMenue("MeILaden"));
    dialoge.antworten(std::nullopt);
    ASSERT_TRUE(dateiMenue("MeISpeichern"));
    ASSERT_EQ(dialoge.anfragen().size(), 2u);
    const plattform::TDateidialog& oeffnen = dialoge.anfragen()[0];
    const plattform::TDateidialog& sichern = dialoge.anfragen()[1];
    EXPECT_FALSE(oeffnen.speichern);
    EXPECT_TRUE(sichern.speichern);
    EXPECT_EQ(oeffnen.filter, "Typisierte Dateien <*.dat>|*.dat");
    EXPECT_EQ(sichern.filter, "Typisierte Dateien <*.dat>|*.dat");
    EXPECT_EQ(oeffnen.standarderweiterung, "*.tmp");
    EXPECT_EQ(sichern.standarderweiterung, "*.dat");
    // No file has been named yet, so the open dialog offers nothing.
    EXPECT_TRUE(oeffnen.bisher.isEmpty());
    // a cancel changes nothing
    EXPECT_TRUE(Quelldatei.empty());
    EXPECT_TRUE(Zieldatei.empty());
    EXPECT_TRUE(rekorder.meldungen().empty());

    // One person, so that the save is not refused as an empty list.
    ListeAufbauen({1});
    dialoge.antworten(pfad("a.dat"));
    ASSERT_TRUE(dateiMenue("MeISpeichern"));
    EXPECT_EQ(Zieldatei, QFile::encodeName(pfad("a.dat")).toStdString());
    ASSERT_TRUE(laden("a.dat"));
    dialoge.antworten(std::nullopt);
    ASSERT_TRUE(dateiMenue("MeISpeichern"));
    dialoge.antworten(std::nullopt);
    ASSERT_TRUE(dateiMenue("MeILaden"));
    // Requests 2 and 3 are the answered save and load; the cancelled requests 4 and 5 both offer
    // the last name used, whichever dialog set it.
    EXPECT_EQ(dialoge.anfragen()[4].bisher, pfad("a.dat"));
    EXPECT_EQ(dialoge.anfragen()[5].bisher, pfad("a.dat"));
}

TEST_F(Dateitest, SpeichernMitLeererListeMeldetUndSchreibtNichts) {
    dialoge.antworten(pfad("leer.dat"));
    ASSERT_TRUE(dateiMenue("MeISpeichern"));
    // The empty list is reported, and the file is not even created.
    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{"Liste ist leer!"});
    EXPECT_FALSE(QFile::exists(pfad("leer.dat")));
}

TEST_F(Dateitest, LadenZeigtDieErstePersonMitIhrerErstenKlausur) {
    ListeAufbauen({3000, 1000, 2000}, 2);
    paarSchreiben("kurs.dat");
    // The count is taken after the helper's save, so the growth of 3 here comes from the load
    // alone, one for each person read back.
    const std::int32_t neuVorher = AnzahlNew;

    ASSERT_TRUE(laden("kurs.dat"));
    EXPECT_TRUE(rekorder.meldungen().empty());
    EXPECT_EQ(Quelldatei, QFile::encodeName(pfad("kurs.dat")).toStdString());
    EXPECT_EQ(AnzahlNew, neuVorher + 3);
    EXPECT_EQ(MatrikelnummernVomAnfang(), (std::vector<std::int32_t>{1000, 2000, 3000}));
    EXPECT_EQ(matrikel().Text(), "1000");
    EXPECT_EQ(name().text(), "Person1000");
    EXPECT_EQ(element<QLineEdit>("EdFachname").text(), "1000-1");
    EXPECT_EQ(AktuelleKlausur, AktuellePerson->Klausuren);
    modusPruefen(TModus::Blaettern);
    EXPECT_TRUE(InvariantenHalten({.Nummernfolge = true}));
}

TEST_F(Dateitest, LadenEinerLeerenDateiLaesstDasFensterLeer) {
    DateiSchreiben(pfad("leer.dat"), {});
    DateiSchreiben(pfad("leer.kls"), {});
    ListeAufbauen({5}, 1);
    fenster().Person_in_Edit();
    fenster().Navigation_aktualisieren();
    ASSERT_TRUE(laden("leer.dat"));
    EXPECT_TRUE(rekorder.meldungen().empty());
    EXPECT_TRUE(ListeLeer());
    EXPECT_EQ(matrikel().Text(), "    ");
    EXPECT_TRUE(name().text().isEmpty());
    EXPECT_TRUE(element<QLineEdit>("EdFachname").text().isEmpty());
    modusPruefen(TModus::Blaettern);
    EXPECT_FALSE(knopf("Buvor").isEnabled());
}

// A failed load leaves the list and the window exactly as they were.
TEST_F(Dateitest, MisslungenesLadenLaesstDasFensterWieEsWar) {
    // A person record is 204 bytes (see the umlaut test), so 205 bytes is not a whole number of
    // records and is rejected as the wrong format.
    DateiSchreiben(pfad("kaputt.dat"), QByteArray(205, '\0'));
    DateiSchreiben(pfad("kaputt.kls"), {});
    // A well-sized person file with no ".kls" beside it cannot be opened; "fehlt.dat" does not
    // exist at all.
    DateiSchreiben(pfad("ohne.dat"), QByteArray(204, '\0'));
    struct TFall {
        const char* datei;
        const char* meldung;
    };
    const TFall faelle[] = {
        {"kaputt.dat", "Die Datei paßt nicht zum Dateiformat!"},
        {"ohne.dat", "Öffnen der Datei ist nicht möglich!"},
        {"fehlt.dat", "Öffnen der Datei ist nicht möglich!"},
    };
    ListeAufbauen({1000, 2000}, 3);
    ASSERT_TRUE(PersonSuchen(1000, false));
    ZurErstenKlausur();
    NaechsteKlausur();
    fenster().Person_in_Edit();
    fenster().Klausur_in_Edit();
    fenster().Navigation_aktualisieren();
    // Typed but not committed; the fields are captured after this, so the check is that a failed
    // load keeps even text the record does not hold.
    eintippen(matrikel(), "0012"); // what the field shows need not be the record
    const QStringList felder = personfelder();
    TPersonKnoten* const person = AktuellePerson;
    TKlausurKnoten* const klausur = AktuelleKlausur;

    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.datei);
        rekorder.leeren();
        ASSERT_TRUE(laden(fall.datei));
        EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{fall.meldung});
        EXPECT_EQ(personfelder(), felder);
        EXPECT_EQ(element<QLineEdit>("EdFachname").text(), "1000-2");
        EXPECT_EQ(AktuellePerson, person);
        EXPECT_EQ(AktuelleKlausur, klausur);
        EXPECT_EQ(MatrikelnummernVomAnfang(), (std::vector<std::int32_t>{1000, 2000}));
        modusPruefen(TModus::Blaettern);
    }
}

// "Laden" switches the sort choice back to numbers before the dialog opens, so the list in
// memory is re-sorted even when the dialog is cancelled.
TEST_F(Dateitest, LadenSortiertZuerstWiederNachNummern) {
    PersonEinordnen(PersonMit(1000, "Zander"));
    PersonEinordnen(PersonMit(2000, "Adler"));
    AktuelleKlausur = nullptr;
    // Choice 1 sorts by name, so "Adler" moves ahead of 1000.
    optionKlicken(sortierung(), 1);
    ASSERT_EQ(PersonenknotenVomAnfang().front()->Daten.Name.str(), "Adler");

    dialoge.antworten(std::nullopt);
    ASSERT_TRUE(dateiMenue("MeILaden"));
    // The cancelled dialog still left the sort choice at numbers and the list back in number
    // order.
    EXPECT_EQ(sortierung().Gewaehlt(), 0);
    EXPECT_EQ(MatrikelnummernVomAnfang(), (std::vector<std::int32_t>{1000, 2000}));
    EXPECT_EQ(name().text(), "Adler"); // the current person stays, shown again
    EXPECT_TRUE(rekorder.meldungen().empty());
}

TEST_F(Dateitest, LadenMitLeererListeUndNameMeldetZuerstDasSortieren) {
    ListeAufbauen({1000}, 1);
    paarSchreiben("eins.dat");
    // paarSchreiben emptied the list, so when "Laden" switches the sort back to numbers it reports
    // that there was nothing to sort, and only then loads.
    optionKlicken(sortierung(), 1);
    rekorder.leeren();
    ASSERT_TRUE(laden("eins.dat"));
    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{"War nicht viel zu tun!"});
    EXPECT_EQ(name().text(), "Person1000");
    EXPECT_EQ(sortierung().Gewaehlt(), 0);
}

// Values the window never produces are kept by the file and shown within the controls' limits;
// "Person &ändern" then stores what the controls show.
TEST_F(Dateitest, WerteJenseitsDerGrenzenAusDerDatei) {
    TPerson p = PersonMit(1000, "Grenz", "Fall");
    p.Fachrichtung = 12;
    p.Verwaltungssemester = 21;
    p.Fachsemester = 255;
    PersonEinordnen(p);
    AktuelleKlausur = nullptr;
    paarSchreiben("grenzen.dat");

    ASSERT_TRUE(laden("grenzen.dat"));
    EXPECT_EQ(AktuellePerson->Daten.Fachrichtung, 12);
    // Fachrichtung 12 has no choice of its own and shows as choice 8; both semesters are held at
    // the spin fields' top of 20.
    EXPECT_EQ(element<plattform::TRadioGruppe>("RaGFachrichtung").Gewaehlt(), 8);
    EXPECT_EQ(element<plattform::TSpinFeld>("SpEVerwaltungssemester").Wert(), 20);
    EXPECT_EQ(element<plattform::TSpinFeld>("SpEFachsemester").Wert(), 20);

    // An edit committed without touching a field writes back the shown values, so 12, 21 and 255
    // become 8, 20 and 20.
    ASSERT_TRUE(personMenue("MeIBearbeiten"));
    ASSERT_TRUE(klicken(knopf("BuPersonAendern")));
    EXPECT_EQ(AktuellePerson->Daten.Fachrichtung, 8);
    EXPECT_EQ(AktuellePerson->Daten.Verwaltungssemester, 20);
    EXPECT_EQ(AktuellePerson->Daten.Fachsemester, 20);
}

// Text typed with umlauts and ß comes back identical after saving and loading, and stands in
// the file as Windows-1252.
TEST_F(Dateitest, UmlauteUeberstehenSpeichernUndLaden) {
    erfassen("0815", QStringLiteral("Größe-Übermaß"), QStringLiteral("Ärmel Öse ü"));
    const QStringList getippt = personfelder();
    dialoge.antworten(pfad("umlaute.dat"));
    ASSERT_TRUE(dateiMenue("MeISpeichern"));
    EXPECT_TRUE(rekorder.meldungen().empty());

    const QByteArray bytes = DateiLesen(pfad("umlaute.dat"));
    // One person gives one 204-byte record. After its 4-byte number, byte 4 is the name's length,
    // 0x0D = 13 for "Größe-Übermaß", followed by its 13 characters in Windows-1252.
    ASSERT_EQ(bytes.size(), 204);
    EXPECT_EQ(bytes.mid(4, 14), QByteArray("\x0dGr\xf6\xdf"
                                           "e-\xdc"
                                           "berma\xdf",
                                           14));
    // A person with no exams still has its group's end record, which is 44 bytes.
    EXPECT_EQ(DateiLesen(pfad("umlaute.kls")).size(), 44);

    ListeLeeren();
    // The fields are blanked as well, so that everything compared afterwards must come from the
    // loaded file.
    fenster().PersonBox_leeren();
    ASSERT_TRUE(laden("umlaute.dat"));
    QStringList geladen = personfelder();
    // shown again from the record, the number loses its leading zero
    EXPECT_EQ(geladen.takeFirst(), "815 ");
    // The typed number ("0815") differs from the shown one, so only the remaining fields are
    // compared with what was typed.
    QStringList erwartet = getippt;
    erwartet.removeFirst();
    EXPECT_EQ(geladen, erwartet);
}

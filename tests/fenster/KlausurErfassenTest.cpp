// Entering an exam: the mode, the checks of subject and points with their exact messages, the
// place of the new exam in the chain, and discarding.

#include "Klausurseite.h"

#include "Invarianten.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"

#include <QTest>

#include <cstring>

namespace {

// Compares byte for byte, including padding and every byte of the subject's storage. It therefore
// holds for an untouched copy of the buffer, not necessarily for an equal value built anew.
bool Gleich(const TKlausur& a, const TKlausur& b) {
    return std::memcmp(&a, &b, sizeof(TKlausur)) == 0;
}

} // namespace

// The fixture starts with no person, so choosing the command only asks a question and the page
// stays browsing.
TEST_F(Klausurseitentest, ErfassenOhnePersonZeigtNurDieMeldung) {
    ASSERT_TRUE(klausurMenue("MeIKlausurErfassen"));
    EXPECT_EQ(rekorder.meldungen(),
              std::vector<std::string>{"Wollen Sie nicht lieber eine Person erstellen?"});
    klausurModusPruefen(TModus::Blaettern);
    EXPECT_TRUE(fach().text().isEmpty());
}

// Opening the mode clears the three fields but leaves the buffer, the current exam and the list
// alone; the input reaches them only on insertion.
TEST_F(Klausurseitentest, ErfassenLeertDieFelderUndLaesstPufferUndListe) {
    dreiPersonenZeigen();
    ASSERT_TRUE(klicken(knopf("BuKlausurVor")));
    ASSERT_EQ(fach().text(), "1000-2");
    const TKlausur puffer = KlausurPuffer;
    TKlausurKnoten* const klausur = AktuelleKlausur;
    const auto vorher = ketten();

    ASSERT_TRUE(klausurMenue("MeIKlausurErfassen"));
    klausurModusPruefen(TModus::Erfassen);
    EXPECT_TRUE(fach().text().isEmpty());
    EXPECT_EQ(datum().Text(), datumstext("  ", "  ", "  "));
    EXPECT_EQ(punkte().Text(), "   ");
    EXPECT_TRUE(Gleich(KlausurPuffer, puffer));
    EXPECT_EQ(AktuelleKlausur, klausur);
    EXPECT_EQ(ketten(), vorher);
    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
    // no exam or person command can be chosen during the mode
    EXPECT_FALSE(klausurMenue("MeIKlausurErfassen"));
    EXPECT_FALSE(klausurMenue("MeIKlausurLoeschen"));
    EXPECT_FALSE(personMenue("MeIErfassen"));
}

// With the second of three shown, the new exam lands between the second and third, giving 1000-1,
// 1000-2, new, 1000-3. The other persons' chains stay as they were.
TEST_F(Klausurseitentest, NeueKlausurKommtHinterDieGezeigte) {
    dreiPersonenZeigen();
    ASSERT_TRUE(klicken(knopf("BuKlausurVor"))); // the second of three
    const auto vorher = ketten();

    ASSERT_TRUE(klausurMenue("MeIKlausurErfassen"));
    eingeben("Neu", datumstext("01", "02", "03"), "042");
    ASSERT_TRUE(klicken(knopf("BuKlausurEinfuegen")));

    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
    klausurModusPruefen(TModus::Blaettern);
    const std::string neu = alsText(KlausurMit("Neu", tageImJahrhundert(1, 2, 3), 42));
    EXPECT_EQ(kette(1000),
              (std::vector<std::string>{vorher[0][0], vorher[0][1], neu, vorher[0][2]}));
    EXPECT_EQ(ketten()[1], vorher[1]);
    EXPECT_EQ(ketten()[2], vorher[2]);
    ASSERT_NE(AktuelleKlausur, nullptr);
    EXPECT_EQ(alsText(AktuelleKlausur->Daten), neu);
    // After insertion the buffer is a byte-exact copy of the new node's data.
    EXPECT_TRUE(Gleich(KlausurPuffer, AktuelleKlausur->Daten));
    // Both buttons are enabled because the new exam has a neighbour on each side.
    EXPECT_TRUE(knopf("BuKlausurZurueck").isEnabled());
    EXPECT_TRUE(knopf("BuKlausurVor").isEnabled());
    // the fields keep the text as typed
    EXPECT_EQ(fach().text(), "Neu");
    // The field keeps "042" although 42 is stored.
    EXPECT_EQ(punkte().Text(), "042");
    EXPECT_TRUE(InvariantenHalten());
}

// Subject first, then the points; the date is not looked at before the input passed.
TEST_F(Klausurseitentest, PruefungVonFachUndPunkten) {
    // Meldung is the general note "Bitte die Eingabe überprüfen.", Fehler is an error with an
    // exact text, and Gespeichert means the exam was inserted.
    enum class TAusgang { Meldung, Fehler, Gespeichert };
    struct TFall {
        const char* wie;
        const char* fachname;
        int rechts; // cursor steps to the right in the points field before typing
        const char* punkteTasten;
        TAusgang ausgang;
        const char* erwartet; // the error report, or the points stored
    };
    // The points field is three places wide. Typing "12" from the left leaves "12 ", which is not
    // an integer, but one step right first gives " 12", read as 12. Both 101 and 999 get the note,
    // while 100 is stored. An empty subject gets the note even with empty points, so the subject
    // is checked first. A subject made of spaces is accepted.
    const TFall faelle[] = {
        {"leeres Fach", "", 0, "50", TAusgang::Meldung, ""},
        {"leeres Fach vor leeren Punkten", "", 0, "", TAusgang::Meldung, ""},
        {"101", "Physik", 0, "101", TAusgang::Meldung, ""},
        {"999", "Physik", 0, "999", TAusgang::Meldung, ""},
        {"100", "Physik", 0, "100", TAusgang::Gespeichert, "100"},
        {"0 rechtsbündig", "Physik", 2, "0", TAusgang::Gespeichert, "0"},
        {"leere Punkte", "Physik", 0, "", TAusgang::Fehler, "'   ' ist kein gültiger Integerwert."},
        {"zwei Ziffern, dann leer", "Physik", 0, "12", TAusgang::Fehler,
         "'12 ' ist kein gültiger Integerwert."},
        {"eine Ziffer vorn", "Physik", 0, "7", TAusgang::Fehler,
         "'7  ' ist kein gültiger Integerwert."},
        {"dieselbe Zahl rechtsbündig", "Physik", 1, "12", TAusgang::Gespeichert, "12"},
        {"mit führender Null", "Physik", 0, "012", TAusgang::Gespeichert, "12"},
        {"Fach aus Leerzeichen", "  ", 0, "077", TAusgang::Gespeichert, "77"},
    };
    ListeAufbauen({1000}, 1);
    aktuellesZeigen();
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.wie);
        rekorder.leeren();
        const auto vorher = kette(1000);
        const TKlausur puffer = KlausurPuffer;
        ASSERT_TRUE(klausurMenue("MeIKlausurErfassen"));
        // The date is valid in every case, so only the subject and the points decide the outcome.
        // Points are typed separately so the cursor can be moved first.
        eingeben(fall.fachname, datumstext("01", "02", "03"), nullptr);
        // The key clicks go to the focused widget, so the points field needs focus before the
        // cursor is moved.
        punkte().setFocus(Qt::OtherFocusReason);
        for (int i = 0; i < fall.rechts; ++i) {
            QTest::keyClick(&punkte(), Qt::Key_Right);
        }
        Tippen(punkte(), QString::fromLatin1(fall.punkteTasten));
        // The text as typed is kept to prove that a refused insertion leaves it exactly as it was.
        const QString getippt = punkte().Text();
        ASSERT_TRUE(klicken(knopf("BuKlausurEinfuegen")));

        switch (fall.ausgang) {
        case TAusgang::Meldung:
            EXPECT_EQ(rekorder.meldungen(),
                      std::vector<std::string>{"Bitte die Eingabe überprüfen."});
            // The note is of kind Meldung, not an error.
            EXPECT_EQ(rekorder.eintraege()[0].art, plattform::TMeldungsart::Meldung);
            break;
        case TAusgang::Fehler:
            ASSERT_EQ(rekorder.eintraege().size(), 1u);
            EXPECT_EQ(letzterFehler(), fall.erwartet);
            break;
        case TAusgang::Gespeichert:
            EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
            klausurModusPruefen(TModus::Blaettern);
            ASSERT_EQ(kette(1000).size(), vorher.size() + 1);
            EXPECT_EQ(AktuelleKlausur->Daten.Fachname.str(), fall.fachname);
            EXPECT_EQ(std::to_string(AktuelleKlausur->Daten.Punkte), fall.erwartet);
            // A stored case skips the refused-case checks below.
            continue;
        }
        // refused: the mode, the input, the buffer and the list stay
        klausurModusPruefen(TModus::Erfassen);
        EXPECT_EQ(fach().text(), QString::fromUtf8(fall.fachname));
        EXPECT_EQ(punkte().Text(), getippt);
        EXPECT_TRUE(Gleich(KlausurPuffer, puffer));
        EXPECT_EQ(kette(1000), vorher);
        // Discarding after each refused case returns to browsing so the next case can open the
        // mode again.
        ASSERT_TRUE(klicken(knopf("BuKlausurVerwerfen")));
    }
    EXPECT_TRUE(InvariantenHalten());
}

// The stored subject holds 30 characters. The 40-character text is cut after "Ingenieu", and the
// expected text has one byte per umlaut.
TEST_F(Klausurseitentest, LangesFachWirdMitDreissigZeichenGespeichert) {
    ListeAufbauen({1000});
    aktuellesZeigen();
    const QString lang = QStringLiteral("Höhere Mathematik für Ingenieure, Teil 1");
    ASSERT_EQ(lang.size(), 40);

    ASSERT_TRUE(klausurMenue("MeIKlausurErfassen"));
    eintippen(fach(), lang);
    eingeben(nullptr, datumstext("01", "02", "03"), "100");
    ASSERT_TRUE(klicken(knopf("BuKlausurEinfuegen")));
    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
    ASSERT_NE(AktuelleKlausur, nullptr);
    EXPECT_EQ(AktuelleKlausur->Daten.Fachname.str(), "H\xF6here Mathematik f\xFCr Ingenieu");
    // all 40 stay on screen until the exam is shown again
    EXPECT_EQ(fach().text(), lang);
    // Opening the edit mode and discarding redisplays the stored exam, so only the first 30
    // characters remain.
    ASSERT_TRUE(klausurMenue("MeIKlausurBearbeiten"));
    ASSERT_TRUE(klicken(knopf("BuKlausurVerwerfen")));
    EXPECT_EQ(fach().text(), lang.left(30));
}

// Discarding restores the fields of the exam shown before the mode, not the discarded input.
TEST_F(Klausurseitentest, VerwerfenZeigtDieVorherGezeigteKlausur) {
    dreiPersonenZeigen();
    ASSERT_TRUE(klicken(knopf("BuKlausurVor")));
    const QStringList gezeigt = {fach().text(), datum().Text(), punkte().Text()};
    ASSERT_EQ(gezeigt, QStringList({"1000-2", datumstext("03", "01", "00"), "  2"}));
    const auto vorher = ketten();

    ASSERT_TRUE(klausurMenue("MeIKlausurErfassen"));
    eingeben("Verworfen", datumstext("01", "02", "03"), "042");
    ASSERT_TRUE(klicken(knopf("BuKlausurVerwerfen")));
    klausurModusPruefen(TModus::Blaettern);
    EXPECT_EQ(QStringList({fach().text(), datum().Text(), punkte().Text()}), gezeigt);
    EXPECT_TRUE(knopf("BuKlausurZurueck").isEnabled());
    EXPECT_TRUE(knopf("BuKlausurVor").isEnabled());
    EXPECT_EQ(ketten(), vorher);

    // a person without exams: the fields are empty again
    ASSERT_TRUE(PersonSuchen(1000, false));
    // Person 1500 without exams is inserted and shown, so discarding leaves empty fields.
    PersonEinordnen(PersonMit(1500, "Ohne"));
    ZurErstenKlausur();
    aktuellesZeigen();
    ASSERT_TRUE(klausurMenue("MeIKlausurErfassen"));
    eingeben("Verworfen", datumstext("01", "02", "03"), "042");
    ASSERT_TRUE(klicken(knopf("BuKlausurVerwerfen")));
    klausurModusPruefen(TModus::Blaettern);
    EXPECT_TRUE(fach().text().isEmpty());
    EXPECT_EQ(punkte().Text(), "   ");
    EXPECT_EQ(kette(1500), std::vector<std::string>{});
    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
}

// The person buttons stay usable while entering; the new exam goes to the person shown when
// it is committed, behind that person's first exam.
TEST_F(Klausurseitentest, PersonWechselnWaehrendDesErfassens) {
    // While entering, "Buvor" moves to person 2000. The new exam then goes to that person.
    dreiPersonenZeigen();
    const auto vorher = ketten();
    ASSERT_TRUE(klausurMenue("MeIKlausurErfassen"));
    ASSERT_TRUE(klicken(knopf("Buvor")));
    EXPECT_EQ(name().text(), "Person2000");
    // that person's first exam is shown, the mode stays, and the exam buttons follow its list
    EXPECT_EQ(fach().text(), "2000-1");
    // Passing true lets the exam buttons follow the neighbours although the mode is not browsing.
    klausurModusPruefen(TModus::Erfassen, true);
    EXPECT_TRUE(knopf("BuKlausurVor").isEnabled());

    eingeben("Neu", datumstext("01", "02", "03"), "042");
    ASSERT_TRUE(klicken(knopf("BuKlausurEinfuegen")));
    klausurModusPruefen(TModus::Blaettern);
    const std::string neu = alsText(KlausurMit("Neu", tageImJahrhundert(1, 2, 3), 42));
    // The exam is inserted behind 2000's first exam, the one shown after the change: 2000-1, new,
    // 2000-2, 2000-3.
    EXPECT_EQ(kette(2000),
              (std::vector<std::string>{vorher[1][0], neu, vorher[1][1], vorher[1][2]}));
    EXPECT_EQ(kette(1000), vorher[0]);
    EXPECT_EQ(kette(3000), vorher[2]);
    EXPECT_TRUE(InvariantenHalten());
    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
}

// In both person modes all three exam commands are refused. Discarding ends the person mode before
// the next loop, and the chain keeps its single exam.
TEST_F(Klausurseitentest, KlausurMenueIstInDenPersonenmodiGesperrt) {
    ListeAufbauen({1000}, 1);
    aktuellesZeigen();
    for (const char* modus : {"MeIErfassen", "MeIBearbeiten"}) {
        SCOPED_TRACE(modus);
        ASSERT_TRUE(personMenue(modus));
        for (const char* befehl :
             {"MeIKlausurErfassen", "MeIKlausurBearbeiten", "MeIKlausurLoeschen"}) {
            EXPECT_FALSE(klausurMenue(befehl)) << befehl;
        }
        ASSERT_TRUE(klicken(knopf("BuVerwerfen")));
    }
    EXPECT_EQ(kette(1000).size(), 1u);
    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
}

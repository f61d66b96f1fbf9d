// Finding a person by number in the search window: the found person is shown with its first
// exam, a number not in the list changes nothing, and a number that cannot be converted keeps
// the window open.

#include "Suchfenster.h"

#include "Datentypen_Dateibild.h"
#include "Invarianten.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

namespace {

constexpr char nichtGefunden[] = "Matrikelnummer wurde nicht gefunden!";

TPersonKnoten* PersonMitNummer(std::int32_t nummer) {
    for (TPersonKnoten* knoten : PersonenknotenVomAnfang()) {
        if (knoten->Daten.Matrikelnummer == nummer) {
            return knoten;
        }
    }
    return nullptr;
}

bool GleicherSatz(const TPerson& a, const TPerson& b) {
    return std::memcmp(&a, &b, sizeof(TPerson)) == 0;
}

} // namespace

class Suchentest : public Suchtest {
protected:
    // 1000 and 3000 with three exams each, 2000 without; 1000 is shown with its second exam.
    void listeZeigen() {
        ListeAufbauen({1000, 3000}, 3);
        ListeAufbauen({2000});
        ZumAnfang();
        ZurErstenKlausur();
        NaechsteKlausur();
        aktuellesZeigen();
        ASSERT_EQ(fach(), "1000-2");
    }
};

// The untouched field reads as four blanks, which the integer rule rejects: the error report
// names them, and the window stays open until the user cancels.
TEST_F(Suchentest, UnberuehrtesFeldMeldetDenUmwandlungsfehlerUndBleibtOffen) {
    listeZeigen();
    const TPersonKnoten* vorher = AktuellePerson;
    const TPerson puffer = PersonPuffer;
    for (const bool perKuerzel : {false, true}) {
        SCOPED_TRACE(perKuerzel ? "Alt+S" : "Mausklick");
        rekorder.leeren();
        ASSERT_TRUE(oeffnen());
        ASSERT_EQ(suchfeld().Text(), "    ");
        if (perKuerzel) {
            kuerzel(suchfeld(), Qt::Key_S);
        } else {
            ASSERT_TRUE(klicken(*suche().BuSuchen));
        }
        ASSERT_EQ(rekorder.eintraege().size(), 1u);
        EXPECT_EQ(rekorder.eintraege()[0].art, plattform::TMeldungsart::Fehler);
        EXPECT_EQ(rekorder.eintraege()[0].text, "'    ' ist kein gültiger Integerwert.");
        offenPruefen();
        EXPECT_EQ(AktuellePerson, vorher);
        EXPECT_TRUE(GleicherSatz(PersonPuffer, puffer));
        EXPECT_EQ(fach(), "1000-2");

        ASSERT_TRUE(klicken(*suche().BuAbbrechen));
        geschlossenPruefen();
        EXPECT_EQ(rekorder.eintraege().size(), 1u);
    }
    EXPECT_TRUE(InvariantenHalten());
}

// Whichever person is found, the window shows it with its first exam, or with empty exam
// fields when it has none, and sets all four navigation buttons again.
TEST_F(Suchentest, GefundenePersonWirdMitIhrerErstenKlausurGezeigt) {
    struct TFall {
        const char* was;
        const char* nummer;
        const char* name;
        const char* fach;   // "" for none
        const char* punkte; // as the field reads
    };
    const TFall faelle[] = {
        {"eine andere Person", "3000", "Person3000", "3000-1", "  1"},
        {"die gezeigte Person", "1000", "Person1000", "1000-1", "  1"},
        {"eine Person ohne Klausuren", "2000", "Person2000", "", "   "},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        listeZeigen();
        ASSERT_TRUE(knopf("BuKlausurZurueck").isEnabled());
        ASSERT_TRUE(knopf("BuKlausurVor").isEnabled());

        suchen(fall.nummer);
        EXPECT_TRUE(rekorder.meldungen().empty());
        geschlossenPruefen();
        ASSERT_NE(AktuellePerson, nullptr);
        EXPECT_EQ(AktuellePerson->Daten.Matrikelnummer, std::stoi(fall.nummer));
        EXPECT_EQ(AktuelleKlausur, AktuellePerson->Klausuren);
        EXPECT_TRUE(GleicherSatz(PersonPuffer, AktuellePerson->Daten));
        EXPECT_EQ(KlausurPuffer.Fachname.str(), fall.fach);
        EXPECT_EQ(matrikel().Text(), fall.nummer);
        EXPECT_EQ(name().text(), fall.name);
        EXPECT_EQ(fach(), fall.fach);
        EXPECT_EQ(punkte(), fall.punkte);
        // the first exam of three, or none
        EXPECT_FALSE(knopf("BuKlausurZurueck").isEnabled());
        EXPECT_EQ(knopf("BuKlausurVor").isEnabled(), *fall.fach != '\0');
        EXPECT_TRUE(InvariantenHalten());

        AktuelleKlausur = nullptr;
        ListeLeeren();
        rekorder.leeren();
    }
}

TEST_F(Suchentest, UnbekannteNummerMeldetUndLaesstAllesWieEsWar) {
    listeZeigen();
    const TPersonKnoten* person = AktuellePerson;
    const TKlausurKnoten* klausur = AktuelleKlausur;
    const TPerson puffer = PersonPuffer;
    // The message comes while the search window is still up in front of the disabled main
    // window.
    bool offenBeiDerMeldung = false;
    const plattform::TMeldungsanzeige rekorderAnzeige =
        plattform::MeldungsanzeigeBinden([&](plattform::TMeldungsart art, std::string_view text) {
            offenBeiDerMeldung = Suche->isVisible() && !Verwaltung->isEnabled();
            rekorderAnzeige(art, text);
        });

    suchen("4000");
    plattform::MeldungsanzeigeBinden(rekorderAnzeige);
    ASSERT_EQ(rekorder.eintraege().size(), 1u);
    EXPECT_EQ(rekorder.eintraege()[0].art, plattform::TMeldungsart::Meldung);
    EXPECT_EQ(rekorder.eintraege()[0].text, nichtGefunden);
    EXPECT_TRUE(offenBeiDerMeldung);
    geschlossenPruefen();
    EXPECT_EQ(AktuellePerson, person);
    EXPECT_EQ(AktuelleKlausur, klausur);
    EXPECT_TRUE(GleicherSatz(PersonPuffer, puffer));
    EXPECT_EQ(matrikel().Text(), "1000");
    EXPECT_EQ(fach(), "1000-2");
    EXPECT_TRUE(knopf("Buvor").isEnabled());
    EXPECT_TRUE(knopf("BuKlausurZurueck").isEnabled());
    EXPECT_TRUE(InvariantenHalten());
}

// After a search the exam cursor points into the found person's chain, so a new exam goes to
// that person, never to the one shown before.
TEST_F(Suchentest, NeueKlausurNachDerSucheGehoertDerGefundenenPerson) {
    listeZeigen();
    const auto faecher = [](std::int32_t nummer) {
        std::vector<std::string> namen;
        for (const TKlausurKnoten* k : KlausurknotenVon(PersonMitNummer(nummer))) {
            namen.push_back(k->Daten.Fachname.str());
        }
        return namen;
    };
    // "Klausur erfassen" and "Klausur einfügen" as the user does them.
    const auto klausurEinfuegen = [this](const char* fachname) {
        ASSERT_TRUE(waehlen(element<QMenu>("MeIKlausur"), eintrag("MeIKlausurErfassen")));
        eintippen(element<QWidget>("EdFachname"), QString::fromUtf8(fachname));
        eintippen(element<QWidget>("MaEDatum"), QStringLiteral("150324"));
        eintippen(element<QWidget>("MaEPunkte"), QStringLiteral("077"));
        ASSERT_TRUE(klicken(element<QWidget>("BuKlausurEinfuegen")));
        ASSERT_TRUE(rekorder.meldungen().empty()) << rekorder.meldungen().front();
    };

    suchen("3000");
    klausurEinfuegen("Neu3000");
    EXPECT_EQ(faecher(3000), (std::vector<std::string>{"3000-1", "Neu3000", "3000-2", "3000-3"}));
    EXPECT_EQ(faecher(1000), (std::vector<std::string>{"1000-1", "1000-2", "1000-3"}));
    EXPECT_TRUE(InvariantenHalten());

    suchen("2000");
    EXPECT_EQ(AktuelleKlausur, nullptr);
    klausurEinfuegen("Neu2000");
    EXPECT_EQ(faecher(2000), std::vector<std::string>{"Neu2000"});
    EXPECT_EQ(faecher(3000).size(), 4u);
    EXPECT_EQ(faecher(1000).size(), 3u);
    EXPECT_TRUE(InvariantenHalten());
    EXPECT_TRUE(rekorder.meldungen().empty());
}

// Two persons of a loaded file share a number: the search lands on the one nearer the head of
// the list, with that person's own first exam. Loading puts a number equal to the head's
// before the head, so which one that is depends on the file.
TEST_F(Suchentest, DoppelteNummerAusDerDateiFindetDiePersonNaeherAmKopf) {
    struct TFall {
        const char* was;
        std::vector<std::pair<std::int32_t, const char*>> datei; // number and name, in order
        const char* gefunden;
    };
    const TFall faelle[] = {
        {"hinter einer kleineren Nummer",
         {{500, "Klein"}, {1000, "Erster"}, {1000, "Zweiter"}},
         "Erster"},
        {"am Kopf", {{1000, "Erster"}, {1000, "Zweiter"}}, "Zweiter"},
    };
    QTemporaryDir ordner;
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        QByteArray personen;
        QByteArray klausuren;
        for (const auto& [nummer, nachname] : fall.datei) {
            const TPersonBild person = PersonBild(PersonMit(nummer, nachname));
            personen.append(reinterpret_cast<const char*>(person.data()), person.size());
            const TKlausurBild klausur =
                KlausurBild(KlausurMit(std::string("Fach von ") + nachname));
            const TKlausurBild ende = Endesatz();
            klausuren.append(reinterpret_cast<const char*>(klausur.data()), klausur.size());
            klausuren.append(reinterpret_cast<const char*>(ende.data()), ende.size());
        }
        for (const auto& [name, inhalt] :
             {std::pair{"kurs.dat", personen}, {"kurs.kls", klausuren}}) {
            DateiSchreiben(ordner.filePath(name), inhalt);
        }
        dialoge.antworten(ordner.filePath("kurs.dat"));
        ASSERT_TRUE(dateiMenue("MeILaden"));
        ASSERT_TRUE(rekorder.meldungen().empty());
        // the last person is shown, so that the search has to move
        while (klicken(knopf("Buvor"))) {
        }
        ASSERT_NE(name().text(), fall.gefunden);

        suchen("1000");
        EXPECT_TRUE(rekorder.meldungen().empty());
        geschlossenPruefen();
        EXPECT_EQ(AktuellePerson, PersonMitNummer(1000));
        EXPECT_EQ(name().text(), fall.gefunden);
        EXPECT_EQ(fach(), QString("Fach von ") + fall.gefunden);
        EXPECT_EQ(AktuelleKlausur, AktuellePerson->Klausuren);
        EXPECT_TRUE(InvariantenHalten());
    }
}

// A half-typed number does not let the focus go to "&Suchen"; nothing is searched until the
// number is complete.
TEST_F(Suchentest, HalbGetippteNummerWirdNichtGesucht) {
    listeZeigen();
    ASSERT_TRUE(oeffnen());
    eintippen(suchfeld(), "30");
    ASSERT_TRUE(klicken(*suche().BuSuchen));
    EXPECT_EQ(rekorder.meldungen(),
              std::vector<std::string>{"Ungültiger Eingabewert. Benutzen Sie die ESC-Taste, um "
                                       "die Änderungen rückgängig zu machen."});
    EXPECT_TRUE(suchfeld().hasFocus());
    offenPruefen();
    EXPECT_EQ(AktuellePerson->Daten.Matrikelnummer, 1000);

    rekorder.leeren();
    eintippen(suchfeld(), "3000");
    ASSERT_TRUE(klicken(*suche().BuSuchen));
    EXPECT_TRUE(rekorder.meldungen().empty());
    geschlossenPruefen();
    EXPECT_EQ(AktuellePerson->Daten.Matrikelnummer, 3000);
    EXPECT_EQ(fach(), "3000-1");
}

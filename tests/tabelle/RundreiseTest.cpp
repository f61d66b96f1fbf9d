// Pair -> CSV -> pair gives the same bytes, for collections the window could have produced:
// through the program's own reading of the pair, both separators, and the CSV once more as a
// spreadsheet program may save it, in Windows-1252.

#include "Tabellenhilfen.h"

#include "Arbeitszustand.h"
#include "Ausfuhr.h"
#include "Einlesen.h"
#include "Paarlesen.h"
#include "Testordner.h"
#include "UKlausur.h"
#include "kern/Utf8.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

constexpr int AktuellesJahr = 2026;

class Rundreise : public ArbeitszustandTest {
protected:
    TTestordner ordner;
};

// Windows-1252 as a spreadsheet program saves it: no byte-order mark.
std::string OhneBomInWindows1252(const std::string& csv) {
    return NachWindows1252(csv.substr(3));
}

// A Windows-1252 file is read as such only when no bytes of it form a UTF-8 sequence of more
// than one byte ("Ã¤" does); such a pair of characters gets an "X" for its second (a capital,
// as the postcode's letters are).
template <std::uint8_t K> void OhneUtf8Folge(plattform::TKurzString<K>& feld) {
    std::string text(feld.text());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (plattform::Utf8Lesen(text, i).Laenge > 1) {
            text[i + 1] = 'X';
        }
    }
    feld.setzen(text);
}

std::vector<TTestperson> OhneUtf8Folgen(std::vector<TTestperson> sammlung) {
    for (TTestperson& t : sammlung) {
        OhneUtf8Folge(t.person.Name);
        OhneUtf8Folge(t.person.Vorname);
        OhneUtf8Folge(t.person.StrasseHausnr);
        OhneUtf8Folge(t.person.PLZ);
        OhneUtf8Folge(t.person.Wohnort);
        OhneUtf8Folge(t.person.EMail);
        for (TKlausur& k : t.klausuren) {
            OhneUtf8Folge(k.Fachname);
        }
    }
    return sammlung;
}

} // namespace

TEST_F(Rundreise, ZufaelligeSammlungenKommenByteGleichZurueck) {
    for (std::uint32_t saat = 1; saat <= 12; ++saat) {
        SCOPED_TRACE("Saat " + std::to_string(saat));
        std::mt19937 zufall(saat);
        const auto sammlung = OhneUtf8Folgen(ZufallsSammlung(zufall, 1 + zufall() % 120));
        const std::string quelle = ordner.pfad("quelle.dat");
        PaarSchreiben(quelle, sammlung);
        const auto paar = tabelle::PaarLesen(quelle);
        ASSERT_TRUE(paar.has_value());
        ASSERT_EQ(paar->Personen.size(), sammlung.size());

        for (const char trennzeichen : {';', ','}) {
            const auto csv = tabelle::CsvAusfuhr(*paar, ordner.pfad("k.csv"), trennzeichen);
            ASSERT_EQ(csv.size(), 2u);
            for (const bool windows1252 : {false, true}) {
                SCOPED_TRACE(std::string("Trennzeichen ") + trennzeichen +
                             (windows1252 ? ", Windows-1252" : ", UTF-8"));
                CsvGibtDasPaar(windows1252 ? OhneBomInWindows1252(csv[0].Inhalt) : csv[0].Inhalt,
                               windows1252 ? OhneBomInWindows1252(csv[1].Inhalt) : csv[1].Inhalt,
                               AktuellesJahr, ordner.pfad("ziel.dat"), quelle);
            }
        }
        EXPECT_TRUE(rekorder.meldungen().empty());
    }
}

// The largest collection the rules allow: every number of four digits once.
TEST_F(Rundreise, ZehntausendPersonen) {
    std::mt19937 zufall(99);
    const auto sammlung = ZufallsSammlung(zufall, 10000);
    const std::string quelle = ordner.pfad("gross.dat");
    PaarSchreiben(quelle, sammlung);
    const auto paar = tabelle::PaarLesen(quelle);
    ASSERT_TRUE(paar.has_value());
    const auto csv = tabelle::CsvAusfuhr(*paar, ordner.pfad("g.csv"), ';');
    const tabelle::TEingabedatei personen{"p.csv", csv[0].Inhalt};
    const tabelle::TEingabedatei klausuren{"k.csv", csv[1].Inhalt};
    const auto einlesung = tabelle::Einlesen(personen, &klausuren, AktuellesJahr);
    ASSERT_TRUE(einlesung.Probleme.empty()) << tabelle::ProblemText(einlesung.Probleme.front());
    ASSERT_TRUE(tabelle::PaarSpeichern(einlesung, ordner.pfad("wieder.dat")));
    EXPECT_EQ(Lesen(ordner.pfad("wieder.dat")), Lesen(quelle));
    EXPECT_EQ(Lesen(ordner.pfad("wieder.kls")), Lesen(KlsDateiname(quelle)));
}

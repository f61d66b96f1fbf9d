#include "SpeicherTest.h"

#include "Datentypen.h"
#include "Invarianten.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"
#include "kern/SatzDatei.h"

#include <ostream>

// The seam is switched off before the check so it fails nothing further. Verwerfen then frees a
// file left open, so the next test starts closed, and only then does the base fixture tear down.
void SpeicherTest::TearDown() {
    plattform::EAEinspeisungBeenden();
    EXPECT_FALSE(KlausurDatei.Offen()) << "die Klausurdatei blieb offen";
    KlausurDatei.Verwerfen();
    ArbeitszustandTest::TearDown();
}

bool SpeicherTest::SpeichernUnter(const std::string& name) {
    rekorder.leeren();
    Zieldatei = ordner.pfad(name);
    return Speichern();
}

// Like SpeichernUnter, for loading: the recorder is emptied and Quelldatei is set inside the test
// folder.
bool SpeicherTest::LadenVon(const std::string& name) {
    rekorder.leeren();
    Quelldatei = ordner.pfad(name);
    return Laden();
}

void SammlungAufbauen(const std::vector<TPersonBeschreibung>& personen) {
    for (const auto& p : personen) {
        PersonEinordnen(PersonMit(p.nummer, "Person" + std::to_string(p.nummer)));
        AktuelleKlausur = nullptr;
        int k = 0;
        for (const auto& fach : p.klausuren) {
            ++k;
            KlausurPuffer = KlausurMit(fach, 36526.0 + k, static_cast<std::uint8_t>(k));
            KlausurEinfuegen();
        }
        ZurErstenKlausur();
    }
}

// Walks the person list from its head and each person's exam chain in order.
std::vector<TPersonBeschreibung> SammlungLesen() {
    std::vector<TPersonBeschreibung> sammlung;
    for (const TPersonKnoten* p : PersonenknotenVomAnfang()) {
        TPersonBeschreibung b{p->Daten.Matrikelnummer, {}};
        for (const TKlausurKnoten* k : KlausurknotenVon(p)) {
            b.klausuren.push_back(k->Daten.Fachname.str());
        }
        sammlung.push_back(b);
    }
    return sammlung;
}

bool operator==(const TPersonBeschreibung& a, const TPersonBeschreibung& b) {
    return a.nummer == b.nummer && a.klausuren == b.klausuren;
}

// Lets googletest print a description in failure messages as the number followed by the subject
// list.
void PrintTo(const TPersonBeschreibung& p, std::ostream* aus) {
    *aus << p.nummer << ::testing::PrintToString(p.klausuren);
}

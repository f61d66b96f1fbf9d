/*
 * Implements the fixture helpers of the data core tests. Each recorder binds a capturing callback
 * for the message or question display on construction and binds back, on destruction, what binding
 * returned. ArbeitszustandAufStart resets the global working state. The fixture takes a baseline
 * of live nodes in the node storage on SetUp. On TearDown it checks that the counters and the
 * storage match the list, then empties the list. The record builders and ListeAufbauen fill the
 * list through the program's own insert operations.
 */
#include "Arbeitszustand.h"

#include "Invarianten.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"

#include <string>
#include <utility>

// The lambda captures this, which is why copying is deleted. The returned binding is kept in
// vorher_ and bound again by the destructor.
Meldungsrekorder::Meldungsrekorder()
    : vorher_(plattform::MeldungsanzeigeBinden(
          [this](plattform::TMeldungsart art, std::string_view text) {
              eintraege_.push_back({art, std::string(text)});
          })) {}

std::vector<std::string> Meldungsrekorder::meldungen() const {
    std::vector<std::string> texte;
    for (const auto& e : eintraege_) {
        texte.push_back(e.text);
    }
    return texte;
}

Meldungsrekorder::~Meldungsrekorder() {
    plattform::MeldungsanzeigeBinden(std::move(vorher_));
}

Fragenrekorder::Fragenrekorder()
    : vorher_(plattform::FrageanzeigeBinden(
          [this](std::string_view text, std::string_view tun, std::string_view abbrechen) {
              fragen_.push_back({std::string(text), std::string(tun), std::string(abbrechen)});
              // Each question gets the answer set at the time it is asked, so antworten affects
              // only later questions.
              return tun_;
          })) {}

Fragenrekorder::~Fragenrekorder() {
    plattform::FrageanzeigeBinden(std::move(vorher_));
}

// Counters are zeroed here, so TearDown must finish its checks before calling this.
void ArbeitszustandAufStart() {
    ZeigeroperationenBeenden();
    Sammlung = {};
    AktuelleKlausur = nullptr;
    PersonPuffer = TPerson{};
    KlausurPuffer = TKlausur{};
    Quelldatei.clear();
    Zieldatei.clear();
    AnzahlNew = 0;
    AnzahlDispose = 0;
}

void ArbeitszustandTest::SetUp() {
    ArbeitszustandAufStart();
    // The baselines make the TearDown checks count only the nodes that came or went during this
    // test.
    personenknotenVorher = Personenknotenspeicher.Lebend();
    klausurknotenVorher = Klausurknotenspeicher.Lebend();
}

void ArbeitszustandTest::TearDown() {
    // Whatever the test did, the counters must account for exactly the nodes left.
    const auto personen = PersonenknotenVomAnfang();
    const auto knoten = static_cast<std::int32_t>(personen.size());
    // E.g. 3 nodes created and 1 released must leave exactly 2 nodes in the list.
    EXPECT_EQ(AnzahlNew - AnzahlDispose, knoten);
    // And the node storage holds exactly the nodes of the list: none lost, none twice released.
    std::size_t klausuren = 0;
    for (const TPersonKnoten* p : personen) {
        klausuren += KlausurknotenVon(p).size();
    }
    EXPECT_EQ(Personenknotenspeicher.Lebend() - personenknotenVorher, personen.size());
    EXPECT_EQ(Klausurknotenspeicher.Lebend() - klausurknotenVorher, klausuren);
    AktuelleKlausur = nullptr;
    ListeLeeren();
    ArbeitszustandAufStart();
}

TPerson PersonMit(std::int32_t matrikelnummer, std::string_view name, std::string_view vorname) {
    TPerson p{};
    p.Matrikelnummer = matrikelnummer;
    p.Name.setzen(name);
    p.Vorname.setzen(vorname);
    p.Fachrichtung = 8;
    return p;
}

TKlausur KlausurMit(std::string_view fachname, double datum, std::uint8_t punkte) {
    TKlausur k{};
    k.Fachname.setzen(fachname);
    k.Datum = datum;
    k.Punkte = punkte;
    return k;
}

// Exam k of person n is named "n-k" and gets k points. E.g. n 5 with two exams gives "5-1" with 1
// point and "5-2" with 2.
void ListeAufbauen(const std::vector<std::int32_t>& nummern, int klausurenJePerson) {
    for (const std::int32_t n : nummern) {
        PersonEinordnen(PersonMit(n, "Person" + std::to_string(n)));
        AktuelleKlausur = nullptr;
        for (int k = 1; k <= klausurenJePerson; ++k) {
            KlausurPuffer = KlausurMit(std::to_string(n) + "-" + std::to_string(k), 36526.0 + k,
                                       static_cast<std::uint8_t>(k));
            KlausurEinfuegen();
        }
        ZurErstenKlausur();
    }
}

/*
 * Tests the exam chain that hangs off a person: inserting after the current exam, deleting with
 * the cursor moving on, reading and writing through KlausurPuffer, and stepping forward and back.
 * It also covers neighbour queries, deleting a whole chain, and going to the first exam.
 * AktuellePerson, AktuelleKlausur and KlausurPuffer are set directly or through the helpers, an
 * operation is called, and the chain is read back from the person's head. Table tests call
 * ListeLeeren between cases so that each case starts on an empty list.
 */
#include "UKlausur.h"
#include "Arbeitszustand.h"
#include "Invarianten.h"
#include "Zeigeroperationen.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Subject names of the person's chain from its head, so a whole chain compares as one vector.
std::vector<std::string> Kette(const TPersonKnoten* person) {
    std::vector<std::string> namen;
    for (const TKlausurKnoten* k : KlausurknotenVon(person)) {
        namen.push_back(k->Daten.Fachname.str());
    }
    return namen;
}

// Name of the current exam, or nullopt when there is none, so one comparison covers both an empty
// cursor and a cursor on the wrong exam.
std::optional<std::string> Aktuelle() {
    if (AktuelleKlausur == nullptr) {
        return std::nullopt;
    }
    return AktuelleKlausur->Daten.Fachname.str();
}

class UKlausurTest : public ArbeitszustandTest {
protected:
    // One person whose chain holds `namen` in order; the cursor on the exam at `cursor`.
    void PersonMitKette(const std::vector<std::string>& namen, int cursor = 0) {
        PersonEinordnen(PersonMit(1000));
        // The cursor is cleared before the first insert; each insert then makes the new exam
        // current, so the next one goes after it and the chain keeps the order of namen.
        AktuelleKlausur = nullptr;
        for (const auto& n : namen) {
            KlausurPuffer = KlausurMit(n);
            KlausurEinfuegen();
        }
        ZurErstenKlausur();
        // Moves the cursor forward cursor steps; with an empty namen the cursor stays null, and
        // only cursor 0 is used for that case.
        for (int i = 0; i < cursor; ++i) {
            AktuelleKlausur = AktuelleKlausur->Nachfolger;
        }
        // Loads the current exam into KlausurPuffer, so tests start with buffer and cursor in
        // step.
        KlausurLesen();
    }
};

TEST_F(UKlausurTest, ErsteKlausurBildetDieKette) {
    PersonEinordnen(PersonMit(7));
    KlausurPuffer = KlausurMit("Analysis", 36526.0, 77);
    KlausurEinfuegen();
    // ASSERT stops the test here because the following lines dereference AktuelleKlausur.
    ASSERT_NE(AktuelleKlausur, nullptr);
    EXPECT_EQ(AktuellePerson->Klausuren, AktuelleKlausur);
    EXPECT_EQ(AktuelleKlausur->Vorgaenger, nullptr);
    EXPECT_EQ(AktuelleKlausur->Nachfolger, nullptr);
    EXPECT_EQ(AktuelleKlausur->Daten.Fachname.str(), "Analysis");
    EXPECT_EQ(AktuelleKlausur->Daten.Datum, 36526.0);
    EXPECT_EQ(AktuelleKlausur->Daten.Punkte, 77);
    // A lone exam has neither a previous nor a next neighbour.
    EXPECT_FALSE(KlausurNachbarn().Vorgaenger);
    EXPECT_FALSE(KlausurNachbarn().Nachfolger);
    EXPECT_TRUE(InvariantenHalten());
}

TEST_F(UKlausurTest, EinfuegenHinterDerAktuellen) {
    struct Fall {
        int cursor;
        std::vector<std::string> erwartet;
    };
    // With A, B, C, cursor 0 puts N between A and B, and cursor 2 appends it at the end.
    const std::vector<Fall> faelle = {
        {0, {"A", "N", "B", "C"}},
        {1, {"A", "B", "N", "C"}},
        {2, {"A", "B", "C", "N"}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.cursor);
        PersonMitKette({"A", "B", "C"}, f.cursor);
        TKlausurKnoten* kopf = AktuellePerson->Klausuren;
        KlausurPuffer = KlausurMit("N");
        KlausurEinfuegen();
        EXPECT_EQ(Kette(AktuellePerson), f.erwartet);
        EXPECT_EQ(Aktuelle(), "N");
        EXPECT_EQ(AktuellePerson->Klausuren, kopf) << "the head never changes on insertion";
        EXPECT_TRUE(InvariantenHalten());
        ListeLeeren();
    }
}

TEST_F(UKlausurTest, WiederholtesEinfuegenBehaeltDieReihenfolge) {
    PersonMitKette({"1", "2", "3", "4", "5"});
    EXPECT_EQ(Kette(AktuellePerson), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

TEST_F(UKlausurTest, LoeschenAnJederPosition) {
    struct Fall {
        std::vector<std::string> kette;
        int cursor;
        std::vector<std::string> rest;
        std::optional<std::string> neueAktuelle;
        bool pufferLeer;
    };
    // After a delete the cursor moves to the successor, or to the predecessor when the last exam
    // was removed, as with C at cursor 2 leaving B. Deleting the only exam leaves no current exam
    // and an empty buffer name.
    const std::vector<Fall> faelle = {
        {{"A", "B", "C"}, 0, {"B", "C"}, "B", false}, {{"A", "B", "C"}, 1, {"A", "C"}, "C", false},
        {{"A", "B", "C"}, 2, {"A", "B"}, "B", false}, {{"A", "B"}, 0, {"B"}, "B", false},
        {{"A", "B"}, 1, {"A"}, "A", false},           {{"A"}, 0, {}, std::nullopt, true},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(::testing::PrintToString(f.kette) + " @" + std::to_string(f.cursor));
        PersonMitKette(f.kette, f.cursor);
        // The buffer is filled after setup, so any reload from the new current exam would show up
        // as a changed date or points.
        KlausurPuffer = KlausurMit("Puffer", 40000.0, 99);
        KlausurLoeschen();
        EXPECT_EQ(Kette(AktuellePerson), f.rest);
        EXPECT_EQ(Aktuelle(), f.neueAktuelle);
        EXPECT_EQ(KlausurPuffer.Fachname.leer(), f.pufferLeer);
        // Only the name length of the buffer may change, and only for the only exam.
        EXPECT_EQ(KlausurPuffer.Datum, 40000.0);
        EXPECT_EQ(KlausurPuffer.Punkte, 99);
        // The first six bytes of Zeichen are read directly, so the check still sees them when
        // leer() reports an empty name.
        EXPECT_EQ(std::string(KlausurPuffer.Fachname.Zeichen.data(), 6), "Puffer");
        EXPECT_TRUE(InvariantenHalten());
        ListeLeeren();
    }
}

// With a person but no current exam, reading empties the name and leaves its characters, date and
// points as they were.
TEST_F(UKlausurTest, LesenOhneAktuelleAendertNurDieNamenslaenge) {
    PersonEinordnen(PersonMit(1));
    KlausurPuffer = KlausurMit("Physik", 123.5, 42);
    KlausurLesen();
    EXPECT_TRUE(KlausurPuffer.Fachname.leer());
    EXPECT_EQ(std::string(KlausurPuffer.Fachname.Zeichen.data(), 6), "Physik");
    EXPECT_EQ(KlausurPuffer.Datum, 123.5);
    EXPECT_EQ(KlausurPuffer.Punkte, 42);
}

TEST_F(UKlausurTest, SchreibenUeberschreibtNurDieDaten) {
    PersonMitKette({"A", "B", "C"}, 1);
    TKlausurKnoten* b = AktuelleKlausur;
    KlausurPuffer = KlausurMit("Neu", 44000.0, 100);
    KlausurSchreiben();
    EXPECT_EQ(Kette(AktuellePerson), (std::vector<std::string>{"A", "Neu", "C"}));
    // The same node stays current and in its place; only its data changed.
    EXPECT_EQ(AktuelleKlausur, b);
    EXPECT_EQ(b->Daten.Datum, 44000.0);
    EXPECT_EQ(b->Daten.Punkte, 100);
    EXPECT_TRUE(InvariantenHalten());
}

// From A, two steps forward reach C and load each name into the buffer; two steps back return to
// A.
TEST_F(UKlausurTest, SchrittweiseVorUndZurueck) {
    PersonMitKette({"A", "B", "C"});
    NaechsteKlausur();
    EXPECT_EQ(KlausurPuffer.Fachname.str(), "B");
    NaechsteKlausur();
    EXPECT_EQ(KlausurPuffer.Fachname.str(), "C");
    EXPECT_FALSE(KlausurNachbarn().Nachfolger);
    VorherigeKlausur();
    VorherigeKlausur();
    EXPECT_EQ(KlausurPuffer.Fachname.str(), "A");
    EXPECT_FALSE(KlausurNachbarn().Vorgaenger);
}

TEST_F(UKlausurTest, Nachbarn) {
    struct Fall {
        std::vector<std::string> kette;
        int cursor;
        bool vorgaenger;
        bool nachfolger;
    };
    // An empty chain and a single exam both report no neighbours; the middle of three reports
    // both.
    const std::vector<Fall> faelle = {
        {{}, 0, false, false},
        {{"A"}, 0, false, false},
        {{"A", "B", "C"}, 0, false, true},
        {{"A", "B", "C"}, 1, true, true},
        {{"A", "B", "C"}, 2, true, false},
    };
    for (const auto& f : faelle) {
        PersonMitKette(f.kette, f.cursor);
        const TNachbarn n = KlausurNachbarn();
        EXPECT_EQ(n.Vorgaenger, f.vorgaenger) << f.kette.size() << "@" << f.cursor;
        EXPECT_EQ(n.Nachfolger, f.nachfolger) << f.kette.size() << "@" << f.cursor;
        ListeLeeren();
    }
}

// Without exams nothing changes, not even the buffer, unlike the case with exams, where the buffer
// name is emptied.
TEST_F(UKlausurTest, AlleLoeschenOhneKlausurenAendertNichts) {
    PersonEinordnen(PersonMit(1));
    KlausurPuffer = KlausurMit("bleibt");
    KlausurenLoeschen();
    EXPECT_EQ(AktuellePerson->Klausuren, nullptr);
    EXPECT_EQ(AktuelleKlausur, nullptr);
    EXPECT_EQ(KlausurPuffer.Fachname.str(), "bleibt");
}

TEST_F(UKlausurTest, AlleLoeschenBeginntBeimEigenenKopf) {
    // Two persons with exams; the exam cursor points into the other person's chain.
    ListeAufbauen({1, 2}, 3);
    // The test takes person 2 as the current person left by ListeAufbauen and reaches person 1
    // through its predecessor link.
    TPersonKnoten* zwei = AktuellePerson;
    TPersonKnoten* eins = zwei->Vorgaenger;
    AktuellePerson = eins;
    // The exam cursor points at the second exam of person 2, so the delete must start from person
    // 1's own head rather than from the cursor.
    AktuelleKlausur = zwei->Klausuren->Nachfolger;
    KlausurenLoeschen();
    EXPECT_EQ(eins->Klausuren, nullptr);
    EXPECT_EQ(AktuelleKlausur, nullptr);
    EXPECT_TRUE(KlausurPuffer.Fachname.leer());
    // Person 2's chain is untouched, with names in the form number-index.
    EXPECT_EQ(Kette(zwei), (std::vector<std::string>{"2-1", "2-2", "2-3"}));

    // Second round: person 2's chain is deleted with the cursor already cleared.
    AktuellePerson = zwei;
    AktuelleKlausur = nullptr;
    KlausurenLoeschen();
    EXPECT_EQ(zwei->Klausuren, nullptr);
    EXPECT_TRUE(InvariantenHalten());
}

// On an empty list there is no first exam. Afterwards, UKlausurStarten leaves a cleared cursor
// cleared instead of moving it to the first exam.
TEST_F(UKlausurTest, ZurErstenKlausur) {
    ZurErstenKlausur();
    EXPECT_EQ(AktuelleKlausur, nullptr) << "empty list";
    PersonMitKette({"A", "B"}, 1);
    ZurErstenKlausur();
    EXPECT_EQ(Aktuelle(), "A");
    AktuelleKlausur = nullptr;
    UKlausurStarten();
    EXPECT_EQ(AktuelleKlausur, nullptr);
}

} // namespace

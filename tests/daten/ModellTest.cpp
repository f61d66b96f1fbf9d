// Seeded random sequences of list, exam, save and load operations (loads of damaged pairs
// among them), run beside a plain model (a vector of persons with vectors of exams and two
// cursor indices). After every step the lists, the
// cursors, both buffers and the counters must agree with the model, and the invariants hold.
//
// KARTEIWART_MODELL_SCHRITTE sets the number of steps (default 200000; the long run uses
// 1000000), KARTEIWART_MODELL_SAAT the seed.

#include "Arbeitszustand.h"
#include "Datentypen_Dateibild.h"
#include "Invarianten.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// One person of the model: its record and its exams in chain order. Uebereinstimmung compares them
// byte for byte with a list node and its exam nodes.
struct TModellPerson {
    TPerson daten;
    std::vector<TKlausur> klausuren;
};

// Plain mirror of the list state, with the persons in list order, both cursors as indices, both
// buffers, and two counters that must equal AnzahlNew and AnzahlDispose. Each method reproduces
// one list operation, including what that operation does to the buffers.
struct TModell {
    std::vector<TModellPerson> personen;
    int person = -1;  // index of the current person, -1: empty list
    int klausur = -1; // index of the current exam in the current person's chain, -1: none
    TPerson personPuffer{};
    TKlausur klausurPuffer{};
    // neu counts persons inserted, and entfernt counts persons released. Failed loads add to both
    // counters through the caller.
    std::int32_t neu = 0;
    std::int32_t entfernt = 0;

    // Precondition: person >= 0. With -1 the cast would index far out of range.
    TModellPerson& aktuelle() { return personen[static_cast<std::size_t>(person)]; }

    // Mirrors ZurErstenKlausur: the first exam, or -1 when the list or the current chain is empty.
    void zurErstenKlausur() { klausur = (person >= 0 && !aktuelle().klausuren.empty()) ? 0 : -1; }

    // Without a current exam, only the subject name is emptied and the buffer's other bytes stay.
    // Otherwise the whole exam is copied.
    void klausurLesen() {
        if (klausur < 0) {
            klausurPuffer.Fachname.leeren();
        } else {
            klausurPuffer = aktuelle().klausuren[static_cast<std::size_t>(klausur)];
        }
    }

    // Insertion rule: a number not above the head's goes before the head. Otherwise the walk
    // passes every node whose number is <= the new one. Example: 5 into 3, 5, 5, 9 gives stelle 1,
    // then 2, then 3, and stops at 9, so it goes behind the last 5. The new person becomes
    // current, and the exam cursor is left to the caller.
    void einordnen(const TPerson& p) {
        ++neu;
        std::size_t stelle = 0;
        if (!personen.empty() && personen[0].daten.Matrikelnummer < p.Matrikelnummer) {
            stelle = 1;
            while (stelle < personen.size() &&
                   personen[stelle].daten.Matrikelnummer <= p.Matrikelnummer) {
                ++stelle;
            }
        }
        personen.insert(personen.begin() + static_cast<std::ptrdiff_t>(stelle), {p, {}});
        person = static_cast<int>(stelle);
    }

    // The buffer's name is emptied only if there were exams; deleting an empty chain leaves the
    // buffer alone.
    void klausurenLoeschen() {
        if (!aktuelle().klausuren.empty()) {
            klausurPuffer.Fachname.leeren();
        }
        aktuelle().klausuren.clear();
        klausur = -1;
    }

    // The exams go first, with their effect on the buffer. The index then names the successor. If
    // the last person was removed it moves back to the predecessor, and it becomes -1 when the
    // list is empty. Example: removing index 2 of 1, 2, 3 gives person 1, which holds the number
    // 2.
    void personLoeschen() {
        klausurenLoeschen();
        personen.erase(personen.begin() + person);
        ++entfernt;
        if (personen.empty()) {
            person = -1;
        } else if (person == static_cast<int>(personen.size())) {
            --person; // the removed one was the last: its predecessor
        }
    }

    // What a successful load of a pair saved from `gespeichert` leaves: every person inserted
    // in the saved order, the old list released, the head current, the buffer holding the
    // last (end) record read; the caller then re-points the exam cursor.
    void laden(const std::vector<TModellPerson>& gespeichert) {
        // Remembers whether the old list had any exams; only an empty saved collection uses this.
        bool hatteKlausuren = false;
        for (const auto& p : personen) {
            hatteKlausuren = hatteKlausuren || !p.klausuren.empty();
        }
        entfernt += static_cast<std::int32_t>(personen.size());
        personen.clear();
        person = -1;
        for (const auto& p : gespeichert) {
            // Each record goes through its file image and back, so the model holds exactly the
            // bytes a load yields. einordnen counts each person as new and places it by the
            // insertion rule, in file order.
            einordnen(PersonAusBild(PersonBild(p.daten)));
            for (const auto& k : p.klausuren) {
                // Appends to the person just inserted, which einordnen made current.
                aktuelle().klausuren.push_back(KlausurAusBild(KlausurBild(k)));
            }
        }
        // After a non-empty load the buffer holds the end record, and the head is current.
        if (!gespeichert.empty()) {
            klausurPuffer = KlausurAusBild(Endesatz());
            person = 0;
        } else if (hatteKlausuren) {
            klausurPuffer.Fachname.leeren();
        }
        zurErstenKlausur();
    }

    // Stable sort of indices, by normalized name or by number; equal keys keep their order. The
    // cursor follows its person to the person's new index. An empty list is left as it is.
    void sortieren(bool nachName) {
        if (personen.empty()) {
            return;
        }
        std::vector<std::size_t> reihenfolge(personen.size());
        for (std::size_t i = 0; i < reihenfolge.size(); ++i) {
            reihenfolge[i] = i;
        }
        std::stable_sort(reihenfolge.begin(), reihenfolge.end(), [&](auto a, auto b) {
            const TPerson& x = personen[a].daten;
            const TPerson& y = personen[b].daten;
            return nachName ? Normalisieren(x.Name.text()) < Normalisieren(y.Name.text())
                            : x.Matrikelnummer < y.Matrikelnummer;
        });
        std::vector<TModellPerson> neuePersonen;
        int neueStelle = -1;
        for (std::size_t i = 0; i < reihenfolge.size(); ++i) {
            // Finds where the current person ends up in the new order.
            if (static_cast<int>(reihenfolge[i]) == person) {
                neueStelle = static_cast<int>(i);
            }
            neuePersonen.push_back(std::move(personen[reihenfolge[i]]));
        }
        personen = std::move(neuePersonen);
        person = neueStelle;
    }
};

// Compares every byte, including those beyond a text's current length. That is why the model
// mirrors even partial buffer changes such as leeren.
bool GleicheBytes(const void* a, const void* b, std::size_t n) {
    return std::memcmp(a, b, n) == 0;
}

::testing::AssertionResult Uebereinstimmung(const TModell& m) {
    // Walks the list from the head. It checks the count, then each person's data and exam chain,
    // and at the current node both cursors. Last come the buffers and the counters.
    const auto knoten = PersonenknotenVomAnfang();
    if (knoten.size() != m.personen.size()) {
        return ::testing::AssertionFailure()
               << "Personen: " << knoten.size() << " statt " << m.personen.size();
    }
    for (std::size_t i = 0; i < knoten.size(); ++i) {
        if (!GleicheBytes(&knoten[i]->Daten, &m.personen[i].daten, sizeof(TPerson))) {
            return ::testing::AssertionFailure() << "Person " << i << " weicht ab";
        }
        const auto kette = KlausurknotenVon(knoten[i]);
        if (kette.size() != m.personen[i].klausuren.size()) {
            return ::testing::AssertionFailure() << "Klausuren der Person " << i;
        }
        for (std::size_t j = 0; j < kette.size(); ++j) {
            if (!GleicheBytes(&kette[j]->Daten, &m.personen[i].klausuren[j], sizeof(TKlausur))) {
                return ::testing::AssertionFailure() << "Klausur " << j << " der Person " << i;
            }
        }
        if (knoten[i] == AktuellePerson) {
            if (static_cast<int>(i) != m.person) {
                return ::testing::AssertionFailure()
                       << "AktuellePerson an " << i << " statt " << m.person;
            }
            // Position of AktuelleKlausur in this chain. If the exam is not in the chain, find
            // returns the chain size, which never equals a valid model index.
            const int k =
                AktuelleKlausur == nullptr
                    ? -1
                    : static_cast<int>(std::find(kette.begin(), kette.end(), AktuelleKlausur) -
                                       kette.begin());
            if (k != m.klausur) {
                return ::testing::AssertionFailure()
                       << "AktuelleKlausur an " << k << " statt " << m.klausur;
            }
        }
    }
    // Covers the case where no node matched the cursor because AktuellePerson is null.
    if (AktuellePerson == nullptr && m.person != -1) {
        return ::testing::AssertionFailure() << "keine AktuellePerson";
    }
    if (!GleicheBytes(&PersonPuffer, &m.personPuffer, sizeof(TPerson))) {
        return ::testing::AssertionFailure() << "PersonPuffer weicht ab";
    }
    if (!GleicheBytes(&KlausurPuffer, &m.klausurPuffer, sizeof(TKlausur))) {
        return ::testing::AssertionFailure() << "KlausurPuffer weicht ab";
    }
    if (AnzahlNew != m.neu || AnzahlDispose != m.entfernt) {
        return ::testing::AssertionFailure() << "Zähler " << AnzahlNew << "/" << AnzahlDispose
                                             << " statt " << m.neu << "/" << m.entfernt;
    }
    return ::testing::AssertionSuccess();
}

// Reads a decimal environment value; if it is unset, the default is used. Text that is not a
// number gives 0 through strtol.
long Umgebungszahl(const char* name, long standard) {
    const char* wert = std::getenv(name);
    return wert != nullptr ? std::strtol(wert, nullptr, 10) : standard;
}

// Holds the random source, the model, a temporary folder for the save files, and the collection
// that a later load must reproduce.
class ModellTest : public ArbeitszustandTest {
protected:
    std::mt19937_64 zufall;
    TModell m;
    std::filesystem::path ordner;
    std::vector<TModellPerson> gespeichert; // the collection of the last successful save
    // Loads are tried only after a successful save, because only then do the files exist.
    bool etwasGespeichert = false;

    void SetUp() override {
        ArbeitszustandTest::SetUp();
        // Saves sync their files; on a memory file system that costs nothing, which lets the
        // run save thousands of times.
        char imSpeicher[] = "/dev/shm/karteiwart-modell-XXXXXX";
        char aufPlatte[] = "/tmp/karteiwart-modell-XXXXXX";
        // mkdtemp replaces the XXXXXX in place and returns null on failure; in that case the
        // folder goes under /tmp.
        const char* pfad = ::mkdtemp(imSpeicher);
        ordner = pfad != nullptr ? pfad : ::mkdtemp(aufPlatte);
    }

    void TearDown() override {
        std::filesystem::remove_all(ordner);
        ArbeitszustandTest::TearDown();
    }

    std::string Pfad(const char* name) const { return (ordner / name).string(); }

    // A pair that a load must refuse: the person file of the last save with a byte more, or
    // its exam file cut short. Returns how many persons the load reads (and releases again)
    // before it fails.
    std::int32_t BeschaedigtesPaarSchreiben() {
        std::filesystem::copy_file(Pfad("m.dat"), Pfad("kaputt.dat"),
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(Pfad("m.kls"), Pfad("kaputt.kls"),
                                   std::filesystem::copy_options::overwrite_existing);
        const auto klsGroesse = std::filesystem::file_size(Pfad("kaputt.kls"));
        // Half of the time, and always when the exam file is empty, one byte is appended to the
        // person file. The load then fails before reading any person, so 0 is returned.
        if (Zahl(0, 1) == 0 || klsGroesse == 0) {
            std::ofstream(Pfad("kaputt.dat"), std::ios::binary | std::ios::app).put('x');
            return 0;
        }
        // Otherwise the exam file is cut to a random length between 0 and one byte short of its
        // size.
        const auto rest = static_cast<std::uintmax_t>(Zahl(0, static_cast<int>(klsGroesse) - 1));
        std::filesystem::resize_file(Pfad("kaputt.kls"), rest);
        // The saved persons in file order are the list order at the save.
        std::uintmax_t bisHier = 0;
        for (std::size_t i = 0; i < gespeichert.size(); ++i) {
            // Each saved person spans 44 * (exams + 1) bytes of the exam file, and the first
            // person whose span reaches past the cut is the one the load fails on. Example:
            // persons with 2 and 0 exams end at 132 and 176, so a cut at 150 returns 2.
            bisHier += 44 * (gespeichert[i].klausuren.size() + 1);
            if (rest < bisHier) {
                return static_cast<std::int32_t>(i + 1);
            }
        }
        return static_cast<std::int32_t>(gespeichert.size());
    }

    // Both bounds are inclusive.
    int Zahl(int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(zufall); }

    std::string Text(int maxLaenge) {
        // The set includes single bytes above 0x7F, so names with non-ASCII letters also reach
        // sorting and the file image.
        static const std::string zeichen = "abcXYZ \xC4\xD6\xDC\xDF\xE4\xF6\xFC\xE9\xC9-";
        std::string t;
        for (int i = Zahl(0, maxLaenge); i > 0; --i) {
            t += zeichen[static_cast<std::size_t>(Zahl(0, static_cast<int>(zeichen.size()) - 1))];
        }
        return t;
    }

    TPerson ZufallsPerson() {
        // Numbers between -1 and 40 repeat often, which exercises the equal-number insertion and
        // duplicate searches.
        TPerson p = PersonMit(Zahl(-1, 40), Text(4), Text(3));
        p.PLZ.setzen(Text(12));
        p.Fachrichtung = static_cast<std::uint8_t>(Zahl(0, 255));
        p.Verwaltungssemester = static_cast<std::uint8_t>(Zahl(0, 25));
        return p;
    }

    TKlausur ZufallsKlausur() {
        // The trailing "x" keeps every subject name non-empty, 1 to 36 characters long.
        return KlausurMit(Text(35) + "x", Zahl(-1000, 80000),
                          static_cast<std::uint8_t>(Zahl(0, 255)));
    }

    // One step: an operation chosen at random among those whose preconditions hold, with the
    // re-pointing of the exam cursor that every caller does after the current person changed.
    void Schritt() {
        // leer is taken before the operation. Each of the 21 cases is equally likely.
        const bool leer = m.person < 0;
        switch (Zahl(0, 20)) {
        // Cases 0 and 1 insert directly or through the buffer. After the current person changes,
        // the exam cursor is re-pointed in both the list and the model.
        case 0: {
            const TPerson p = ZufallsPerson();
            PersonEinordnen(p);
            ZurErstenKlausur();
            m.einordnen(p);
            m.zurErstenKlausur();
            break;
        }
        case 1:
            PersonPuffer = ZufallsPerson();
            m.personPuffer = PersonPuffer;
            PersonEinfuegen();
            ZurErstenKlausur();
            m.einordnen(m.personPuffer);
            m.zurErstenKlausur();
            break;
        case 2:
            if (!leer) {
                PersonLoeschen();
                ZurErstenKlausur();
                m.personLoeschen();
                m.zurErstenKlausur();
            }
            break;
        case 3:
            // A step needs a neighbour. The model then copies the new person into the buffer,
            // points the cursor at that person's first exam and reads it as klausurLesen does.
            if (!leer && PersonNachbarn().Nachfolger) {
                NaechstePerson();
                ++m.person;
                m.personPuffer = m.aktuelle().daten;
                m.zurErstenKlausur();
                m.klausurLesen();
            }
            break;
        case 4:
            if (!leer && PersonNachbarn().Vorgaenger) {
                VorherigePerson();
                --m.person;
                m.personPuffer = m.aktuelle().daten;
                m.zurErstenKlausur();
                m.klausurLesen();
            }
            break;
        case 5: {
            // Numbers up to 42 lie beyond the generated range, so searches also miss. The model
            // finds the first match from the head. A hit always fills the buffer, and without
            // behalten it also moves both cursors.
            const std::int32_t nummer = Zahl(-1, 42);
            const bool behalten = Zahl(0, 1) == 1;
            const bool gefunden = PersonSuchen(nummer, behalten);
            int treffer = -1;
            for (std::size_t i = 0; i < m.personen.size(); ++i) {
                if (m.personen[i].daten.Matrikelnummer == nummer) {
                    treffer = static_cast<int>(i);
                    break;
                }
            }
            ASSERT_EQ(gefunden, treffer >= 0);
            if (treffer >= 0) {
                m.personPuffer = m.personen[static_cast<std::size_t>(treffer)].daten;
                if (!behalten) {
                    m.person = treffer;
                    ZurErstenKlausur();
                    m.zurErstenKlausur();
                }
            }
            break;
        }
        case 6:
            PersonLesen();
            // On an empty list only the name's length is reset.
            if (leer) {
                m.personPuffer.Name.leeren();
            } else {
                m.personPuffer = m.aktuelle().daten;
            }
            break;
        case 7:
            if (!leer) {
                PersonPuffer = ZufallsPerson();
                m.personPuffer = PersonPuffer;
                PersonSchreiben();
                // Overwrites the current person in place, without reordering.
                m.aktuelle().daten = m.personPuffer;
            }
            break;
        case 8:
        // Two cases, so sorting comes up twice as often.
        case 9: {
            const bool nachName = Zahl(0, 1) == 1;
            Sortieren(nachName ? SortierungName : SortierungMatrikelnummer);
            m.sortieren(nachName);
            break;
        }
        case 10:
        case 11:
            if (!leer) {
                KlausurPuffer = ZufallsKlausur();
                m.klausurPuffer = KlausurPuffer;
                KlausurEinfuegen();
                auto& kette = m.aktuelle().klausuren;
                // The exam goes behind the current one, or to the front when the index is -1, and
                // becomes current.
                kette.insert(kette.begin() + (m.klausur + 1), m.klausurPuffer);
                ++m.klausur;
            }
            break;
        case 12:
            if (!KeineKlausur()) {
                KlausurPuffer = ZufallsKlausur();
                m.klausurPuffer = KlausurPuffer;
                KlausurSchreiben();
                m.aktuelle().klausuren[static_cast<std::size_t>(m.klausur)] = m.klausurPuffer;
            }
            break;
        case 13: {
            const TNachbarn n = KlausurNachbarn();
            // Forward half of the time when possible, else back. Otherwise the current exam is
            // re-read, which only empties the name when there is none.
            if (Zahl(0, 1) == 0 && n.Nachfolger) {
                NaechsteKlausur();
                ++m.klausur;
                m.klausurLesen();
            } else if (n.Vorgaenger) {
                VorherigeKlausur();
                --m.klausur;
                m.klausurLesen();
            } else {
                KlausurLesen();
                m.klausurLesen();
            }
            break;
        }
        case 14:
            if (!KeineKlausur()) {
                KlausurLoeschen();
                auto& kette = m.aktuelle().klausuren;
                // The index now names the successor, or moves back when the last exam went. An
                // emptied chain gets -1 and an emptied buffer name; otherwise the buffer is kept.
                kette.erase(kette.begin() + m.klausur);
                if (kette.empty()) {
                    m.klausur = -1;
                    m.klausurPuffer.Fachname.leeren();
                } else if (m.klausur == static_cast<int>(kette.size())) {
                    --m.klausur;
                }
            }
            break;
        case 15:
            if (!leer) {
                KlausurenLoeschen();
                m.klausurenLoeschen();
            }
            break;
        case 16:
            // Only one in 21 of these draws clears the whole list, so lists can grow.
            if (Zahl(0, 20) == 0) {
                ListeLeeren();
                while (m.person >= 0) {
                    m.personLoeschen();
                }
                m.klausur = -1;
            }
            break;
        case 17:
            ZurErstenKlausur();
            m.zurErstenKlausur();
            break;
        case 18:
            // One in four of these draws saves. Saving an empty list must fail with exactly that
            // one message.
            if (Zahl(0, 3) == 0) {
                Zieldatei = Pfad("m.dat");
                rekorder.leeren();
                const bool ok = Speichern();
                ASSERT_EQ(ok, !leer);
                ASSERT_EQ(rekorder.meldungen(), leer ? std::vector<std::string>{"Liste ist leer!"}
                                                     : std::vector<std::string>{});
                if (ok) {
                    // The snapshot is what the next loads must reproduce.
                    gespeichert = m.personen;
                    etwasGespeichert = true;
                }
            }
            break;
        case 19:
            if (etwasGespeichert && Zahl(0, 3) == 0) {
                Quelldatei = Pfad("m.dat");
                // A load of the last save must succeed. The exam cursor is then re-pointed, as
                // every caller does.
                ASSERT_TRUE(Laden());
                ZurErstenKlausur();
                m.laden(gespeichert);
            }
            break;
        case 20:
            // A damaged pair is refused and changes nothing.
            if (etwasGespeichert && Zahl(0, 3) == 0) {
                // The load must fail with one message and leave the list unchanged. Each person
                // read before the failure was created and released again, so both counters rise by
                // that number.
                const std::int32_t gelesen = BeschaedigtesPaarSchreiben();
                Quelldatei = Pfad("kaputt.dat");
                rekorder.leeren();
                ASSERT_FALSE(Laden());
                ASSERT_EQ(rekorder.meldungen().size(), 1u);
                m.neu += gelesen;
                m.entfernt += gelesen;
            }
            break;
        }
    }
};

TEST_F(ModellTest, ZufaelligeFolgenStimmenMitDemModellUeberein) {
    // With the default seed of 1 the run repeats. A failure names the step and the seed so the run
    // can be replayed.
    const long schritte = Umgebungszahl("KARTEIWART_MODELL_SCHRITTE", 200000);
    const auto saat = static_cast<std::uint64_t>(Umgebungszahl("KARTEIWART_MODELL_SAAT", 1));
    zufall.seed(saat);
    for (long i = 0; i < schritte; ++i) {
        Schritt();
        ASSERT_TRUE(Uebereinstimmung(m)) << "Schritt " << i << ", Saat " << saat;
        // The full walk is linear; check it often but not at every step of long lists.
        if (m.personen.size() < 64 || i % 16 == 0) {
            ASSERT_TRUE(InvariantenHalten()) << "Schritt " << i << ", Saat " << saat;
        }
        // Keep the lists small enough that every operation is met on short and long lists.
        if (m.personen.size() > 300) {
            // Past 300 persons both the list and the model are cleared, so the counters stay in
            // step.
            ListeLeeren();
            while (m.person >= 0) {
                m.personLoeschen();
            }
            m.klausur = -1;
        }
    }
    // Puts the number of steps into the test report.
    RecordProperty("schritte", std::to_string(schritte));
}

} // namespace

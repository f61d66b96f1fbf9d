/*
 * Tests saving and loading the pair of files: a person file of 204-byte records and an exam file
 * of 44-byte records, where each person's exams are followed by an all-zero 44-byte end record.
 * Hand-built byte images pin down the exact file layout, and a save of a loaded collection must
 * give the same bytes. Every failed load or save must report exactly one message, leave the memory
 * image taken by Speicherabbild unchanged and leave no descriptor open. Tests with write-protected
 * files run the operation in a child without root rights through OhneRootRechte and compare the
 * text report it returns.
 */
#include "Datentypen.h"
#include "Datentypen_Dateibild.h"
#include "Invarianten.h"
#include "Kindprozess.h"
#include "SpeicherTest.h"
#include "Speicherabbild.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using TNamen = std::vector<std::string>;
using TSammlung = std::vector<TPersonBeschreibung>;

// Tests compare the recorder's messages with these texts character for character, so any change of
// wording in the code under test must be made here too.
const std::string Oeffnungsfehler = "Öffnen der Datei ist nicht möglich!";
const std::string Formatfehler = "Die Datei paßt nicht zum Dateiformat!";
const std::string Speicherfehler = "Speichern fehlgeschlagen!";

// Uses SpeicherTest's test folder `ordner` and message recorder `rekorder` as they are.
class LadenSpeichernTest : public SpeicherTest {};

// Byte images written out by hand, independent of the code under test.
void Setzen(TBytes& ziel, std::size_t an, std::initializer_list<unsigned char> bytes) {
    // Overwrites in place and never grows `ziel`; the caller must make sure `an + bytes.size()`
    // fits.
    std::copy(bytes.begin(), bytes.end(), ziel.begin() + static_cast<std::ptrdiff_t>(an));
}
void TextSetzen(TBytes& ziel, std::size_t an, std::string_view text) {
    // A length byte followed by the characters: "Abel" at 4 puts 4 at byte 4 and the letters at
    // bytes 5 to 8. The rest of the field stays zero, as the images are zero-filled.
    ziel[an] = static_cast<unsigned char>(text.size());
    std::copy(text.begin(), text.end(), ziel.begin() + static_cast<std::ptrdiff_t>(an + 1));
}
// Joins the parts in the given order, as records follow one another in a file.
TBytes Verkettet(std::initializer_list<TBytes> teile) {
    TBytes alles;
    for (const auto& t : teile) {
        alles.insert(alles.end(), t.begin(), t.end());
    }
    return alles;
}

TEST_F(LadenSpeichernTest, GoldenesPaarZweiPersonenEineMitZweiKlausuren) {
    PersonEinordnen(PersonMit(1234, "Abel", "Anna"));
    AktuelleKlausur = nullptr;
    KlausurPuffer = KlausurMit("Mathematik", 36526.0, 87);
    KlausurEinfuegen();
    KlausurPuffer = KlausurMit("Physik", 36527.0, 100);
    KlausurEinfuegen();
    PersonEinordnen(PersonMit(5678, "Berg", "Bernd"));
    ZurErstenKlausur();

    ASSERT_TRUE(SpeichernUnter("kurs.dat"));
    // A successful save reports nothing and creates exactly two entries, the exam file named with
    // ".kls" in place of ".dat".
    EXPECT_TRUE(rekorder.meldungen().empty());
    EXPECT_EQ(ordner.eintraege(), (TNamen{"kurs.dat", "kurs.kls"}));

    // Person record: bytes 0 to 3 the number, low byte first (1234 is 0x04d2, so d2 04 00 00), the
    // name at 4, the first name at 35, and 8 at byte 201. Exam record: subject at 0, the eight
    // date bytes at 32 to 39, points at 40.
    TBytes a(204, 0);
    Setzen(a, 0, {0xd2, 0x04, 0x00, 0x00});
    TextSetzen(a, 4, "Abel");
    TextSetzen(a, 35, "Anna");
    a[201] = 8;
    TBytes b(204, 0);
    Setzen(b, 0, {0x2e, 0x16, 0x00, 0x00});
    TextSetzen(b, 4, "Berg");
    TextSetzen(b, 35, "Bernd");
    b[201] = 8;
    TBytes mathe(44, 0);
    TextSetzen(mathe, 0, "Mathematik");
    Setzen(mathe, 32, {0x00, 0x00, 0x00, 0x00, 0xc0, 0xd5, 0xe1, 0x40});
    mathe[40] = 87;
    TBytes physik(44, 0);
    TextSetzen(physik, 0, "Physik");
    Setzen(physik, 32, {0x00, 0x00, 0x00, 0x00, 0xe0, 0xd5, 0xe1, 0x40});
    physik[40] = 100;
    const TBytes ende(44, 0);

    const TBytes personen = DateiLesen(ordner.pfad("kurs.dat"));
    const TBytes klausuren = DateiLesen(ordner.pfad("kurs.kls"));
    // Two persons of 204 bytes give 408. Two exams plus one end record per person give 4 × 44 =
    // 176; Berg has no exams and still gets its end record.
    EXPECT_EQ(personen.size(), 408u);
    EXPECT_EQ(klausuren.size(), 176u);
    EXPECT_EQ(personen, Verkettet({a, b}));
    // Abel's exams come first, then Abel's end record, then Berg's.
    EXPECT_EQ(klausuren, Verkettet({mathe, physik, ende, ende}));
}

TEST_F(LadenSpeichernTest, SpeichernUndLadenGibtDieSammlungInNummernfolge) {
    // Built out of number order so that the loaded order shows the load sorts by number.
    const TSammlung sammlung = {
        {3003, {"C1", "C2"}}, {1001, {}}, {4004, {"D1"}}, {2002, {"B1", "B2", "B3"}}};
    SammlungAufbauen(sammlung);
    std::vector<TPersonBild> bilder;
    // These images are compared by index with the loaded list, which requires the built list to be
    // in the same number order as the loaded one.
    for (const TPersonKnoten* p : PersonenknotenVomAnfang()) {
        bilder.push_back(PersonBild(p->Daten));
    }
    ASSERT_TRUE(SpeichernUnter("kurs.dat"));
    const TBytes personen = DateiLesen(ordner.pfad("kurs.dat"));
    const TBytes klausuren = DateiLesen(ordner.pfad("kurs.kls"));
    ListeLeeren();

    ASSERT_TRUE(LadenVon("kurs.dat"));
    EXPECT_TRUE(rekorder.meldungen().empty());
    EXPECT_EQ(
        SammlungLesen(),
        (TSammlung{{1001, {}}, {2002, {"B1", "B2", "B3"}}, {3003, {"C1", "C2"}}, {4004, {"D1"}}}));
    // The exam cursor is left out because after a load it stays on the last exam read, which need
    // not belong to the current person.
    EXPECT_TRUE(InvariantenHalten({.KlausurcursorImAktuellen = false, .Nummernfolge = true}));
    // Every field of every record came back.
    std::size_t i = 0;
    for (const TPersonKnoten* p : PersonenknotenVomAnfang()) {
        EXPECT_EQ(PersonBild(p->Daten), bilder.at(i++));
        int k = 0;
        for (const TKlausurKnoten* e : KlausurknotenVon(p)) {
            ++k;
            // Relies on SammlungAufbauen giving the k-th exam of each person the date 36526 + k
            // and k points.
            EXPECT_EQ(static_cast<double>(e->Daten.Datum), 36526.0 + k);
            EXPECT_EQ(e->Daten.Punkte, k);
        }
    }

    // The loaded collection saves to the same bytes.
    ASSERT_TRUE(SpeichernUnter("wieder.dat"));
    // A byte-identical second save shows no field was lost or altered by the round trip.
    EXPECT_EQ(DateiLesen(ordner.pfad("wieder.dat")), personen);
    EXPECT_EQ(DateiLesen(ordner.pfad("wieder.kls")), klausuren);
}

TEST_F(LadenSpeichernTest, NachDemLadenStehtDerCursorAufDerErstenPerson) {
    SammlungAufbauen({{2002, {"B1", "B2"}}, {1001, {"A1"}}, {3003, {}}});
    ASSERT_TRUE(SpeichernUnter("kurs.dat"));
    ListeLeeren();
    // Both buffers are filled before the load to show what the load does to each of them.
    KlausurPuffer = KlausurMit("vorher");
    PersonPuffer = PersonMit(77, "Puffer");
    const TPerson personPuffer = PersonPuffer;

    ASSERT_TRUE(LadenVon("kurs.dat"));
    ASSERT_NE(AktuellePerson, nullptr);
    EXPECT_EQ(AktuellePerson->Daten.Matrikelnummer, 1001);
    EXPECT_EQ(AktuellePerson->Vorgaenger, nullptr);
    // The exam cursor is the caller's to place: it is on the last exam read, and the buffer
    // holds the last record read, an end record.
    ASSERT_NE(AktuelleKlausur, nullptr);
    // List order is 1001, 2002, 3003; 3003 has no exams, so the last exam read is 2002's second,
    // "B2".
    EXPECT_EQ(AktuelleKlausur->Daten.Fachname.str(), "B2");
    EXPECT_TRUE(KlausurPuffer.Fachname.leer());
    // Compared over the whole struct, padding included: the load never writes the person buffer.
    EXPECT_EQ(std::memcmp(&PersonPuffer, &personPuffer, sizeof(TPerson)), 0);
    EXPECT_TRUE(InvariantenHalten({.KlausurcursorImAktuellen = false, .Nummernfolge = true}));
}

TEST_F(LadenSpeichernTest, InNamensfolgeGespeichertInNummernfolgeGeladen) {
    PersonEinordnen(PersonMit(1001, "Zander"));
    AktuelleKlausur = nullptr;
    KlausurPuffer = KlausurMit("Z1");
    KlausurEinfuegen();
    PersonEinordnen(PersonMit(2002, "Meier"));
    AktuelleKlausur = nullptr;
    PersonEinordnen(PersonMit(3003, "Adam"));
    AktuelleKlausur = nullptr;
    KlausurPuffer = KlausurMit("A1");
    KlausurEinfuegen();
    KlausurPuffer = KlausurMit("A2");
    KlausurEinfuegen();
    ZurErstenKlausur();
    // Name order: Adam 3003, Meier 2002, Zander 1001.
    Sortieren(SortierungName);
    ASSERT_EQ(MatrikelnummernVomAnfang(), (std::vector<std::int32_t>{3003, 2002, 1001}));

    ASSERT_TRUE(SpeichernUnter("kurs.dat"));
    const TBytes personen = DateiLesen(ordner.pfad("kurs.dat"));
    ASSERT_EQ(personen.size(), 3 * 204u);
    // The file holds list order: 3003 (0x0bbb), 2002 (0x07d2), 1001 (0x03e9).
    EXPECT_EQ(personen[0], 0xbb);
    EXPECT_EQ(personen[204], 0xd2);
    EXPECT_EQ(personen[408], 0xe9);
    // Three exams plus one end record for each of the three persons: 6 × 44 bytes.
    EXPECT_EQ(DateiLesen(ordner.pfad("kurs.kls")).size(), (3 + 3) * 44u);

    ASSERT_TRUE(LadenVon("kurs.dat"));
    // The load restores number order, and each person's exams travel with it.
    EXPECT_EQ(SammlungLesen(), (TSammlung{{1001, {"Z1"}}, {2002, {}}, {3003, {"A1", "A2"}}}));
}

TEST_F(LadenSpeichernTest, SpeichernLaesstDenSpeicherUnberuehrt) {
    SammlungAufbauen({{1, {"a", "b", "c", "d"}}, {2, {"e", "f", "g", "h"}}, {3, {"i"}}});
    // Moves to the second person's third exam so that the cursors are mid-list when saving.
    ZumAnfang();
    NaechstePerson();
    NaechsteKlausur();
    NaechsteKlausur();
    ASSERT_EQ(AktuelleKlausur->Daten.Fachname.str(), "g");
    KlausurPuffer = KlausurMit("in Bearbeitung");
    // Covers the list, both cursors and the exam buffer being edited; saving must change none of
    // them.
    const TSpeicherabbild vorher = Speicherabbild();

    ASSERT_TRUE(SpeichernUnter("kurs.dat"));
    EXPECT_EQ(Speicherabbild(), vorher);
}

TEST_F(LadenSpeichernTest, PersonOhneKlausurenSchreibtNurIhrenEndesatz) {
    SammlungAufbauen({{42, {}}});
    ASSERT_TRUE(SpeichernUnter("kurs.dat"));
    // Exactly one all-zero record: a person without exams writes only its end record.
    EXPECT_EQ(DateiLesen(ordner.pfad("kurs.kls")), TBytes(44, 0));
    EXPECT_EQ(DateiLesen(ordner.pfad("kurs.dat")).size(), 204u);
}

TEST_F(LadenSpeichernTest, LeereListeWirdNichtGespeichert) {
    EXPECT_FALSE(SpeichernUnter("kurs.dat"));
    // An empty list gives one message and creates no file, not even an empty pair.
    EXPECT_EQ(rekorder.meldungen(), TNamen{"Liste ist leer!"});
    EXPECT_TRUE(ordner.eintraege().empty());
}

TEST_F(LadenSpeichernTest, LeeresPaarErsetztDieListeDurchEineLeere) {
    DateiSchreiben(ordner.pfad("leer.dat"), {});
    DateiSchreiben(ordner.pfad("leer.kls"), {});
    // Releasing a list whose current person has exams empties the exam buffer; nothing read
    // from the files changes it afterwards.
    struct Fall {
        TSammlung alt;
        bool pufferLeer;
    };
    for (const Fall& f :
         {Fall{{{1, {"x"}}, {2, {}}}, true}, Fall{{{1, {}}}, false}, Fall{{}, false}}) {
        SCOPED_TRACE(f.alt.size());
        SammlungAufbauen(f.alt);
        KlausurPuffer = KlausurMit("Puffer", 40000.0, 9);
        // Two empty files are a valid pair holding no persons, so the load succeeds.
        EXPECT_TRUE(LadenVon("leer.dat"));
        EXPECT_TRUE(rekorder.meldungen().empty());
        EXPECT_TRUE(ListeLeer());
        EXPECT_EQ(AktuelleKlausur, nullptr);
        // Every node created is released again, whichever list was there before.
        EXPECT_EQ(AnzahlNew, AnzahlDispose);
        EXPECT_EQ(KlausurPuffer.Fachname.leer(), f.pufferLeer);
        // Where the buffer is emptied, only the subject is cleared; the date stays 40000 in each
        // case.
        EXPECT_EQ(static_cast<double>(KlausurPuffer.Datum), 40000.0);
    }
}

// Every way a load can fail: the message, and memory exactly as it was.
TEST_F(LadenSpeichernTest, FehlgeschlagenesLadenLaesstAllesWieEsWar) {
    SammlungAufbauen({{5, {"Fünf"}}, {9, {}}, {7, {"S1", "S2"}}});
    ASSERT_TRUE(SpeichernUnter("gut.dat"));
    const TBytes gutePersonen = DateiLesen(ordner.pfad("gut.dat"));
    const TBytes guteKlausuren = DateiLesen(ordner.pfad("gut.kls"));
    ZumAnfang();
    NaechstePerson();
    KlausurPuffer = KlausurMit("ungespeichert");
    PersonPuffer = PersonMit(4711, "Eingabe");

    ::mkdir(ordner.pfad("ordner.dat").c_str(), 0755);
    DateiSchreiben(ordner.pfad("ordner.kls"), guteKlausuren);
    DateiSchreiben(ordner.pfad("kordner.dat"), gutePersonen);
    ::mkdir(ordner.pfad("kordner.kls").c_str(), 0755);
    ::mkfifo(ordner.pfad("rohr.dat").c_str(), 0644);
    DateiSchreiben(ordner.pfad("rohr.kls"), guteKlausuren);
    DateiSchreiben(ordner.pfad("krohr.dat"), gutePersonen);
    ::mkfifo(ordner.pfad("krohr.kls").c_str(), 0644);
    // No exam file at all, or an empty exam file, both give the open message, not the format
    // message.
    DateiSchreiben(ordner.pfad("ohnekls.dat"), gutePersonen);
    DateiSchreiben(ordner.pfad("leerkls.dat"), gutePersonen);
    DateiSchreiben(ordner.pfad("leerkls.kls"), {});
    // One byte too many or too few, a single byte, and 205 bytes all break the rule that the
    // person file is a whole number of 204-byte records.
    TBytes lang = gutePersonen;
    lang.push_back(0);
    DateiSchreiben(ordner.pfad("lang.dat"), lang);
    DateiSchreiben(ordner.pfad("lang.kls"), guteKlausuren);
    DateiSchreiben(ordner.pfad("kurz.dat"), TBytes(gutePersonen.begin(), gutePersonen.end() - 1));
    DateiSchreiben(ordner.pfad("kurz.kls"), guteKlausuren);
    DateiSchreiben(ordner.pfad("eins.dat"), {1});
    DateiSchreiben(ordner.pfad("p205.dat"), TBytes(205, 0));
    DateiSchreiben(ordner.pfad("p205.kls"), TBytes(44, 0));

    struct Fall {
        std::string name; // in the test folder; empty: Quelldatei is empty
        std::string meldung;
    };
    const std::vector<Fall> faelle = {
        {"fehlt.dat", Oeffnungsfehler},   {"ohnekls.dat", Oeffnungsfehler},
        {"leerkls.dat", Oeffnungsfehler}, {"ordner.dat", Oeffnungsfehler},
        {"kordner.dat", Oeffnungsfehler}, {"rohr.dat", Oeffnungsfehler},
        {"krohr.dat", Oeffnungsfehler},   {"", Oeffnungsfehler},
        {"lang.dat", Formatfehler},       {"kurz.dat", Formatfehler},
        {"eins.dat", Formatfehler},       {"p205.dat", Formatfehler},
    };
    // One snapshot for all cases: each failure must also keep the cursors and buffers set above.
    const TSpeicherabbild vorher = Speicherabbild();
    const int deskriptoren = OffeneDeskriptoren();
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name.empty() ? "(leerer Name)" : f.name);
        rekorder.leeren();
        // The empty name is set directly, without going through LadenVon.
        Quelldatei = f.name.empty() ? "" : ordner.pfad(f.name);
        EXPECT_FALSE(Laden());
        EXPECT_EQ(rekorder.meldungen(), TNamen{f.meldung});
        EXPECT_EQ(Speicherabbild(), vorher);
        EXPECT_FALSE(KlausurDatei.Offen());
        EXPECT_EQ(OffeneDeskriptoren(), deskriptoren);
    }
}

TEST_F(LadenSpeichernTest, KlausurdateiAnJederStelleAbgeschnitten) {
    SammlungAufbauen({{1, {"a", "b"}}, {2, {}}, {3, {"c", "d", "e"}}, {4, {"f"}}, {5, {"g", "h"}}});
    ASSERT_TRUE(SpeichernUnter("kurs.dat"));
    const TBytes klausuren = DateiLesen(ordner.pfad("kurs.kls"));
    // Eight exams plus five end records, so the cuts run from 0 to 571 bytes.
    ASSERT_EQ(klausuren.size(), (8 + 5) * 44u);
    const TSammlung sammlung = SammlungLesen();
    ListeLeeren();
    // A different collection is loaded before the cuts, so that a partial load would be visible in
    // the snapshot.
    SammlungAufbauen({{99, {"alt"}}});
    const TSpeicherabbild vorher = Speicherabbild();

    // Every cut, on a record boundary or inside a record, loses at least the last end record.
    for (std::size_t laenge = 0; laenge < klausuren.size(); ++laenge) {
        SCOPED_TRACE("Klausurdatei mit " + std::to_string(laenge) + " Bytes");
        DateiSchreiben(
            ordner.pfad("kurs.kls"),
            TBytes(klausuren.begin(), klausuren.begin() + static_cast<std::ptrdiff_t>(laenge)));
        EXPECT_FALSE(LadenVon("kurs.dat"));
        // A cut exam file is reported as not openable rather than as a format error.
        EXPECT_EQ(rekorder.meldungen(), TNamen{Oeffnungsfehler});
        // Stops at the first cut that changes memory instead of repeating the failure for every
        // following length.
        ASSERT_EQ(Speicherabbild(), vorher);
    }

    // Records after the last end record are never read.
    TBytes mehr = klausuren;
    KlausurPuffer = KlausurMit("zuviel");
    const auto zuviel = KlausurBild(KlausurPuffer);
    mehr.insert(mehr.end(), zuviel.begin(), zuviel.end());
    mehr.insert(mehr.end(), 44, 0);
    mehr.insert(mehr.end(), 10, 0xEE);
    DateiSchreiben(ordner.pfad("kurs.kls"), mehr);
    EXPECT_TRUE(LadenVon("kurs.dat"));
    EXPECT_TRUE(rekorder.meldungen().empty());
    EXPECT_EQ(SammlungLesen(), sammlung);
}

TEST_F(LadenSpeichernTest, NamenOhneVierstelligeEndungInBeideRichtungen) {
    // Relative names, so that short ones stay short; the folder is the working directory.
    struct Fall {
        std::string person;
        std::string klausur;
    };
    // The exam name replaces the last four characters with ".kls": "kursliste" gives "kursl.kls",
    // "abcd" gives ".kls", "kurs.data" gives "kurs..kls"; "a.b", with fewer than four, gets ".kls"
    // appended.
    const std::vector<Fall> faelle = {
        {"kursliste", "kursl.kls"},
        {"abcd", ".kls"},
        {"a.b", "a.b.kls"},
        {"kurs.data", "kurs..kls"},
    };
    SammlungAufbauen({{1, {"x", "y"}}, {2, {"z"}}});
    const TSammlung sammlung = SammlungLesen();
    const auto vorher = std::filesystem::current_path();
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.person);
        // A fresh folder per case, made the working directory so that relative names land in it;
        // the old directory is restored before any check.
        TTestordner eigener;
        std::filesystem::current_path(eigener.pfad());
        Zieldatei = f.person;
        const bool gespeichert = Speichern();
        TNamen erwartet = {f.person, f.klausur};
        // Sorted to match the folder listing.
        std::sort(erwartet.begin(), erwartet.end());
        const TNamen eintraege = eigener.eintraege();

        Quelldatei = f.person;
        const bool geladen = Laden();
        const TSammlung geladene = SammlungLesen();
        // Without the derived exam file the load finds nothing to pair with.
        ::unlink(f.klausur.c_str());
        rekorder.leeren();
        const bool ohneKlausurdatei = Laden();
        std::filesystem::current_path(vorher);

        EXPECT_TRUE(gespeichert);
        EXPECT_EQ(eintraege, erwartet);
        EXPECT_TRUE(geladen);
        EXPECT_EQ(geladene, sammlung);
        EXPECT_FALSE(ohneKlausurdatei);
        EXPECT_EQ(rekorder.meldungen(), TNamen{Oeffnungsfehler});
    }
}

TEST_F(LadenSpeichernTest, UngeeigneteZieleWerdenNichtBeschrieben) {
    SammlungAufbauen({{1, {"x"}}});
    ::mkdir(ordner.pfad("ordner").c_str(), 0755);
    ::mkdir(ordner.pfad("k.kls").c_str(), 0755);
    // "x.kls" as a person name derives "x.kls" again, so both files would have the same name.
    DateiSchreiben(ordner.pfad("x.kls"), {1, 2, 3});
    struct Fall {
        std::string ziel;
        const char* warum;
    };
    const std::vector<Fall> faelle = {
        {ordner.pfad("ordner"), "das Ziel ist ein Ordner"},
        {ordner.pfad("k.dat"), "die Klausurdatei wäre ein Ordner"},
        {ordner.pfad("x.kls"), "Personen- und Klausurdatei hätten denselben Namen"},
        {ordner.pfad("fehlt/kurs.dat"), "der Ordner fehlt"},
        {"", "kein Name"},
    };
    const TSpeicherabbild vorher = Speicherabbild();
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.warum);
        rekorder.leeren();
        Zieldatei = f.ziel;
        EXPECT_FALSE(Speichern());
        EXPECT_EQ(rekorder.meldungen(), TNamen{Speicherfehler});
        // A failed save creates nothing, removes nothing and leaves the existing "x.kls" as it
        // was.
        EXPECT_EQ(ordner.eintraege(), (TNamen{"k.kls", "ordner", "x.kls"}));
        EXPECT_EQ(DateiLesen(ordner.pfad("x.kls")), (TBytes{1, 2, 3}));
        EXPECT_EQ(Speicherabbild(), vorher);
    }
}

// The child reports the outcome of one load or save as text.
std::string Bericht(bool ergebnis, const Meldungsrekorder& rekorder, bool speicherGleich) {
    std::string meldungen;
    for (const auto& m : rekorder.meldungen()) {
        meldungen += m + ";";
    }
    return std::string(ergebnis ? "true" : "false") + " | " + meldungen + " | " +
           (speicherGleich ? "Speicher unverändert" : "Speicher verändert");
}

// Hands the test folder and everything in it to the child's user, then write-protects
// `geschuetzt`.
void OrdnerUebergeben(const TTestordner& ordner, const std::string& geschuetzt, unsigned uid,
                      unsigned gid) {
    // Every entry and the folder itself must belong to the child's user; any failed call throws
    // instead of running with wrong ownership.
    for (const auto& n : ordner.eintraege()) {
        if (::chown(ordner.pfad(n).c_str(), uid, gid) != 0) {
            throw std::runtime_error("chown " + n);
        }
    }
    if (::chown(ordner.pfad().c_str(), uid, gid) != 0 ||
        ::chmod(ordner.pfad(geschuetzt).c_str(), 0444) != 0) {
        throw std::runtime_error("Rechte nicht zu setzen");
    }
}

// A pair whose person file or exam file is write-protected must fail to load with the open
// message, although mode 0444 still allows reading.
TEST_F(LadenSpeichernTest, SchreibgeschuetzteDateienLassenSichNichtLaden) {
    SammlungAufbauen({{1, {"x"}}, {2, {}}});
    ASSERT_TRUE(SpeichernUnter("frei.dat"));
    ASSERT_TRUE(SpeichernUnter("p.dat"));
    ASSERT_TRUE(SpeichernUnter("k.dat"));
    for (const auto& [name, geschuetzt] :
         {std::pair<std::string, std::string>{"p.dat", "p.dat"}, {"k.dat", "k.kls"}}) {
        SCOPED_TRACE(geschuetzt + " schreibgeschützt");
        const auto ergebnis = OhneRootRechte(
            [&, geschuetzt = geschuetzt](unsigned uid, unsigned gid) {
                OrdnerUebergeben(ordner, geschuetzt, uid, gid);
            },
            [&, name = name] {
                // The same user loads an unprotected pair from the same folder.
                const bool frei = LadenVon("frei.dat");
                const TSpeicherabbild vorher = Speicherabbild();
                const bool geladen = LadenVon(name);
                return std::string(frei ? "frei geladen | " : "frei nicht geladen | ") +
                       Bericht(geladen, rekorder, Speicherabbild() == vorher);
            });
        if (ergebnis.uebersprungen) {
            GTEST_SKIP() << ergebnis.bericht;
        }
        // The report holds the free load, the result, the one message and an unchanged memory
        // image.
        EXPECT_EQ(ergebnis.bericht,
                  "frei geladen | false | " + Oeffnungsfehler + "; | Speicher unverändert");
    }
}

TEST_F(LadenSpeichernTest, SchreibgeschuetzteZieleWerdenNichtUeberschrieben) {
    SammlungAufbauen({{1, {"x"}}});
    // Existing targets with one known byte each, to detect any overwrite.
    DateiSchreiben(ordner.pfad("p.dat"), {1});
    DateiSchreiben(ordner.pfad("p.kls"), {2});
    DateiSchreiben(ordner.pfad("k.dat"), {3});
    DateiSchreiben(ordner.pfad("k.kls"), {4});
    struct Fall {
        std::string name;
        std::string geschuetzt;
    };
    for (const Fall& f : {Fall{"p.dat", "p.dat"}, Fall{"k.dat", "k.kls"}}) {
        SCOPED_TRACE(f.geschuetzt + " schreibgeschützt");
        const auto ergebnis = OhneRootRechte(
            [&](unsigned uid, unsigned gid) { OrdnerUebergeben(ordner, f.geschuetzt, uid, gid); },
            [&] {
                // The free save shows the user can write into the folder, so the failure comes
                // from the protected file.
                const bool frei = SpeichernUnter("frei.dat");
                const TSpeicherabbild vorher = Speicherabbild();
                const bool gespeichert = SpeichernUnter(f.name);
                return std::string(frei ? "frei gespeichert | " : "frei nicht gespeichert | ") +
                       Bericht(gespeichert, rekorder, Speicherabbild() == vorher);
            });
        if (ergebnis.uebersprungen) {
            GTEST_SKIP() << ergebnis.bericht;
        }
        EXPECT_EQ(ergebnis.bericht,
                  "frei gespeichert | false | " + Speicherfehler + "; | Speicher unverändert");
        // No new entries beyond the free pair: a failed save leaves no partial file behind.
        EXPECT_EQ(ordner.eintraege(),
                  (TNamen{"frei.dat", "frei.kls", "k.dat", "k.kls", "p.dat", "p.kls"}));
    }
    // The protected and unprotected files of both targets keep their original bytes.
    EXPECT_EQ(DateiLesen(ordner.pfad("p.dat")), TBytes{1});
    EXPECT_EQ(DateiLesen(ordner.pfad("p.kls")), TBytes{2});
    EXPECT_EQ(DateiLesen(ordner.pfad("k.dat")), TBytes{3});
    EXPECT_EQ(DateiLesen(ordner.pfad("k.kls")), TBytes{4});
}

TEST_F(LadenSpeichernTest, LadenUndSpeichernLassenKeineDateiOffen) {
    SammlungAufbauen({{1, {"x"}}, {2, {"y", "z"}}});
    // Counted after the collection is built, so that only the loads and saves below count, failed
    // ones included.
    const int vorher = OffeneDeskriptoren();
    ASSERT_TRUE(SpeichernUnter("kurs.dat"));
    ASSERT_TRUE(LadenVon("kurs.dat"));
    EXPECT_FALSE(LadenVon("fehlt.dat"));
    EXPECT_FALSE(SpeichernUnter("fehlt/kurs.dat"));
    EXPECT_FALSE(KlausurDatei.Offen());
    EXPECT_EQ(OffeneDeskriptoren(), vorher);
}

} // namespace

#include "kern/Dateiersatz.h"
#include "Kindprozess.h"
#include "Testordner.h"
#include "kern/SatzDatei.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using plattform::EEAFehler;
using plattform::TDateiersatz;
using plattform::TSatzDatei;
using TSatz = std::array<unsigned char, 2>;
using TNamen = std::vector<std::string>;

class DateiersatzTest : public ::testing::Test {
protected:
    void TearDown() override {
        plattform::EAEinspeisungBeenden();
        plattform::UeberbleibselalterSetzen(std::nullopt);
    }

    // Writes `a` and `b` (one record each) to replace the two targets.
    void ZweiErsetzen(const std::string& zielA, const std::string& zielB, TSatz a, TSatz b) {
        TSatzDatei dateiA;
        TSatzDatei dateiB;
        TDateiersatz ersatzA(dateiA, zielA);
        TDateiersatz ersatzB(dateiB, zielB);
        ersatzA.Anlegen(2);
        ersatzB.Anlegen(2);
        dateiA.Schreiben(a);
        dateiB.Schreiben(b);
        TDateiersatz* const beide[] = {&ersatzA, &ersatzB};
        plattform::Einsetzen(beide);
    }

    unsigned Rechte(const std::string& name) {
        struct stat st {};
        ::stat(name.c_str(), &st);
        return st.st_mode & 07777;
    }

    TTestordner ordner;
};

TEST_F(DateiersatzTest, ErsetztBeideUndLaesstNichtsZurueck) {
    DateiSchreiben(ordner.pfad("a"), {9, 9, 9});
    ZweiErsetzen(ordner.pfad("a"), ordner.pfad("b"), {1, 2}, {3, 4});
    EXPECT_EQ(DateiLesen(ordner.pfad("a")), (TBytes{1, 2}));
    EXPECT_EQ(DateiLesen(ordner.pfad("b")), (TBytes{3, 4}));
    EXPECT_EQ(ordner.eintraege(), (TNamen{"a", "b"}));
}

TEST_F(DateiersatzTest, RechteDerAltenDateiBleibenNeueDateiWieGewohnt) {
    DateiSchreiben(ordner.pfad("a"), {9});
    ::chmod(ordner.pfad("a").c_str(), 0640);
    const mode_t vorher = ::umask(022);
    ZweiErsetzen(ordner.pfad("a"), ordner.pfad("b"), {1, 2}, {3, 4});
    ::umask(vorher);
    EXPECT_EQ(Rechte(ordner.pfad("a")), 0640u);
    EXPECT_EQ(Rechte(ordner.pfad("b")), 0644u);
}

TEST_F(DateiersatzTest, SymbolischeVerknuepfungWirdDurchschrieben) {
    ::mkdir(ordner.pfad("echt").c_str(), 0755);
    DateiSchreiben(ordner.pfad("echt/a"), {9});
    ASSERT_EQ(::symlink("echt/a", ordner.pfad("verweis").c_str()), 0);
    ZweiErsetzen(ordner.pfad("verweis"), ordner.pfad("b"), {1, 2}, {3, 4});
    EXPECT_TRUE(std::filesystem::is_symlink(ordner.pfad("verweis")));
    EXPECT_EQ(DateiLesen(ordner.pfad("echt/a")), (TBytes{1, 2}));
    EXPECT_EQ(ordner.eintraege(), (TNamen{"b", "echt", "verweis"}));
}

TEST_F(DateiersatzTest, UngeeigneteZieleBleibenUnberuehrt) {
    DateiSchreiben(ordner.pfad("a"), {9});
    ::mkdir(ordner.pfad("ordner").c_str(), 0755);
    ::mkfifo(ordner.pfad("rohr").c_str(), 0644);
    ASSERT_EQ(::symlink("a", ordner.pfad("auch-a").c_str()), 0);
    struct Fall {
        std::string zielA;
        std::string zielB;
    };
    const std::vector<Fall> faelle = {
        {ordner.pfad("ordner"), ordner.pfad("b")},
        {ordner.pfad("b"), ordner.pfad("ordner")},
        {ordner.pfad("rohr"), ordner.pfad("b")},
        {ordner.pfad("a"), ordner.pfad("a")},
        {ordner.pfad("auch-a"), ordner.pfad("a")},
        {ordner.pfad("fehlt/a"), ordner.pfad("b")},
        {"", ordner.pfad("b")},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.zielA + " / " + f.zielB);
        EXPECT_THROW(ZweiErsetzen(f.zielA, f.zielB, {1, 2}, {3, 4}), EEAFehler);
        EXPECT_EQ(ordner.eintraege(), (TNamen{"a", "auch-a", "ordner", "rohr"}));
        EXPECT_EQ(DateiLesen(ordner.pfad("a")), TBytes{9});
    }
}

TEST_F(DateiersatzTest, SchreibgeschuetztesZielBleibtGeschuetzt) {
    // A rename would replace a write-protected file in a writable folder; the protection must
    // win, as it would when the file were written in place.
    DateiSchreiben(ordner.pfad("a"), {9});
    const auto ergebnis = OhneRootRechte(
        [&](unsigned uid, unsigned gid) {
            if (::chown(ordner.pfad().c_str(), uid, gid) != 0 ||
                ::chown(ordner.pfad("a").c_str(), uid, gid) != 0 ||
                ::chmod(ordner.pfad("a").c_str(), 0444) != 0) {
                throw std::runtime_error("Rechte nicht zu setzen");
            }
        },
        [&] {
            try {
                ZweiErsetzen(ordner.pfad("a"), ordner.pfad("b"), {1, 2}, {3, 4});
                return std::string("ersetzt");
            } catch (const EEAFehler&) {
                return std::string("abgelehnt");
            }
        });
    if (ergebnis.uebersprungen) {
        GTEST_SKIP() << ergebnis.bericht;
    }
    EXPECT_EQ(ergebnis.bericht, "abgelehnt");
    EXPECT_EQ(DateiLesen(ordner.pfad("a")), TBytes{9});
    EXPECT_EQ(ordner.eintraege(), TNamen{"a"});
}

TEST_F(DateiersatzTest, AbbruchVorDemEinsetzenRaeumtAuf) {
    DateiSchreiben(ordner.pfad("a"), {9});
    {
        TSatzDatei datei;
        TDateiersatz ersatz(datei, ordner.pfad("a"));
        ersatz.Anlegen(2);
        datei.Schreiben(TSatz{1, 2});
        EXPECT_EQ(ordner.eintraege().size(), 2u) << "die neue Datei liegt neben dem Ziel";
    }
    EXPECT_EQ(ordner.eintraege(), TNamen{"a"});
    EXPECT_EQ(DateiLesen(ordner.pfad("a")), TBytes{9});
}

// Two targets "a" and "b" in `ordner`, with the names a replacement of both gives its fresh
// files and the old files' second names.
struct TPaar {
    explicit TPaar(const TTestordner& ordner)
        : a(ordner.pfad("a"))
        , b(ordner.pfad("b"))
        , neuA(ordner.pfad(".a.0000000a.neu"))
        , altA(ordner.pfad(".a.0000000b.alt"))
        , neuB(ordner.pfad(".b.0000000c.neu"))
        , altB(ordner.pfad(".b.0000000d.alt")) {}
    std::string a, b, neuA, altA, neuB, altB;
};

// A journal as a replacement writes it: for each target, the target, its fresh file and the
// old file's second name (empty without an old file); whole only with its end mark.
TBytes Protokollbytes(const std::vector<std::string>& teile, bool mitEnde = true) {
    std::string bytes("Karteiwart-Ersatz 1", 20);
    for (const std::string& t : teile) {
        bytes += t;
        bytes += '\0';
    }
    if (mitEnde) {
        bytes += std::string("Ende", 5);
    }
    return TBytes(bytes.begin(), bytes.end());
}

// A replacement stopped between its renames leaves its journal beside the last target.
// Nachholen completes it, but only when the journal is whole and names nothing but the
// replacement's own files beside their targets; anything else is left exactly as it is.
TEST_F(DateiersatzTest, NachholenFolgtNurEinemEigenenProtokoll) {
    const auto [a, b, neuA, altA, neuB, altB] = TPaar(ordner);
    const std::string fremd = ordner.pfad("fremd");

    // What stands under b, the last target, when Nachholen comes.
    enum class TB {
        Alt,         // its old file, also kept under a second name
        Fehlt,       // nothing: there was no old file
        Fremd,       // there was no old file, but another program has put one there since
        ZweiterName, // the fresh file, by a second name whose first was not yet removed
    };
    struct TFall {
        const char* was;
        TBytes protokoll;
        bool ersteEingesetzt; // a was renamed before the stop
        bool vollendet;
        TB b = TB::Alt;
    };
    const auto ohneAltB = Protokollbytes({a, neuA, altA, b, neuB, ""});
    const TFall faelle[] = {
        {"vor dem ersten Umbenennen", Protokollbytes({a, neuA, altA, b, neuB, altB}), false, true},
        {"zwischen den Umbenennungen", Protokollbytes({a, neuA, altA, b, neuB, altB}), true, true},
        {"ohne alte Datei", ohneAltB, false, true, TB::Fehlt},
        {"ohne alte Datei, zwischen den Umbenennungen", ohneAltB, true, true, TB::Fehlt},
        {"ohne alte Datei, eingesetzt als zweiter Name", ohneAltB, true, true, TB::ZweiterName},
        {"ohne alte Datei, seither eine fremde", ohneAltB, false, false, TB::Fremd},
        {"ohne alte Datei, seither eine fremde, zwischen den Umbenennungen", ohneAltB, true, false,
         TB::Fremd},
        {"ohne Endmarke", Protokollbytes({a, neuA, altA, b, neuB, altB}, false), false, false},
        {"unvollständiger Eintrag", Protokollbytes({a, neuA, altA, b, neuB}), false, false},
        {"fremde Datei als neue", Protokollbytes({a, fremd, altA, b, neuB, altB}), false, false},
        {"fremde Datei als alte", Protokollbytes({a, neuA, fremd, b, neuB, altB}), false, false},
        {"neue Datei in einem anderen Ordner",
         Protokollbytes({a, "/tmp/.a.0000000a.neu", altA, b, neuB, altB}), false, false},
        {"keine Hexadezimalziffern",
         Protokollbytes({a, ordner.pfad(".a.0000000z.neu"), altA, b, neuB, altB}), false, false},
        {"letztes Ziel nicht die Datei daneben", Protokollbytes({b, neuB, altB, a, neuA, altA}),
         false, false},
        {"relativer Pfad", Protokollbytes({"a", neuA, altA, b, neuB, altB}), false, false},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        for (const auto& name : ordner.eintraege()) {
            ::unlink(ordner.pfad(name).c_str());
        }
        DateiSchreiben(a, {9});
        DateiSchreiben(altA, {9});
        DateiSchreiben(neuB, {3, 4});
        switch (fall.b) {
        case TB::Alt:
            DateiSchreiben(b, {8});
            DateiSchreiben(altB, {8});
            break;
        case TB::Fehlt:
            break;
        case TB::Fremd:
            DateiSchreiben(b, {8});
            break;
        case TB::ZweiterName:
            ASSERT_EQ(::link(neuB.c_str(), b.c_str()), 0);
            break;
        }
        DateiSchreiben(fremd, {7});
        DateiSchreiben(fall.ersteEingesetzt ? a : neuA, {1, 2});
        DateiSchreiben(ordner.pfad(".b.ersatz"), fall.protokoll);
        const TNamen vorher = ordner.eintraege();

        if (fall.b == TB::Fremd) {
            // Another program's file is not replaced, and the pair is not read half done.
            EXPECT_THROW(plattform::Nachholen(b), EEAFehler);
        } else {
            plattform::Nachholen(b);
        }
        if (fall.vollendet) {
            EXPECT_EQ(DateiLesen(a), (TBytes{1, 2}));
            EXPECT_EQ(DateiLesen(b), (TBytes{3, 4}));
            EXPECT_EQ(ordner.eintraege(), (TNamen{"a", "b", "fremd"}));
        } else {
            EXPECT_EQ(DateiLesen(a), (fall.ersteEingesetzt ? TBytes{1, 2} : TBytes{9}));
            EXPECT_EQ(DateiLesen(b), TBytes{8});
            EXPECT_EQ(ordner.eintraege(), vorher);
        }
        EXPECT_EQ(DateiLesen(fremd), TBytes{7});
    }
    // Without a journal, nothing happens at all.
    for (const auto& name : ordner.eintraege()) {
        ::unlink(ordner.pfad(name).c_str());
    }
    DateiSchreiben(a, {9});
    DateiSchreiben(neuA, {1, 2});
    plattform::Nachholen(a);
    EXPECT_EQ(ordner.eintraege(), (TNamen{".a.0000000a.neu", "a"}));
}

// A file that appears under a target without an old file after Nachholen has looked, just
// before the fresh file is put there, stays too; what is left waits for the next attempt.
TEST_F(DateiersatzTest, NachholenErsetztAuchImLetztenAugenblickKeineFremdeDatei) {
    const auto [a, b, neuA, altA, neuB, altB] = TPaar(ordner);
    DateiSchreiben(a, {9});
    DateiSchreiben(altA, {9});
    DateiSchreiben(neuA, {1, 2});
    DateiSchreiben(neuB, {3, 4});
    DateiSchreiben(ordner.pfad(".b.ersatz"), Protokollbytes({a, neuA, altA, b, neuB, ""}));

    plattform::EAFehlerEinspeisen(0);
    const auto protokoll = plattform::ProtokollFinden(b);
    ASSERT_TRUE(protokoll && protokoll->Eigenes);
    // Nachholen looks as ProtokollFinden does, then puts a in place, then b.
    const std::size_t schauen = plattform::EAOperationen().size();
    plattform::EAEingriffEinspeisen(static_cast<std::int64_t>(schauen) + 2,
                                    [ziel = b] { DateiSchreiben(ziel, {8}); });
    EXPECT_THROW(plattform::Nachholen(b), EEAFehler);
    const std::vector<std::string> gezaehlt = plattform::EAOperationen();
    plattform::EAEinspeisungBeenden();
    ASSERT_EQ(gezaehlt.size(), schauen + 2);
    EXPECT_EQ(gezaehlt[schauen], "umbenennen");
    EXPECT_EQ(gezaehlt[schauen + 1], "umbenennen-ohne-ersetzen");
    EXPECT_EQ(DateiLesen(a), (TBytes{1, 2}));
    EXPECT_EQ(DateiLesen(b), TBytes{8});
    EXPECT_EQ(DateiLesen(neuB), (TBytes{3, 4}));
    EXPECT_EQ(ordner.eintraege(),
              (TNamen{".a.0000000b.alt", ".b.0000000c.neu", ".b.ersatz", "a", "b"}));
}

} // namespace

namespace {

// What killed replacements left beside a target is removed only when it is exactly one of ours
// for that target, unchanged long enough, and not the only name of an old file; and nothing
// at all while a journal lies beside the last target.
TEST_F(DateiersatzTest, UeberbleibselEntfernenNimmtNurEigeneAlteDateien) {
    const std::string a = ordner.pfad("a.dat");
    const std::string b = ordner.pfad("a.kls");
    struct TFall {
        const char* name;
        bool entfernt; // when old enough
    };
    const TFall faelle[] = {
        {".a.dat.0123abcd.neu", true},
        {".a.kls.89abcdef.neu", true},
        {".a.dat.00000001.ersatz-neu", true},
        {".a.dat.0000000a.alt", true},  // a second name of a.dat (made below)
        {".a.dat.0000000b.alt", false}, // an old file under its only name
        {".a.dat.0123abc.neu", false},  // seven digits
        {".a.dat.0123abcG.neu", false},
        {".a.dat.0123ABCD.neu", false},
        {".a.dat.0123abcd.neu2", false},
        {"a.dat.0123abcd.neu", false},  // not hidden
        {".b.dat.0123abcd.neu", false}, // another file's
        {".a.dat.0123abcd.ersatz", false},
        {".a.dat.ersatz.neu", false},
    };
    const auto anlegen = [&] {
        for (const auto& name : ordner.eintraege()) {
            std::filesystem::remove_all(ordner.pfad(name));
        }
        DateiSchreiben(a, {1});
        DateiSchreiben(b, {2});
        for (const TFall& f : faelle) {
            if (std::string_view(f.name) == ".a.dat.0000000a.alt") {
                ASSERT_EQ(::link(a.c_str(), ordner.pfad(f.name).c_str()), 0);
            } else {
                DateiSchreiben(ordner.pfad(f.name), {9});
            }
        }
        // A link to elsewhere and a folder under names of ours are no files of ours.
        ASSERT_EQ(::symlink(b.c_str(), ordner.pfad(".a.dat.0000000c.neu").c_str()), 0);
        ASSERT_EQ(::mkdir(ordner.pfad(".a.kls.0000000d.neu").c_str(), 0700), 0);
    };
    const std::string ziele[] = {b, a};

    // Just made: another process could still be at work on them.
    anlegen();
    const TNamen alle = ordner.eintraege();
    plattform::UeberbleibselEntfernen(ziele);
    EXPECT_EQ(ordner.eintraege(), alle);

    plattform::UeberbleibselalterSetzen(std::chrono::seconds(0));
    TNamen bleibt;
    for (const auto& name : alle) {
        const auto fall = std::find_if(std::begin(faelle), std::end(faelle),
                                       [&](const TFall& f) { return name == f.name; });
        if (fall == std::end(faelle) || !fall->entfernt) {
            bleibt.push_back(name);
        }
    }
    plattform::UeberbleibselEntfernen(ziele);
    EXPECT_EQ(ordner.eintraege(), bleibt);
    EXPECT_EQ(DateiLesen(a), TBytes{1});
    EXPECT_EQ(DateiLesen(b), TBytes{2});

    // With a journal beside the last target, whatever it is, everything stays for a look.
    anlegen();
    DateiSchreiben(ordner.pfad(".a.dat.ersatz"), {0});
    const TNamen mitProtokoll = ordner.eintraege();
    plattform::UeberbleibselEntfernen(ziele);
    EXPECT_EQ(ordner.eintraege(), mitProtokoll);
}

// A file written just as the second turns carries the new second at once, while the coarse
// clock some libraries read for "now" still shows the old one for up to a tick. Such a file
// must not count as written in the future, so with no age required it is old at once.
TEST_F(DateiersatzTest, EinDateiAmSekundenwechselIstNichtAusDerZukunft) {
    plattform::UeberbleibselalterSetzen(std::chrono::seconds(0));
    const std::string ziel = ordner.pfad("a.dat");
    const std::string rest = ordner.pfad(".a.dat.0123abcd.neu");
    DateiSchreiben(ziel, {1});
    const auto jetzt = [] {
        timespec t{};
        ::clock_gettime(CLOCK_REALTIME, &t);
        return t;
    };
    // Write and judge again and again from shortly before a second turns to shortly after.
    while (jetzt().tv_nsec < 950'000'000) {
    }
    const std::time_t vorher = jetzt().tv_sec;
    int runden = 0;
    for (timespec t = jetzt(); t.tv_sec == vorher || t.tv_nsec < 50'000'000; t = jetzt()) {
        DateiSchreiben(rest, {9});
        const auto gefunden = plattform::UeberbleibselFinden(ziel);
        ASSERT_EQ(gefunden.size(), 1u);
        ASSERT_FALSE(gefunden[0].Jung) << "nach " << runden << " Runden";
        ++runden;
    }
    EXPECT_GT(runden, 0);
}

} // namespace

namespace {

// A rename that cannot replace: whatever stands under the new name (a file, a link, also one
// to nothing, a folder) stays, and so does the file to be renamed.
TEST_F(DateiersatzTest, UmbenennenOhneErsetzenErsetztNichts) {
    const std::string neu = ordner.pfad(".x.12345678.neu");
    const std::string ziel = ordner.pfad("x");
    struct TFall {
        const char* was;
        void (*anlegen)(const std::string& ziel);
    };
    const TFall faelle[] = {
        {"eine Datei", [](const std::string& z) { DateiSchreiben(z, {7}); }},
        {"ein Link auf nichts",
         [](const std::string& z) { ASSERT_EQ(::symlink("/nirgends/da", z.c_str()), 0); }},
        {"ein Ordner", [](const std::string& z) { ASSERT_EQ(::mkdir(z.c_str(), 0700), 0); }},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        DateiSchreiben(neu, {1, 2});
        fall.anlegen(ziel);
        struct stat vorher {};
        ASSERT_EQ(::lstat(ziel.c_str(), &vorher), 0);
        try {
            plattform::UmbenennenOhneErsetzen(neu, ziel);
            ADD_FAILURE() << "ersetzt";
        } catch (const EEAFehler& e) {
            EXPECT_EQ(e.Fehlernummer(), EEXIST);
        }
        struct stat nachher {};
        ASSERT_EQ(::lstat(ziel.c_str(), &nachher), 0);
        EXPECT_EQ(nachher.st_ino, vorher.st_ino);
        EXPECT_EQ(DateiLesen(neu), (TBytes{1, 2}));
        std::filesystem::remove_all(ziel);
    }
    // Where nothing stands, it renames.
    plattform::UmbenennenOhneErsetzen(neu, ziel);
    EXPECT_EQ(DateiLesen(ziel), (TBytes{1, 2}));
    EXPECT_EQ(ordner.eintraege(), TNamen{"x"});
}

} // namespace

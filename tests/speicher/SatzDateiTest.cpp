/*
 * Exercises the record file TSatzDatei against real files, special devices and the counting fault
 * seam of the plattform layer. Most tests assign a name with Zuordnen, then open with Oeffnen or
 * create with Anlegen at a fixed record size. They check what Schreiben, Lesen, Groesse, Ende,
 * Leeren and Schliessen leave on disk. The seam is armed with EAFehlerEinspeisen and read back
 * with EAOperationen. Further tests cover DateiVorhanden and the byte count taken at opening.
 */
#include "kern/SatzDatei.h"
#include "Kindprozess.h"
#include "Testordner.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using plattform::EEAFehler;
using plattform::TSatzDatei;
using TSatz = std::array<unsigned char, 4>;

class SatzDateiTest : public ::testing::Test {
protected:
    // Ends fault injection even when a test failed before switching it off itself, so an armed
    // seam cannot carry over into the next test's file operations.
    void TearDown() override { plattform::EAEinspeisungBeenden(); }

    // Writes `inhalt` under `name` in the test folder and returns the full path, so a test starts
    // from exactly these bytes.
    std::string Datei(const std::string& name, const TBytes& inhalt) {
        DateiSchreiben(ordner.pfad(name), inhalt);
        return ordner.pfad(name);
    }

    TTestordner ordner;
};

// Three 4-byte records written after Anlegen lie back to back, 12 bytes in all. Reopened, Groesse
// counts 3 records and Ende turns true exactly after the third, so a fourth Lesen must throw.
TEST_F(SatzDateiTest, SchreibenUndWiederLesen) {
    TSatzDatei d;
    d.Zuordnen(ordner.pfad("s.dat"));
    d.Anlegen(4);
    d.Schreiben(TSatz{1, 2, 3, 4});
    d.Schreiben(TSatz{5, 6, 7, 8});
    d.Schreiben(TSatz{9, 10, 11, 12});
    d.Schliessen();
    EXPECT_FALSE(d.Offen());
    EXPECT_EQ(DateiLesen(ordner.pfad("s.dat")), (TBytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));

    d.Oeffnen(4);
    EXPECT_EQ(d.Groesse(), 3);
    std::vector<TSatz> gelesen;
    while (!d.Ende()) {
        TSatz s{};
        d.Lesen(s);
        gelesen.push_back(s);
    }
    EXPECT_EQ(gelesen, (std::vector<TSatz>{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}}));
    TSatz s{};
    EXPECT_THROW(d.Lesen(s), EEAFehler) << "hinter dem letzten Satz";
    d.Schliessen();
}

// Anlegen empties an existing 100-byte file at once, before any write or close, whatever the
// record size.
TEST_F(SatzDateiTest, AnlegenKuerztEineVorhandeneDateiSofort) {
    const auto name = Datei("s.dat", TBytes(100, 7));
    TSatzDatei d;
    d.Zuordnen(name);
    d.Anlegen(204);
    EXPECT_TRUE(DateiLesen(name).empty());
    EXPECT_EQ(d.Groesse(), 0);
    EXPECT_TRUE(d.Ende());
    d.Schliessen();
}

// The file holds 205 bytes, and Groesse is 205 divided by the record size, rounded down: 1 gives
// 205, 204 gives 1, 44 gives 4 (176 bytes, 29 left over), and 206 gives 0.
TEST_F(SatzDateiTest, GroesseZaehltGanzeSaetzeUndEinRestReichtNichtZumLesen) {
    const auto name = Datei("s.dat", TBytes(205, 1));
    struct Fall {
        std::size_t satzgroesse;
        std::int64_t groesse;
    };
    for (const Fall f : {Fall{1, 205}, Fall{204, 1}, Fall{44, 4}, Fall{206, 0}}) {
        TSatzDatei d;
        d.Zuordnen(name);
        d.Oeffnen(f.satzgroesse);
        EXPECT_EQ(d.Groesse(), f.groesse) << f.satzgroesse;
    }
    TSatzDatei d;
    d.Zuordnen(name);
    d.Oeffnen(204);
    std::array<unsigned char, 204> satz{};
    // With record size 204 one record reads, leaving one byte. Ende stays false, yet that byte is
    // too short for a record, so the next Lesen throws.
    d.Lesen(satz);
    EXPECT_FALSE(d.Ende()) << "ein Byte ist noch übrig";
    EXPECT_THROW(d.Lesen(satz), EEAFehler);
}

// Each case must throw EEAFehler and leave the file closed. The cases are a missing file, a
// folder, an empty name, and a path below a missing folder or below a regular file, each for
// opening and creating.
TEST_F(SatzDateiTest, OeffnenUndAnlegenScheiternMitDemEAFehler) {
    Datei("da.dat", {1});
    ::mkdir(ordner.pfad("ordner").c_str(), 0755);
    struct Fall {
        std::string name;
        bool anlegen;
    };
    const std::vector<Fall> faelle = {
        {ordner.pfad("fehlt.dat"), false},
        {ordner.pfad("ordner"), false},
        {"", false},
        {ordner.pfad("fehlt/neu.dat"), true},
        {ordner.pfad("ordner"), true},
        {"", true},
        {ordner.pfad("da.dat/unter.dat"), true},
        {ordner.pfad("da.dat/unter.dat"), false},
    };
    for (const auto& f : faelle) {
        TSatzDatei d;
        d.Zuordnen(f.name);
        // The streamed name and mode tell which case did not throw.
        EXPECT_THROW(f.anlegen ? d.Anlegen(4) : d.Oeffnen(4), EEAFehler)
            << f.name << (f.anlegen ? " anlegen" : " öffnen");
        EXPECT_FALSE(d.Offen());
    }
}

// In a child without root rights, with the file read-only (0444), both Oeffnen and Anlegen must
// fail with EACCES. The failed Anlegen must not truncate the 8 bytes.
TEST_F(SatzDateiTest, SchreibgeschuetzteDateiLaesstSichWederOeffnenNochAnlegen) {
    const auto name = Datei("s.dat", TBytes(8, 1));
    // The first lambda hands folder and file to the uid and gid it is given and makes the file
    // read-only. The second collects one report entry per attempt.
    const auto ergebnis = OhneRootRechte(
        [&](unsigned uid, unsigned gid) {
            if (::chown(ordner.pfad().c_str(), uid, gid) != 0 ||
                ::chown(name.c_str(), uid, gid) != 0 || ::chmod(name.c_str(), 0444) != 0) {
                throw std::runtime_error("Rechte nicht zu setzen");
            }
        },
        [&] {
            std::string bericht;
            TSatzDatei d;
            d.Zuordnen(name);
            try {
                d.Oeffnen(4);
                bericht += "geöffnet;";
            } catch (const EEAFehler& e) {
                bericht += e.Fehlernummer() == EACCES ? "öffnen: EACCES;" : "öffnen: anders;";
            }
            try {
                d.Anlegen(4);
                bericht += "angelegt;";
            } catch (const EEAFehler& e) {
                bericht += e.Fehlernummer() == EACCES ? "anlegen: EACCES;" : "anlegen: anders;";
            }
            return bericht;
        });
    // Where the child could not be set up, the report says why and the test is skipped rather than
    // failed.
    if (ergebnis.uebersprungen) {
        GTEST_SKIP() << ergebnis.bericht;
    }
    EXPECT_EQ(ergebnis.bericht, "öffnen: EACCES;anlegen: EACCES;");
    EXPECT_EQ(DateiLesen(name), TBytes(8, 1));
}

// DateiVorhanden is true only for a regular file, also when reached through a symbolic link.
// Folders, links to folders, dangling links, a FIFO, a device, a missing name and the empty name
// all give false.
TEST_F(SatzDateiTest, DateiVorhandenNurFuerDateien) {
    const auto datei = Datei("da.dat", {1});
    ::mkdir(ordner.pfad("ordner").c_str(), 0755);
    ::mkfifo(ordner.pfad("rohr").c_str(), 0644);
    ASSERT_EQ(::symlink(datei.c_str(), ordner.pfad("zur-datei").c_str()), 0);
    ASSERT_EQ(::symlink(ordner.pfad("ordner").c_str(), ordner.pfad("zum-ordner").c_str()), 0);
    ASSERT_EQ(::symlink(ordner.pfad("fehlt").c_str(), ordner.pfad("ins-leere").c_str()), 0);
    struct Fall {
        std::string name;
        bool vorhanden;
    };
    const std::vector<Fall> faelle = {
        {datei, true},
        {ordner.pfad("zur-datei"), true},
        {ordner.pfad("ordner"), false},
        {ordner.pfad("zum-ordner"), false},
        {ordner.pfad("ins-leere"), false},
        {ordner.pfad("rohr"), false},
        {ordner.pfad("fehlt"), false},
        {"/dev/null", false},
        {"", false},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(plattform::DateiVorhanden(f.name), f.vorhanden) << f.name;
    }
}

TEST_F(SatzDateiTest, EchterSchreibfehlerKommtSpaetestensBeimLeerenUndSchliessen) {
    // /dev/full takes nothing: every write fails with ENOSPC, as on a full disk.
    TSatzDatei d;
    d.Zuordnen("/dev/full");
    d.Anlegen(4);
    // Schreiben itself does not throw here. The failure must surface at Leeren at the latest,
    // carrying ENOSPC.
    d.Schreiben(TSatz{1, 2, 3, 4});
    try {
        d.Leeren();
        ADD_FAILURE() << "Leeren meldete Erfolg";
    } catch (const EEAFehler& e) {
        EXPECT_EQ(e.Fehlernummer(), ENOSPC);
    }

    // Descriptors are counted before the failing close: Schliessen throws but must still release
    // its descriptor, so one fewer is open afterwards.
    const int vorher = OffeneDeskriptoren();
    d.Schreiben(TSatz{1, 2, 3, 4});
    EXPECT_THROW(d.Schliessen(), EEAFehler);
    EXPECT_FALSE(d.Offen());
    EXPECT_EQ(OffeneDeskriptoren(), vorher - 1) << "geschlossen trotz Fehler";
}

// After 100000 records of 4 bytes, part must already be in the file before any Leeren. All 400000
// bytes must be there after Schliessen.
TEST_F(SatzDateiTest, GrosseMengenGehenSchonVorDemLeerenHinaus) {
    TSatzDatei d;
    d.Zuordnen(ordner.pfad("gross.dat"));
    d.Anlegen(4);
    for (int i = 0; i < 100000; ++i) {
        d.Schreiben(TSatz{1, 2, 3, 4});
    }
    EXPECT_GT(DateiLesen(ordner.pfad("gross.dat")).size(), 0u);
    EXPECT_EQ(d.Groesse(), 100000);
    d.Schliessen();
    EXPECT_EQ(DateiLesen(ordner.pfad("gross.dat")).size(), 400000u);
}

TEST_F(SatzDateiTest, NahtZaehltJedeOperationInIhrerReihenfolge) {
    // Limit 0 only records each counted operation and fails none. Zuordnen, Entfernen and
    // Verwerfen are absent from the expected list, so they are not counted. Every other call
    // appears in call order, Schliessen twice.
    plattform::EAFehlerEinspeisen(0);
    TSatzDatei d;
    d.Zuordnen(ordner.pfad("s.dat"));
    d.Anlegen(4);
    d.Schreiben(TSatz{1, 2, 3, 4});
    d.RechteSetzen(0644);
    d.Leeren();
    d.Synchronisieren();
    d.Schliessen();
    d.Oeffnen(4);
    d.Groesse();
    d.Ende();
    TSatz s{};
    d.Lesen(s);
    d.Schliessen();
    plattform::Umbenennen(ordner.pfad("s.dat"), ordner.pfad("t.dat"));
    plattform::Verknuepfen(ordner.pfad("t.dat"), ordner.pfad("u.dat"));
    plattform::OrdnerSynchronisieren(ordner.pfad());
    EXPECT_TRUE(plattform::Entfernen(ordner.pfad("u.dat")));
    d.Verwerfen();
    EXPECT_EQ(plattform::EAOperationen(),
              (std::vector<std::string>{"anlegen", "schreiben", "rechte", "leeren",
                                        "synchronisieren", "schliessen", "oeffnen", "groesse",
                                        "dateiende", "lesen", "schliessen", "umbenennen",
                                        "verknuepfen", "ordner-synchronisieren"}));
}

// Armed after Anlegen, counting starts there: the first Schreiben is operation 1, and the second,
// operation 2, throws. Failing once, later writes succeed and the file holds records 1 and 3.
// Failing from then on, the third Schreiben and Schliessen throw too, and since nothing reached
// the disk the file stays empty.
TEST_F(SatzDateiTest, EingespeisterFehlerEinmalOderVonDaAn) {
    for (const bool dauerhaft : {false, true}) {
        SCOPED_TRACE(dauerhaft ? "von da an" : "einmal");
        TSatzDatei d;
        d.Zuordnen(ordner.pfad("s.dat"));
        d.Anlegen(4);
        plattform::EAFehlerEinspeisen(2, dauerhaft);
        d.Schreiben(TSatz{1, 1, 1, 1});
        EXPECT_THROW(d.Schreiben(TSatz{2, 2, 2, 2}), EEAFehler);
        if (dauerhaft) {
            EXPECT_THROW(d.Schreiben(TSatz{3, 3, 3, 3}), EEAFehler);
            EXPECT_THROW(d.Schliessen(), EEAFehler);
        } else {
            d.Schreiben(TSatz{3, 3, 3, 3});
            d.Schliessen();
        }
        EXPECT_FALSE(d.Offen()) << "auch ein gescheitertes Schließen gibt die Datei frei";
        plattform::EAEinspeisungBeenden();
        // The failed operation did nothing; with "from then on" nothing after it either.
        EXPECT_EQ(DateiLesen(ordner.pfad("s.dat")),
                  dauerhaft ? TBytes{} : (TBytes{1, 1, 1, 1, 3, 3, 3, 3}));
    }
}

// With every operation armed to fail from the first, Verwerfen, ZurueckUmbenennen and Entfernen
// still succeed. None of them is recorded, and the folder ends empty.
TEST_F(SatzDateiTest, AufraeumenWirdNieGezaehltUndScheitertNie) {
    const auto name = Datei("s.dat", {1, 2, 3, 4});
    TSatzDatei d;
    d.Zuordnen(name);
    d.Oeffnen(4);
    plattform::EAFehlerEinspeisen(1, true);
    d.Verwerfen();
    EXPECT_FALSE(d.Offen());
    EXPECT_TRUE(plattform::ZurueckUmbenennen(name, ordner.pfad("t.dat")));
    EXPECT_TRUE(plattform::Entfernen(ordner.pfad("t.dat")));
    EXPECT_TRUE(plattform::EAOperationen().empty());
    EXPECT_TRUE(ordner.eintraege().empty());
}

} // namespace

// There are three shapes: 204-byte records matching the blocks, 44-byte records crossing block
// edges (220000 bytes), and 70000-byte records larger than a block. Each is read with a trailing
// rest of 0 bytes, 1 byte or one byte short of a record, both copied and in place.
TEST_F(SatzDateiTest, SaetzeUeberBlockgrenzenHinwegUndDateiendeGenau) {
    // Records straddle the read-ahead blocks (204 bytes), or are larger than a block; every
    // byte must come back in order, copied or where it lies in the buffer, the end must be
    // reported exactly after the last record, and a trailing part of a record must fail to
    // read.
    struct TFall {
        std::size_t satzgroesse;
        std::size_t anzahl;
    };
    for (const TFall fall : {TFall{204, 2000}, TFall{44, 5000}, TFall{70000, 5}}) {
        TBytes inhalt;
        for (std::size_t i = 0; i < fall.anzahl * fall.satzgroesse; ++i) {
            // The pattern shifts by one every 251 bytes, so records at different offsets differ
            // and a byte taken from the wrong place does not match.
            inhalt.push_back(static_cast<unsigned char>((i * 7 + i / 251) & 0xFF));
        }
        for (const std::size_t rest : {std::size_t{0}, std::size_t{1}, fall.satzgroesse - 1}) {
            for (const bool anOrt : {false, true}) {
                SCOPED_TRACE(::testing::Message() << fall.satzgroesse << " Rest " << rest
                                                  << (anOrt ? " im Puffer" : " kopiert"));
                TBytes datei = inhalt;
                // Filler bytes after the last whole record form the incomplete rest.
                datei.insert(datei.end(), rest, 0xAB);
                TSatzDatei d;
                d.Zuordnen(Datei("block.dat", datei));
                d.Oeffnen(fall.satzgroesse);
                std::vector<unsigned char> satz(fall.satzgroesse);
                const auto lesen = [&] {
                    if (anOrt) {
                        // The argument-free Lesen returns the record in place. It is copied here
                        // only so both forms are compared the same way.
                        const auto gelesen = d.Lesen();
                        EXPECT_EQ(gelesen.size(), fall.satzgroesse);
                        satz.assign(gelesen.begin(), gelesen.end());
                    } else {
                        d.Lesen(satz);
                    }
                };
                for (std::size_t i = 0; i < fall.anzahl; ++i) {
                    // ASSERT stops this case at the first record index where Ende or the content
                    // is wrong.
                    ASSERT_FALSE(d.Ende()) << i;
                    lesen();
                    ASSERT_TRUE(std::equal(satz.begin(), satz.end(),
                                           inhalt.begin() +
                                               static_cast<std::ptrdiff_t>(i * fall.satzgroesse)))
                        << i;
                }
                // Ende is true after the last whole record only without a rest. With any rest,
                // even 1 byte, the next read must throw.
                EXPECT_EQ(d.Ende(), rest == 0);
                if (rest != 0) {
                    EXPECT_THROW(lesen(), EEAFehler);
                }
                d.Schliessen();
            }
        }
    }
}

// The size at opening is the file's in bytes, whatever the record size, and stays so while
// the file grows; asking for it is no counted operation.
TEST_F(SatzDateiTest, BytesBeimOeffnenOhneGezaehlteOperation) {
    TSatzDatei d;
    EXPECT_EQ(d.BytesBeimOeffnen(), -1) << "nie geöffnet";
    d.Zuordnen(Datei("b.dat", TBytes(10, 1)));
    // This limit is never reached in this test; it only makes the seam record operations.
    plattform::EAFehlerEinspeisen(1000);
    d.Oeffnen(4);
    EXPECT_EQ(d.BytesBeimOeffnen(), 10);
    d.Lesen();
    d.Lesen();
    // Two 4-byte reads leave the position at 8, so this write covers bytes 8 to 11 and grows the
    // 10-byte file to 12. The reopen below reports those 12 even with record size 1.
    d.Schreiben(TSatz{1, 2, 3, 4});
    d.Leeren();
    EXPECT_EQ(d.BytesBeimOeffnen(), 10);
    EXPECT_EQ(plattform::EAOperationen(),
              (std::vector<std::string>{"oeffnen", "lesen", "lesen", "schreiben", "leeren"}));
    d.Schliessen();
    // After closing the value is -1 again, as before the first opening.
    EXPECT_EQ(d.BytesBeimOeffnen(), -1) << "geschlossen";
    d.Oeffnen(1);
    EXPECT_EQ(d.BytesBeimOeffnen(), 12);
    d.Schliessen();
}

// With the second operation armed, the in-place Lesen fails just like the copying one. The failed
// read does not move the position, so after disarming the next record starts with byte 5.
TEST_F(SatzDateiTest, LesenImPufferZaehltUndScheitertWieDasKopierende) {
    TSatzDatei d;
    d.Zuordnen(Datei("n.dat", {1, 2, 3, 4, 5, 6, 7, 8}));
    d.Oeffnen(4);
    plattform::EAFehlerEinspeisen(2);
    EXPECT_EQ(d.Lesen()[0], 1);
    EXPECT_THROW(d.Lesen(), EEAFehler) << "die zweite gezählte Operation";
    EXPECT_EQ(plattform::EAOperationen(), (std::vector<std::string>{"lesen", "lesen"}));
    plattform::EAEinspeisungBeenden();
    EXPECT_EQ(d.Lesen()[0], 5) << "der eingespeiste Fehler hat nichts gelesen";
    d.Schliessen();
    // Lesen on a closed file throws instead of returning a record.
    EXPECT_THROW(d.Lesen(), EEAFehler) << "geschlossen";
}

// Reading one record moves the position to 4. The following Schreiben overwrites bytes 5 to 8 in
// place, leaving the length and the third record as they were.
TEST_F(SatzDateiTest, SchreibenNachDemLesenSetztAnDerGelesenenStelleFort) {
    TSatzDatei d;
    d.Zuordnen(Datei("rw.dat", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    d.Oeffnen(4);
    TSatz satz{};
    d.Lesen(satz);
    d.Schreiben(TSatz{0xAA, 0xBB, 0xCC, 0xDD});
    d.Schliessen();
    EXPECT_EQ(DateiLesen(ordner.pfad("rw.dat")),
              (TBytes{1, 2, 3, 4, 0xAA, 0xBB, 0xCC, 0xDD, 9, 10, 11, 12}));
}

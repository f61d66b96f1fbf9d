// A pair shared with other windows and programs: what a collection remembers of the pair it
// read or wrote, the questions before a load or a save, the lock note beside a pair, reading
// without writing, and saves of others that run while a pair is read.

#include "SpeicherTest.h"

#include "Datentypen_Dateibild.h"
#include "Kindprozess.h"
#include "Sammlung.h"
#include "Verkettung.h"
#include "Zeigeroperationen.h"
#include "kern/Dateiersatz.h"
#include "kern/Dateikennung.h"
#include "kern/SatzDatei.h"
#include "kern/Sperre.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using plattform::TDateikennung;

std::vector<TPersonBeschreibung> Beschreibung(const TSammlung& sammlung) {
    std::vector<TPersonBeschreibung> personen;
    if (sammlung.Person == nullptr) {
        return personen;
    }
    for (const TPersonKnoten* p = Anfang(sammlung.Person); p != nullptr; p = p->Nachfolger) {
        TPersonBeschreibung b{p->Daten.Matrikelnummer, {}};
        for (const TKlausurKnoten* k = p->Klausuren; k != nullptr; k = k->Nachfolger) {
            b.klausuren.push_back(k->Daten.Fachname.str());
        }
        personen.push_back(b);
    }
    return personen;
}

// A collection value with these persons, in this order.
TEigeneSammlung Wert(const std::vector<TPersonBeschreibung>& personen) {
    TEigeneSammlung sammlung;
    TSammlungsaufbau aufbau(sammlung);
    for (const auto& p : personen) {
        aufbau.PersonAnhaengen(PersonMit(p.nummer));
        for (const auto& fach : p.klausuren) {
            aufbau.KlausurAnhaengen(KlausurMit(fach));
        }
    }
    return sammlung;
}

std::string Geaendert(const std::string& datei) {
    return "Die Datei \"" + datei +
           "\" wurde seit dem Laden von einem anderen Programm geändert. Speichern "
           "überschreibt diese Änderungen.";
}

class TeilenTest : public SpeicherTest {
protected:
    void TearDown() override {
        plattform::SpeicherwartezeitSetzen(std::nullopt);
        SpeicherTest::TearDown();
    }

    std::string kurs() const { return ordner.pfad("kurs.dat"); }

    // The pair as a collection value reads it now.
    std::vector<TPersonBeschreibung> AufDerPlatte(const std::string& name) {
        TEigeneSammlung gelesen;
        const TLesebericht bericht = SammlungLesen(name, gelesen, TZugriff::NurLesen);
        EXPECT_EQ(bericht.Fehler.Art, TPaarfehler::Keiner) << PaarfehlerText(bericht.Fehler);
        return Beschreibung(*gelesen);
    }

    void PaarAnlegen(const std::string& name, const std::vector<TPersonBeschreibung>& personen) {
        TEigeneSammlung sammlung = Wert(personen);
        ASSERT_TRUE(SammlungSchreiben(*sammlung, name));
    }
};

TEST_F(TeilenTest, DieKennungIstDieDerDateienWieSieGelesenUndGeschriebenWurden) {
    SammlungAufbauen({{1, {"A", "B"}}, {2, {}}});
    ASSERT_TRUE(SpeichernUnter("kurs.dat"));
    const TPaarkennung geschrieben = Sammlung.Paar;
    EXPECT_EQ(geschrieben.PersonDatei, fs::canonical(kurs()).string());
    EXPECT_EQ(geschrieben.KlausurDatei, fs::canonical(ordner.pfad("kurs.kls")).string());
    const TDateikennung personen = plattform::DateikennungLesen(kurs());
    const TDateikennung klausuren = plattform::DateikennungLesen(ordner.pfad("kurs.kls"));
    EXPECT_TRUE(geschrieben.Personen.GleicherInhalt(personen));
    EXPECT_TRUE(geschrieben.Personen.GleicheDatei(personen));
    EXPECT_EQ(geschrieben.Personen.GeaendertSekunden, personen.GeaendertSekunden);
    EXPECT_EQ(geschrieben.Personen.GeaendertNanosekunden, personen.GeaendertNanosekunden);
    EXPECT_TRUE(geschrieben.Klausuren.GleicherInhalt(klausuren));
    EXPECT_EQ(klausuren.Groesse, 4 * 44); // A, B and two end records
    EXPECT_FALSE(PaarGeaendert(geschrieben));

    // Records behind the last end record are not loaded, but the checksum covers them.
    std::ofstream(ordner.pfad("kurs.kls"), std::ios::app) << std::string(50, 'x');
    ASSERT_TRUE(LadenVon("kurs.dat"));
    EXPECT_TRUE(Sammlung.Paar.Klausuren.GleicherInhalt(
        plattform::DateikennungLesen(ordner.pfad("kurs.kls"))));
    EXPECT_EQ(Sammlung.Paar.Klausuren.Groesse, 4 * 44 + 50);
    EXPECT_TRUE(Sammlung.Paar.Personen.GleicherInhalt(personen));
    EXPECT_FALSE(PaarGeaendert(Sammlung.Paar));
}

// Whatever another program does to the pair, a change of its content is seen; a change that
// leaves every byte as it was is none, since saving over it loses nothing.
TEST_F(TeilenTest, JedeAenderungDesInhaltsWirdErkannt) {
    struct Fall {
        const char* was;
        std::function<void(const TTestordner&)> tun;
        bool geaendert;
    };
    const auto zeitZurueck = [](const std::string& pfad, const std::function<void()>& tun) {
        struct stat vorher {};
        ASSERT_EQ(::stat(pfad.c_str(), &vorher), 0);
        tun();
        const timespec zeiten[2] = {vorher.st_atim, vorher.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, pfad.c_str(), zeiten, 0), 0);
    };
    const Fall faelle[] = {
        {"nichts", [](const TTestordner&) {}, false},
        {"nur die Zeit neu",
         [](const TTestordner& o) {
             ASSERT_EQ(::utimensat(AT_FDCWD, o.pfad("kurs.dat").c_str(), nullptr, 0), 0);
         },
         false},
        {"dieselben Bytes in eine neue Datei kopiert",
         [](const TTestordner& o) {
             DateiSchreiben(o.pfad("kopie"), DateiLesen(o.pfad("kurs.dat")));
             ASSERT_EQ(::rename(o.pfad("kopie").c_str(), o.pfad("kurs.dat").c_str()), 0);
         },
         false},
        {"ein Byte an Ort und Stelle, Größe und Zeit wie vorher",
         [&](const TTestordner& o) {
             zeitZurueck(o.pfad("kurs.dat"), [&] {
                 const int fd = ::open(o.pfad("kurs.dat").c_str(), O_WRONLY);
                 ASSERT_GE(fd, 0);
                 ASSERT_EQ(::pwrite(fd, "Z", 1, 10), 1);
                 ::close(fd);
             });
         },
         true},
        {"ein Byte der Klausurdatei, Zeit wie vorher",
         [&](const TTestordner& o) {
             zeitZurueck(o.pfad("kurs.kls"), [&] {
                 const int fd = ::open(o.pfad("kurs.kls").c_str(), O_WRONLY);
                 ASSERT_GE(fd, 0);
                 ASSERT_EQ(::pwrite(fd, "Z", 1, 1), 1);
                 ::close(fd);
             });
         },
         true},
        {"Klausurdatei entfernt",
         [](const TTestordner& o) { ASSERT_EQ(::unlink(o.pfad("kurs.kls").c_str()), 0); }, true},
        {"Personendatei entfernt",
         [](const TTestordner& o) { ASSERT_EQ(::unlink(o.pfad("kurs.dat").c_str()), 0); }, true},
        {"ein anderes Paar darübergespeichert",
         [](const TTestordner& o) {
             TEigeneSammlung anderes = Wert({{1, {"A", "B"}}, {3, {}}});
             ASSERT_TRUE(SammlungSchreiben(*anderes, o.pfad("kurs.dat")));
         },
         true},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        PaarAnlegen(kurs(), {{1, {"A", "B"}}, {2, {}}});
        TEigeneSammlung geladen;
        ASSERT_EQ(SammlungLesen(kurs(), geladen, TZugriff::Bearbeiten).Fehler.Art,
                  TPaarfehler::Keiner);
        fall.tun(ordner);
        EXPECT_EQ(PaarGeaendert(geladen->Paar), fall.geaendert);
    }
}

// Two collections of one pair, as two windows have them: the second save does not silently
// take the first one's person away.
TEST_F(TeilenTest, DasZweiteSpeichernFragtUndVerliertSonstNichts) {
    PaarAnlegen(kurs(), {{1, {}}, {2, {}}});
    ASSERT_TRUE(LadenVon("kurs.dat"));
    TEigeneSammlung andere;
    ASSERT_EQ(SammlungLesen(kurs(), andere, TZugriff::Bearbeiten).Fehler.Art, TPaarfehler::Keiner);
    DahinterEinhaengen(new TPersonKnoten{PersonMit(100), nullptr, nullptr, nullptr},
                       Ende(andere->Person));
    ASSERT_TRUE(SammlungSchreiben(*andere, kurs()));

    PersonEinordnen(PersonMit(200));
    Zieldatei = kurs();
    EXPECT_FALSE(SpeichernErlaubt());
    EXPECT_EQ(fragen.fragen(), (std::vector<Fragenrekorder::TFrage>{
                                   {Geaendert("kurs.dat"), "Trotzdem speichern", "Abbrechen"}}));
    EXPECT_EQ(AufDerPlatte(kurs()),
              (std::vector<TPersonBeschreibung>{{1, {}}, {2, {}}, {100, {}}}));

    // Saved under another name nothing is asked; the changed pair stays as it is.
    fragen.leeren();
    Zieldatei = ordner.pfad("meins.dat");
    EXPECT_TRUE(SpeichernErlaubt());
    ASSERT_TRUE(Speichern());
    EXPECT_TRUE(fragen.fragen().empty());
    EXPECT_EQ(AufDerPlatte(kurs()),
              (std::vector<TPersonBeschreibung>{{1, {}}, {2, {}}, {100, {}}}));

    // The collection went to meins.dat last; back to kurs.dat it is another pair now, and the
    // question is the lock's, which nobody holds.
    Zieldatei = kurs();
    EXPECT_TRUE(SpeichernErlaubt());
    EXPECT_TRUE(fragen.fragen().empty());

    // Loaded again, changed behind it, and saved with "Trotzdem speichern": the window's version.
    ASSERT_TRUE(LadenVon("kurs.dat"));
    DahinterEinhaengen(new TPersonKnoten{PersonMit(101), nullptr, nullptr, nullptr},
                       Ende(andere->Person));
    ASSERT_TRUE(SammlungSchreiben(*andere, kurs()));
    PersonEinordnen(PersonMit(300));
    fragen.antworten(true);
    Zieldatei = kurs();
    EXPECT_TRUE(SpeichernErlaubt());
    EXPECT_EQ(fragen.fragen().size(), 1u);
    ASSERT_TRUE(Speichern());
    EXPECT_EQ(AufDerPlatte(kurs()),
              (std::vector<TPersonBeschreibung>{{1, {}}, {2, {}}, {100, {}}, {300, {}}}));

    // After its own save the window holds the new identity: saving again asks nothing.
    fragen.leeren();
    EXPECT_TRUE(SpeichernErlaubt());
    EXPECT_TRUE(fragen.fragen().empty());
}

// The same file under another name is the same pair.
TEST_F(TeilenTest, EinLinkAufDasPaarIstDasselbePaar) {
    PaarAnlegen(kurs(), {{1, {}}});
    ASSERT_EQ(::symlink("kurs.dat", ordner.pfad("link.dat").c_str()), 0);
    ASSERT_EQ(::symlink("kurs.kls", ordner.pfad("link.kls").c_str()), 0);
    ASSERT_TRUE(LadenVon("link.dat"));
    EXPECT_TRUE(DasselbePaar(Sammlung.Paar, kurs()));
    EXPECT_TRUE(DasselbePaar(Sammlung.Paar, ordner.pfad("link.dat")));
    EXPECT_FALSE(DasselbePaar(Sammlung.Paar, ordner.pfad("anders.dat")));
    EXPECT_FALSE(DasselbePaar(TPaarkennung{}, kurs()));
}

TEST_F(TeilenTest, SperrvermerkWirdGeschriebenGelesenUndNurVomEigenenProzessEntfernt) {
    const std::int64_t seit = 1765789320;
    plattform::SperreSetzen(kurs(), seit);
    EXPECT_EQ(ordner.eintraege(), (std::vector<std::string>{".kurs.dat.sperre"}));
    EXPECT_EQ(plattform::Sperrdateiname(kurs()), ordner.pfad(".kurs.dat.sperre"));
    const auto vermerk = plattform::SperreLesen(kurs());
    ASSERT_TRUE(vermerk);
    const plattform::TSperrvermerk eigener = plattform::EigenerVermerk(seit);
    EXPECT_TRUE(vermerk->Lesbar);
    EXPECT_EQ(vermerk->Benutzer, eigener.Benutzer);
    EXPECT_EQ(vermerk->Rechner, eigener.Rechner);
    EXPECT_EQ(vermerk->Prozess, ::getpid());
    EXPECT_EQ(vermerk->Seit, seit);
    EXPECT_TRUE(plattform::VonDiesemProzess(*vermerk));
    EXPECT_FALSE(plattform::SperreGehalten(*vermerk));

    // Another's note stays.
    DateiSchreiben(ordner.pfad(".kurs.dat.sperre"), TBytes{'M', 'u', 'e', 'l', 'l'});
    plattform::SperreAufheben(kurs());
    EXPECT_EQ(ordner.eintraege(), (std::vector<std::string>{".kurs.dat.sperre"}));
    plattform::SperreSetzen(kurs(), seit);
    plattform::SperreAufheben(kurs());
    EXPECT_TRUE(ordner.eintraege().empty());
}

// Which notes hold a pair: read exactly as written, or else honoured as unknown.
TEST_F(TeilenTest, WessenSperreGilt) {
    const plattform::TSperrvermerk eigener = plattform::EigenerVermerk(1765789320);
    const auto notiz = [&](const std::string& maschine, const std::string& systemstart,
                           std::int64_t prozess, const std::string& zusatz = "") {
        // Without a machine id, this machine is known by its name.
        const std::string rechner = maschine == eigener.Maschine ? eigener.Rechner : "anderswo";
        return "Karteiwart-Sperre 1\nbenutzer=anna\nrechner=" + rechner + "\nmaschine=" + maschine +
               "\nsystemstart=" + systemstart + "\nprozess=" + std::to_string(prozess) +
               "\nprozessstart=1\nseit=1765789320\n" + zusatz;
    };
    // A process of this machine that surely is gone: a child that has ended.
    const pid_t kind = ::fork();
    if (kind == 0) {
        ::_exit(0);
    }
    ::waitpid(kind, nullptr, 0);
    struct Fall {
        const char* was;
        std::string inhalt;
        bool lesbar;
        bool gehalten;
    };
    const Fall faelle[] = {
        {"anderer Rechner", notiz("0123456789abcdef0123456789abcdef", eigener.Systemstart, 1), true,
         true},
        {"dieser Rechner, Prozess beendet", notiz(eigener.Maschine, eigener.Systemstart, kind),
         true, false},
        {"dieser Rechner, vor dem letzten Systemstart",
         notiz(eigener.Maschine, "00000000-0000-0000-0000-000000000000", ::getppid()), true, false},
        {"dieser Rechner, laufender Prozess mit anderem Start",
         notiz(eigener.Maschine, eigener.Systemstart, ::getppid()), true, false},
        {"unbekannter Schlüssel", notiz(eigener.Maschine, eigener.Systemstart, 1, "x=1\n"), false,
         true},
        {"abgeschnitten", notiz(eigener.Maschine, eigener.Systemstart, 1).substr(0, 40), false,
         true},
        {"Steuerzeichen im Namen",
         "Karteiwart-Sperre 1\nbenutzer=an\x1bna\nrechner=r\nmaschine=m\nsystemstart=s\n"
         "prozess=1\nprozessstart=1\nseit=1\n",
         false, true},
        {"leer", "", false, true},
        {"zu groß", std::string(5000, 'x'), false, true},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        DateiSchreiben(ordner.pfad(".kurs.dat.sperre"),
                       TBytes(fall.inhalt.begin(), fall.inhalt.end()));
        const auto vermerk = plattform::SperreLesen(kurs());
        ASSERT_TRUE(vermerk);
        EXPECT_EQ(vermerk->Lesbar, fall.lesbar);
        EXPECT_EQ(plattform::SperreGehalten(*vermerk), fall.gehalten);
        EXPECT_FALSE(plattform::VonDiesemProzess(*vermerk));
    }
    ::unlink(ordner.pfad(".kurs.dat.sperre").c_str());
    EXPECT_FALSE(plattform::SperreLesen(kurs()));
}

TEST_F(TeilenTest, DerSatzDerSperreNenntWerWoUndSeitWann) {
    std::tm heute{};
    const std::time_t jetzt = std::time(nullptr);
    ASSERT_NE(::localtime_r(&jetzt, &heute), nullptr);
    std::tm zehnNachZwei = heute;
    zehnNachZwei.tm_hour = 10;
    zehnNachZwei.tm_min = 2;
    zehnNachZwei.tm_sec = 0;
    plattform::TSperrvermerk v;
    v.Benutzer = "anna";
    v.Rechner = "sekretariat-pc";
    v.Seit = static_cast<std::int64_t>(std::mktime(&zehnNachZwei));
    EXPECT_EQ(plattform::SperrSatz("/irgendwo/kurs.dat", v),
              "Die Datei \"kurs.dat\" wird seit 10:02 Uhr von anna auf sekretariat-pc bearbeitet.");
    std::tm frueher{};
    frueher.tm_year = 2026 - 1900;
    frueher.tm_mon = 2;
    frueher.tm_mday = 4;
    frueher.tm_hour = 9;
    frueher.tm_min = 5;
    frueher.tm_isdst = -1;
    v.Seit = static_cast<std::int64_t>(std::mktime(&frueher));
    EXPECT_EQ(plattform::SperrSatz("kurs.dat", v),
              "Die Datei \"kurs.dat\" wird seit dem 04.03.2026, 09:05 Uhr von anna auf "
              "sekretariat-pc bearbeitet.");
    v.Lesbar = false;
    EXPECT_EQ(plattform::SperrSatz("kurs.dat", v),
              "Die Datei \"kurs.dat\" wird seit dem 04.03.2026, 09:05 Uhr von einem "
              "unbekannten Programm bearbeitet.");
}

// The window's lock: taken with a load, moved by a load of another pair and by a save under
// another name, given up at the end; another live window's lock is a question.
TEST_F(TeilenTest, DieSperreFolgtDemPaarDesFensters) {
    PaarAnlegen(kurs(), {{1, {}}});
    PaarAnlegen(ordner.pfad("zwei.dat"), {{2, {}}});
    const auto sperren = [&] {
        std::vector<std::string> namen;
        for (const auto& name : ordner.eintraege()) {
            if (name.ends_with(".sperre")) {
                namen.push_back(name);
            }
        }
        return namen;
    };
    Quelldatei = kurs();
    ASSERT_TRUE(LadenErlaubt());
    ASSERT_TRUE(Laden());
    SperreNachLaden();
    EXPECT_EQ(sperren(), (std::vector<std::string>{".kurs.dat.sperre"}));
    Quelldatei = ordner.pfad("zwei.dat");
    ASSERT_TRUE(Laden());
    SperreNachLaden();
    EXPECT_EQ(sperren(), (std::vector<std::string>{".zwei.dat.sperre"}));
    Zieldatei = ordner.pfad("zwei.dat");
    ASSERT_TRUE(Speichern());
    SperreNachSpeichern();
    EXPECT_EQ(sperren(), (std::vector<std::string>{".zwei.dat.sperre"}));
    Zieldatei = ordner.pfad("drei.dat");
    ASSERT_TRUE(Speichern());
    SperreNachSpeichern();
    EXPECT_EQ(sperren(), (std::vector<std::string>{".drei.dat.sperre"}));
    ZeigeroperationenBeenden();
    EXPECT_TRUE(sperren().empty());
    EXPECT_TRUE(fragen.fragen().empty());

    // Another window, alive: a child that holds a lock on kurs.dat until told to end.
    int rohr[2];
    ASSERT_EQ(::pipe(rohr), 0);
    const pid_t kind = ::fork();
    if (kind == 0) {
        ::close(rohr[1]);
        plattform::SperreSetzen(kurs(), std::time(nullptr));
        char c;
        while (::read(rohr[0], &c, 1) < 0) {
        }
        ::_exit(0);
    }
    ::close(rohr[0]);
    while (!plattform::SperreLesen(kurs())) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const auto vermerk = plattform::SperreLesen(kurs());
    ASSERT_TRUE(vermerk && vermerk->Lesbar);
    EXPECT_EQ(vermerk->Prozess, kind);
    const std::string satz = plattform::SperrSatz(kurs(), *vermerk);
    Quelldatei = kurs();
    EXPECT_FALSE(LadenErlaubt());
    fragen.antworten(true);
    EXPECT_TRUE(LadenErlaubt());
    // Saving another collection onto it asks the same.
    Zieldatei = kurs();
    EXPECT_TRUE(SpeichernErlaubt());
    EXPECT_EQ(fragen.fragen(),
              (std::vector<Fragenrekorder::TFrage>{{satz, "Trotzdem laden", "Abbrechen"},
                                                   {satz, "Trotzdem laden", "Abbrechen"},
                                                   {satz, "Trotzdem speichern", "Abbrechen"}}));
    // Once that window is gone (killed: its note stays), its lock is taken over unasked.
    ::close(rohr[1]);
    ::kill(kind, SIGKILL);
    ::waitpid(kind, nullptr, 0);
    ASSERT_TRUE(plattform::SperreLesen(kurs()));
    fragen.leeren();
    EXPECT_TRUE(LadenErlaubt());
    EXPECT_TRUE(fragen.fragen().empty());
    ASSERT_TRUE(Laden());
    SperreNachLaden();
    EXPECT_TRUE(plattform::VonDiesemProzess(*plattform::SperreLesen(kurs())));
}

// Reading only opens read-only and changes nothing: a pair that its reader may not write can
// be read, while the window, which opens for editing, does not take it.
TEST_F(TeilenTest, NurLesenBrauchtKeinSchreibrecht) {
    PaarAnlegen(kurs(), {{1, {"A"}}, {2, {}}});
    ASSERT_EQ(::chmod(kurs().c_str(), 0444), 0);
    ASSERT_EQ(::chmod(ordner.pfad("kurs.kls").c_str(), 0444), 0);
    ASSERT_EQ(::chmod(ordner.pfad().c_str(), 0755), 0);
    const auto vorher = ordner.eintraege();
    const TKindergebnis ergebnis = OhneRootRechte(
        [](unsigned, unsigned) {},
        [&]() -> std::string {
            TEigeneSammlung gelesen;
            const TLesebericht nurLesen = SammlungLesen(kurs(), gelesen, TZugriff::NurLesen);
            if (nurLesen.Fehler.Art != TPaarfehler::Keiner) {
                return "NurLesen: " + PaarfehlerText(nurLesen.Fehler);
            }
            if (Beschreibung(*gelesen) != std::vector<TPersonBeschreibung>{{1, {"A"}}, {2, {}}}) {
                return "NurLesen: anderer Inhalt";
            }
            TEigeneSammlung bearbeiten;
            const TLesebericht b = SammlungLesen(kurs(), bearbeiten, TZugriff::Bearbeiten);
            if (b.Fehler.Art != TPaarfehler::Oeffnen || b.Fehler.Fehlernummer != EACCES) {
                return "Bearbeiten: " + PaarfehlerText(b.Fehler);
            }
            return "gut";
        });
    if (ergebnis.uebersprungen) {
        GTEST_SKIP() << ergebnis.bericht;
    }
    EXPECT_EQ(ergebnis.bericht, "gut");
    EXPECT_EQ(ordner.eintraege(), vorher);
}

// Another program's save: the journal of a save that stopped between its renames, or of one
// that still runs, held by a child process.
class FremdesSpeichernTest : public TeilenTest {
protected:
    const std::vector<TPersonBeschreibung> alt{{1, {"A"}}, {2, {}}};
    const std::vector<TPersonBeschreibung> neu{{5, {"X", "Y"}}, {6, {"Z"}}, {7, {}}};

    void SetUp() override {
        TeilenTest::SetUp();
        PaarAnlegen(kurs(), alt);
        // Where a save of `neu` over `alt` puts its last file in place: the operation before
        // which the exam file is new and the person file still old.
        TEigeneSammlung probe = Wert(neu);
        plattform::EAFehlerEinspeisen(0);
        ASSERT_TRUE(SammlungSchreiben(*probe, kurs()));
        const auto arten = plattform::EAOperationen();
        plattform::EAEinspeisungBeenden();
        for (std::size_t i = 0; i < arten.size(); ++i) {
            if (arten[i] == "umbenennen") {
                letztesUmbenennen = static_cast<std::int64_t>(i) + 1;
            }
        }
        PaarAnlegen(kurs(), alt);
        ASSERT_GT(letztesUmbenennen, 0);
    }

    // A child saves `neu` and, between its two renames, tells the parent and waits `pause`;
    // with `abbrechen` it ends there as a crash would.
    pid_t FremdSpeichern(std::chrono::milliseconds pause, bool abbrechen = false) {
        int rohr[2];
        EXPECT_EQ(::pipe(rohr), 0);
        const pid_t kind = ::fork();
        if (kind == 0) {
            ::close(rohr[0]);
            TEigeneSammlung sammlung = Wert(neu);
            plattform::EAEingriffEinspeisen(letztesUmbenennen, [&] {
                const char c = 'x';
                (void)!::write(rohr[1], &c, 1);
                if (abbrechen) {
                    ::_exit(plattform::EAAbbruchStatus);
                }
                std::this_thread::sleep_for(pause);
            });
            const bool geschrieben = static_cast<bool>(SammlungSchreiben(*sammlung, kurs()));
            ::_exit(geschrieben ? 0 : 1);
        }
        ::close(rohr[1]);
        char c;
        EXPECT_EQ(::read(rohr[0], &c, 1), 1);
        ::close(rohr[0]);
        return kind;
    }

    static int Warten(pid_t kind) {
        int status = 0;
        ::waitpid(kind, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::int64_t letztesUmbenennen = 0;
};

TEST_F(FremdesSpeichernTest, EinLaufendesSpeichernWirdAbgewartetUndNieVollendet) {
    const pid_t kind = FremdSpeichern(std::chrono::milliseconds(700));
    EXPECT_TRUE(plattform::SpeichernLaeuft(kurs()));
    // The pair on disk is half new now; reading it waits for the save to end.
    EXPECT_EQ(AufDerPlatte(kurs()), neu);
    ASSERT_TRUE(LadenVon("kurs.dat"));
    EXPECT_EQ(SammlungLesen(), neu);
    // The other program's save was left to it, and it went through.
    EXPECT_EQ(Warten(kind), 0);
    EXPECT_FALSE(plattform::SpeichernLaeuft(kurs()));
    EXPECT_EQ(ordner.eintraege(), (std::vector<std::string>{"kurs.dat", "kurs.kls"}));
}

TEST_F(FremdesSpeichernTest, WerZuLangeWartetLiestNichtsHalbes) {
    plattform::SpeicherwartezeitSetzen(std::chrono::milliseconds(100));
    SammlungAufbauen({{42, {}}});
    const auto vorher = SammlungLesen();
    const pid_t kind = FremdSpeichern(std::chrono::milliseconds(1500));
    EXPECT_FALSE(LadenVon("kurs.dat"));
    EXPECT_EQ(rekorder.meldungen(),
              std::vector<std::string>{"Öffnen der Datei ist nicht möglich!"});
    EXPECT_EQ(SammlungLesen(), vorher);
    TEigeneSammlung gelesen;
    const TLesebericht bericht = SammlungLesen(kurs(), gelesen, TZugriff::NurLesen);
    EXPECT_EQ(PaarfehlerText(bericht.Fehler),
              "Öffnen der Datei ist nicht möglich! (" + kurs() +
                  ": wird gerade von einem anderen Programm gespeichert)");
    EXPECT_EQ(gelesen->Person, nullptr);
    // Saving over it waits likewise and fails without touching it.
    Zieldatei = kurs();
    EXPECT_FALSE(Speichern());
    EXPECT_EQ(Warten(kind), 0);
    EXPECT_EQ(AufDerPlatte(kurs()), neu);
}

TEST_F(FremdesSpeichernTest, EinAbgebrochenesSpeichernWirdGelesenWieEsVollendetWaereUndVollendet) {
    const pid_t kind = FremdSpeichern(std::chrono::milliseconds(0), true);
    EXPECT_EQ(Warten(kind), plattform::EAAbbruchStatus);
    EXPECT_FALSE(plattform::SpeichernLaeuft(kurs()));
    const auto liegengeblieben = ordner.eintraege();
    ASSERT_TRUE(std::find(liegengeblieben.begin(), liegengeblieben.end(), ".kurs.dat.ersatz") !=
                liegengeblieben.end())
        << ::testing::PrintToString(liegengeblieben);
    // Reading only: the pair as completing it would leave it, and nothing touched.
    EXPECT_EQ(AufDerPlatte(kurs()), neu);
    EXPECT_EQ(ordner.eintraege(), liegengeblieben);
    // The window's load completes it.
    ASSERT_TRUE(LadenVon("kurs.dat"));
    EXPECT_EQ(SammlungLesen(), neu);
    EXPECT_EQ(ordner.eintraege(), (std::vector<std::string>{"kurs.dat", "kurs.kls"}));
}

} // namespace

// "Laden" and "Speichern" of a pair that another window or program has open or has changed:
// the window asks, and "Abbrechen" leaves window, list and pair as they were.

#include "Personseite.h"

#include "Invarianten.h"
#include "Sammlung.h"
#include "Zeigeroperationen.h"
#include "kern/Sperre.h"

#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <ctime>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Adds a temporary folder for the pair files and, when needed, a child process that holds a pair's
// lock.
class Geteiltestest : public Personseitentest {
protected:
    void TearDown() override {
        // Only a parent with a forked child kills it; `waitpid` then collects it so no finished
        // process is left behind.
        if (anderesFenster > 0) {
            ::kill(anderesFenster, SIGKILL);
            ::waitpid(anderesFenster, nullptr, 0);
        }
        Personseitentest::TearDown();
    }

    // A path inside the temporary folder, encoded the way QFile encodes file names.
    std::string pfad(const char* name) const {
        return QFile::encodeName(ordner.filePath(QString::fromUtf8(name))).toStdString();
    }

    // The pair `name` holding persons with these numbers.
    void paarAnlegen(const char* name, std::initializer_list<std::int32_t> nummern) {
        // The pair is built in memory and written; the ASSERT in this void helper only ends the
        // helper, not the test.
        TEigeneSammlung sammlung;
        TSammlungsaufbau aufbau(sammlung);
        for (const std::int32_t n : nummern) {
            aufbau.PersonAnhaengen(PersonMit(n, "Person" + std::to_string(n)));
        }
        ASSERT_TRUE(SammlungSchreiben(*sammlung, pfad(name)));
    }

    std::vector<std::int32_t> aufDerPlatte(const char* name) {
        // Read read-only and walked from the first person along `Nachfolger`, giving the numbers
        // in list order.
        TEigeneSammlung gelesen;
        EXPECT_EQ(SammlungLesen(pfad(name), gelesen, TZugriff::NurLesen).Fehler.Art,
                  TPaarfehler::Keiner);
        std::vector<std::int32_t> nummern;
        for (const TPersonKnoten* p = gelesen->Person; p != nullptr; p = p->Nachfolger) {
            nummern.push_back(p->Daten.Matrikelnummer);
        }
        return nummern;
    }

    bool datei(const char* eintragName, const char* name) {
        // The answer is queued before the menu item is chosen, because choosing it opens the file
        // dialog at once.
        dialoge.antworten(QString::fromStdString(pfad(name)));
        return dateiMenue(eintragName);
    }

    // Another window, alive until the test ends: a process that holds the pair's lock.
    void anderesFensterOeffnet(const char* name) {
        // The pipe lets the parent wait until the child has set the lock; without it the test
        // could look for the lock before it exists.
        int rohr[2];
        ASSERT_EQ(::pipe(rohr), 0);
        anderesFenster = ::fork();
        // The child sets the lock with the current time, reports it with one byte and waits until
        // TearDown kills it; `_exit` keeps it from running the parent's exit handlers.
        if (anderesFenster == 0) {
            plattform::SperreSetzen(pfad(name), std::time(nullptr));
            const char c = 'x';
            (void)!::write(rohr[1], &c, 1);
            ::pause();
            ::_exit(0);
        }
        char c;
        // Blocks until that one byte arrives, i.e. until the lock is set.
        ASSERT_EQ(::read(rohr[0], &c, 1), 1);
        ::close(rohr[0]);
        ::close(rohr[1]);
    }

    QTemporaryDir ordner;
    pid_t anderesFenster = 0;
};

TEST_F(Geteiltestest, EinPaarDasEinAnderesFensterHatWirdNurAufWunschGeladen) {
    paarAnlegen("kurs.dat", {1, 2});
    ListeAufbauen({7}, 1);
    fenster().Person_in_Edit();
    fenster().Klausur_in_Edit();
    fenster().Navigation_aktualisieren();
    const QStringList felder = personfelder();
    anderesFensterOeffnet("kurs.dat");
    const auto vermerk = plattform::SperreLesen(pfad("kurs.dat"));
    ASSERT_TRUE(vermerk);
    // The expected question is built from the lock found on disk, so it matches the text the
    // window builds.
    const std::string satz = plattform::SperrSatz(pfad("kurs.dat"), *vermerk);

    // With no answer set, the question ends in "Abbrechen": the expectations show one question and
    // no message.
    ASSERT_TRUE(datei("MeILaden", "kurs.dat"));
    EXPECT_EQ(fragen.fragen(),
              (std::vector<Fragenrekorder::TFrage>{{satz, "Trotzdem laden", "Abbrechen"}}));
    EXPECT_TRUE(rekorder.meldungen().empty());
    // List, fields, exam field and mode are as before, and the lock still belongs to the other
    // process.
    EXPECT_EQ(MatrikelnummernVomAnfang(), std::vector<std::int32_t>{7});
    EXPECT_EQ(personfelder(), felder);
    EXPECT_EQ(element<QLineEdit>("EdFachname").text(), "7-1");
    modusPruefen(TModus::Blaettern);
    EXPECT_FALSE(plattform::VonDiesemProzess(*plattform::SperreLesen(pfad("kurs.dat"))));

    // Answering yes loads the pair in spite of the lock and moves the lock to this process.
    fragen.antworten(true);
    ASSERT_TRUE(datei("MeILaden", "kurs.dat"));
    EXPECT_EQ(fragen.fragen().size(), 2u);
    EXPECT_EQ(MatrikelnummernVomAnfang(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(name().text(), "Person1");
    // The window holds the pair now.
    EXPECT_TRUE(plattform::VonDiesemProzess(*plattform::SperreLesen(pfad("kurs.dat"))));
}

// No lock this time: the pair is only changed on disk after it was loaded.
TEST_F(Geteiltestest, SpeichernUeberFremdeAenderungenNurAufWunsch) {
    paarAnlegen("kurs.dat", {1, 2});
    ASSERT_TRUE(datei("MeILaden", "kurs.dat"));
    ASSERT_TRUE(fragen.fragen().empty());
    // Another window saves person 100 meanwhile.
    paarAnlegen("kurs.dat", {1, 2, 100});
    // Person 200 is added in the window, so the window's version differs from the one on disk.
    erfassen("0200", "Neu");
    ASSERT_EQ(MatrikelnummernVomAnfang(), (std::vector<std::int32_t>{1, 2, 200}));
    const QStringList felder = personfelder();

    ASSERT_TRUE(datei("MeISpeichern", "kurs.dat"));
    const std::string geaendert = "Die Datei \"kurs.dat\" wurde seit dem Laden von einem anderen "
                                  "Programm geändert. Speichern überschreibt diese Änderungen.";
    EXPECT_EQ(fragen.fragen(), (std::vector<Fragenrekorder::TFrage>{
                                   {geaendert, "Trotzdem speichern", "Abbrechen"}}));
    EXPECT_TRUE(rekorder.meldungen().empty());
    // Cancelling writes nothing: the disk still holds the other version, 1, 2 and 100.
    EXPECT_EQ(aufDerPlatte("kurs.dat"), (std::vector<std::int32_t>{1, 2, 100}));
    EXPECT_EQ(personfelder(), felder);
    modusPruefen(TModus::Blaettern);

    // Under another name it goes through unasked, and the window holds that pair now.
    ASSERT_TRUE(datei("MeISpeichern", "meins.dat"));
    // Still one question in all: saving under a new name asks nothing, and the old pair's lock is
    // released.
    EXPECT_EQ(fragen.fragen().size(), 1u);
    EXPECT_EQ(aufDerPlatte("meins.dat"), (std::vector<std::int32_t>{1, 2, 200}));
    EXPECT_TRUE(plattform::VonDiesemProzess(*plattform::SperreLesen(pfad("meins.dat"))));
    EXPECT_FALSE(plattform::SperreLesen(pfad("kurs.dat")));

    // Loaded again and changed behind it: "Trotzdem speichern" writes the window's version.
    ASSERT_TRUE(datei("MeILaden", "kurs.dat"));
    // Rewritten after the second load, so saving sees a change again.
    paarAnlegen("kurs.dat", {1, 2, 100, 101});
    fragen.antworten(true);
    ASSERT_TRUE(datei("MeISpeichern", "kurs.dat"));
    EXPECT_EQ(fragen.fragen().size(), 2u);
    // The window's version, without 200, replaces the other one; 101 is gone.
    EXPECT_EQ(aufDerPlatte("kurs.dat"), (std::vector<std::int32_t>{1, 2, 100}));
    EXPECT_TRUE(rekorder.meldungen().empty());
}

// Saving onto a pair another process has locked asks first; cancelling leaves the disk as it was.
TEST_F(Geteiltestest, SpeichernAufEinPaarDasEinAnderesFensterHatNurAufWunsch) {
    paarAnlegen("kurs.dat", {1});
    ListeAufbauen({5});
    anderesFensterOeffnet("kurs.dat");
    const std::string satz =
        plattform::SperrSatz(pfad("kurs.dat"), *plattform::SperreLesen(pfad("kurs.dat")));
    ASSERT_TRUE(datei("MeISpeichern", "kurs.dat"));
    EXPECT_EQ(fragen.fragen(),
              (std::vector<Fragenrekorder::TFrage>{{satz, "Trotzdem speichern", "Abbrechen"}}));
    EXPECT_EQ(aufDerPlatte("kurs.dat"), std::vector<std::int32_t>{1});
    fragen.antworten(true);
    ASSERT_TRUE(datei("MeISpeichern", "kurs.dat"));
    // After yes, the window's list, only person 5, replaces the pair on disk.
    EXPECT_EQ(aufDerPlatte("kurs.dat"), std::vector<std::int32_t>{5});
}

} // namespace

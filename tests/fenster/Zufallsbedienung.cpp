/*
 * Runs a randomized user-input test against the two windows Verwaltung and Suche. SetUp indexes
 * their named widgets, records button presses and sort clicks, and writes reference file pairs
 * into the test folder. Laufen seeds the generator and, for each step, draws an action, takes a
 * snapshot, clears the per-step state, executes, settles, checks and counts. The per-step state
 * (geklickt_, sortiert_, befund_, rekorder) is cleared before every action and read by Pruefen and
 * Zaehlen afterwards. Person lists are compared as sorted lists of byte groups, so record order
 * does not matter.
 */
#include "Zufallsbedienung.h"

#include "Datentypen_Dateibild.h"
#include "Invarianten.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"
#include "gui/MaskenEngine.h"
#include "gui/Windows1252.h"
#include "kern/Kalender.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <algorithm>
#include <iostream>

namespace {

// Turns a QString into the Windows-1252 bytes that the person and exam records hold.
std::string Bytes(const QString& text) {
    return plattform::NachWindows1252(text);
}

// Turns a calendar date into a day count; a date the calendar rejects becomes 0.0 instead of an
// empty optional.
double Tage(int jahr, int monat, int tag) {
    return plattform::KalenderdatumZuTagen({jahr, monat, tag}).value_or(0.0);
}

// One person with its exams, the unit that SetUp writes into a .dat/.kls pair.
struct TPaarPerson {
    TPerson person;
    std::vector<TKlausur> klausuren;
};

// Builds one comparison key: the person's image followed by each exam's image in order. A person
// with two exams gives PersonBild bytes, then two KlausurBild blocks.
std::string Gruppenbild(const TPerson& person, const std::vector<TKlausur>& klausuren) {
    const TPersonBild bild = PersonBild(person);
    std::string gruppe(bild.begin(), bild.end());
    for (const TKlausur& klausur : klausuren) {
        const TKlausurBild k = KlausurBild(klausur);
        gruppe.append(k.begin(), k.end());
    }
    return gruppe;
}

} // namespace

// Indexes by the enumerator's integer value, so the order of this array must match the declaration
// order of TArt.
QString Artname(TArt art) {
    static const char* const arten[] = {"Menü",
                                        "Knopf",
                                        "Kürzel",
                                        "Option",
                                        "Feldklick",
                                        "Fläche",
                                        "Tippen",
                                        "Taste",
                                        "Einfügen (Strg+V)",
                                        "Einfügen (Kontextmenü)",
                                        "Schließanforderung an die Suche",
                                        "Suche minimiert",
                                        "Klick ins gesperrte Hauptfenster",
                                        "Programmende"};
    return QString::fromUtf8(arten[static_cast<int>(art)]);
}

// Builds the log line for one action, appending in order: kind, target, option number, key and
// modifier in hex, typed text, and the chosen file for load and save menus. Example: Taste with
// zahl 0x41 and no modifier gives "Taste Taste 0x41 Umschalter 0x0".
QString TAktion::beschreibung() const {
    QString text = Artname(art);
    if (!ziel.isEmpty()) {
        text += QLatin1Char(' ') + ziel;
    }
    if (art == TArt::Option) {
        text += QStringLiteral(" #%1").arg(zahl);
    }
    if (art == TArt::Taste || art == TArt::Kuerzel) {
        text += QStringLiteral(" Taste 0x%1 Umschalter 0x%2")
                    .arg(zahl, 0, 16)
                    .arg(umschalter.toInt(), 0, 16);
    }
    // this-> is needed because the local text hides the member text.
    if (!this->text.isEmpty()) {
        QString sichtbar;
        for (const QChar zeichen : this->text) {
            sichtbar += zeichen.isPrint() ? QString(zeichen)
                                          : QStringLiteral("\\u%1").arg(zeichen.unicode(), 4, 16,
                                                                        QLatin1Char('0'));
        }
        text += (ersetzen ? QStringLiteral(" ersetzt durch \"") : QStringLiteral(" \"")) +
                sichtbar + QLatin1Char('"');
    }
    // An empty datei for these two menus means the file dialog was cancelled.
    if (art == TArt::Menue &&
        (ziel == QLatin1String("MeILaden") || ziel == QLatin1String("MeISpeichern"))) {
        text +=
            datei.isEmpty() ? QStringLiteral(" abgebrochen") : QStringLiteral(" Datei ") + datei;
    }
    return text;
}

void Zufallsbedienungstest::SetUp() {
    // The date field takes its separator and order from the locale when it is created.
    vorher_ = QLocale();
    // GetParam names the locale for this test instance; the previous default is kept in vorher_ so
    // TearDown can restore it.
    QLocale::setDefault(QLocale(QString::fromLatin1(GetParam())));
    Suchtest::SetUp();
    // After a fatal failure in the base setup the windows cannot be used, so nothing below runs.
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(ordner_.isValid());

    // Maps every named child widget of both windows by object name; if both windows use a name,
    // the entry from Suche overwrites the one from Verwaltung.
    for (QWidget* fenster : {static_cast<QWidget*>(Verwaltung), static_cast<QWidget*>(Suche)}) {
        for (QWidget* w : fenster->findChildren<QWidget*>()) {
            if (!w->objectName().isEmpty()) {
                steuer_[w->objectName()] = w;
            }
        }
        // Whatever presses a button (mouse, Space, Enter, an accelerator), the test knows it.
        for (QPushButton* knopf : fenster->findChildren<QPushButton*>()) {
            QObject::connect(knopf, &QAbstractButton::clicked, fenster,
                             [this, knopf] { geklickt_.push_back(knopf->objectName()); });
        }
    }
    // Only sets a flag; Laufen clears it before each action and Zaehlen counts it.
    QObject::connect(Verwaltung->RaGSortierung, &plattform::TRadioGruppe::geklickt, Verwaltung,
                     [this] { sortiert_ = true; });

    // Pairs to load besides those the run saves: an empty one, and one with what only a file
    // can bring (an empty name, a number twice, values beyond the fields' ranges, dates of other
    // centuries), every text as the fields would have stored it.
    const auto paarSchreiben = [this](const QString& name, const std::vector<TPaarPerson>& paar) {
        QFile personen(pfad(name));
        QFile klausuren(QString::fromStdString(KlsDateiname(pfad(name).toStdString())));
        ASSERT_TRUE(personen.open(QIODevice::WriteOnly));
        ASSERT_TRUE(klausuren.open(QIODevice::WriteOnly));
        TSammlung sammlung;
        for (const TPaarPerson& p : paar) {
            const TPersonBild bild = PersonBild(p.person);
            personen.write(reinterpret_cast<const char*>(bild.data()), bild.size());
            for (const TKlausur& k : p.klausuren) {
                const TKlausurBild kb = KlausurBild(k);
                klausuren.write(reinterpret_cast<const char*>(kb.data()), kb.size());
            }
            // Every person's exams are followed by an end record, even when the person has none,
            // as for jenseits.
            const TKlausurBild ende = Endesatz();
            klausuren.write(reinterpret_cast<const char*>(ende.data()), ende.size());
            sammlung.push_back(Gruppenbild(p.person, p.klausuren));
        }
        // Sorted so that comparing with SammlungDerListe ignores the order of the records.
        std::sort(sammlung.begin(), sammlung.end());
        // Registered by path, so BeschaedigtesPaarSchreiben can pick this pair as a source.
        paare_[pfad(name)] = sammlung;
    };
    // The postcode and phone texts come from the fields' own mask templates, so they match what
    // the fields would store.
    plattform::TMaskenEngine plz(Verwaltung->MaEPLZ->vorlage(), u'.');
    plz.Eingeben(plz.NaechsterHalt(0), QStringLiteral("D-70173"));
    plattform::TMaskenEngine telefon(Verwaltung->MaETelefonnummer->vorlage(), u'.');
    telefon.Eingeben(telefon.NaechsterHalt(0), QStringLiteral("4907111234567"));
    // Fills every field except number and names with the same fixed values.
    const auto person = [&](std::int32_t nummer, const QString& name, const QString& vorname) {
        TPerson p = PersonMit(nummer, Bytes(name), Bytes(vorname));
        p.StrasseHausnr.setzen(Bytes(QStringLiteral("Königstraße 1")));
        p.PLZ.setzen(Bytes(plz.Text()));
        p.Wohnort.setzen(Bytes(QStringLiteral("Stuttgart")));
        p.Telefonnummer.setzen(Bytes(telefon.Text()));
        p.EMail.setzen("jo@example.de");
        return p;
    };
    TPerson jenseits = person(1002, QStringLiteral("Müller"), QStringLiteral("Zoë"));
    // Values beyond the ranges the fields accept, which only a file can supply.
    jenseits.Fachrichtung = 12;
    jenseits.Verwaltungssemester = 25;
    jenseits.Fachsemester = 21;
    paarSchreiben(QStringLiteral("sonder.dat"),
                  {{person(1001, QStringLiteral("Äpfelbaum"), QStringLiteral("Jörg")),
                    {KlausurMit("Analysis", Tage(1950, 6, 15), 150),
                     KlausurMit(Bytes(QStringLiteral("Ölkunde")), Tage(2150, 1, 1), 7),
                     KlausurMit(std::string(30, '\xDC'), Tage(2005, 2, 28), 100)}},
                   {person(1001, QString(), QStringLiteral("Geheim")),
                    {KlausurMit("Geheimkunde", Tage(2001, 1, 1), 0)}},
                   {jenseits, {}},
                   {person(0, QStringLiteral("Null"), QStringLiteral("Nora")),
                    {KlausurMit("Mathe", Tage(2010, 10, 10), 1)}},
                   {person(9999, QStringLiteral("Zuletzt"), QStringLiteral("Zacharias")),
                    {KlausurMit("Physik", Tage(2020, 3, 1), 55),
                     KlausurMit("Chemie", Tage(2020, 3, 2), 56)}}});
    // An empty pair: both files are written with zero bytes.
    paarSchreiben(QStringLiteral("leer.dat"), {});
    // A folder with a .dat name, so that loading this path fails.
    ASSERT_TRUE(QDir(ordner_.path()).mkdir(QStringLiteral("ordner.dat")));
}

void Zufallsbedienungstest::TearDown() {
    // Cleared so that text copied during this run cannot be pasted in the next one.
    QApplication::clipboard()->clear();
    Suchtest::TearDown();
    // Restored only after the base teardown has destroyed the windows.
    QLocale::setDefault(vorher_);
}

// An unknown name records a test failure and throws, so the action that asked for it cannot go on.
QWidget& Zufallsbedienungstest::steuer(const QString& name) {
    const auto gefunden = steuer_.find(name);
    if (gefunden == steuer_.end()) {
        ADD_FAILURE() << "kein Steuerelement " << name.toStdString();
        throw std::runtime_error(name.toStdString());
    }
    return *gefunden->second;
}

// Reads the current person list into the same sorted form as the entries of paare_, so the two can
// be compared directly.
Zufallsbedienungstest::TSammlung Zufallsbedienungstest::SammlungDerListe() {
    TSammlung sammlung;
    for (const TPersonKnoten* person : PersonenknotenVomAnfang()) {
        std::vector<TKlausur> klausuren;
        for (const TKlausurKnoten* klausur : KlausurknotenVon(person)) {
            klausuren.push_back(klausur->Daten);
        }
        sammlung.push_back(Gruppenbild(person->Daten, klausuren));
    }
    std::sort(sammlung.begin(), sammlung.end());
    return sammlung;
}

void Zufallsbedienungstest::BeschaedigtesPaarSchreiben() {
    const QString dat = pfad(QStringLiteral("kaputt.dat"));
    const QString kls = pfad(QStringLiteral("kaputt.kls"));
    // Earlier leftovers are removed first, including a kaputt.kls folder left by the last case.
    QFile::remove(dat);
    QFile::remove(kls);
    QDir(kls).removeRecursively();
    // A copy of a pair that loads, then damaged.
    auto quelle = paare_.begin();
    // Picks one of the registered pairs at random as the source.
    std::advance(quelle, Zahl(0, static_cast<int>(paare_.size()) - 1));
    ASSERT_TRUE(QFile::copy(quelle->first, dat));
    ASSERT_TRUE(
        QFile::copy(QString::fromStdString(KlsDateiname(quelle->first.toStdString())), kls));
    const qint64 klsGroesse = QFileInfo(kls).size();
    int art = Zahl(0, 3);
    // An empty .kls cannot be truncated any shorter, so a copy of leer.dat can only be damaged by
    // appending to the .dat.
    if (klsGroesse == 0) {
        art = 0;
    }
    // The default message applies to cases 1 to 3; case 0 replaces it.
    ladefehler_ = QStringLiteral("Öffnen der Datei ist nicht möglich!");
    switch (art) {
    case 0: {
        QFile datei(dat);
        ASSERT_TRUE(datei.open(QIODevice::Append));
        // One extra byte means the .dat no longer matches the record layout.
        datei.write("x", 1);
        ladefehler_ = QStringLiteral("Die Datei paßt nicht zum Dateiformat!");
        break;
    }
    case 1:
        // The new length is below the original length, so at least the last byte is cut off.
        ASSERT_TRUE(QFile::resize(kls, Zahl(0, static_cast<int>(klsGroesse) - 1)));
        break;
    case 2:
        ASSERT_TRUE(QFile::remove(kls));
        break;
    default:
        ASSERT_TRUE(QFile::remove(kls));
        // A folder where the exam file should be, so opening it fails.
        ASSERT_TRUE(QDir(ordner_.path()).mkdir(QStringLiteral("kaputt.kls")));
        break;
    }
}

// Adds this step's counts to statistik_, which accumulates across all steps of a run.
void Zufallsbedienungstest::Zaehlen(const TAktion& aktion, bool moeglich) {
    ++statistik_[moeglich ? QStringLiteral("Aktionen ausgeführt")
                          : QStringLiteral("Aktionen nicht möglich")];
    if (moeglich) {
        ++statistik_[QStringLiteral("Art: ") + Artname(aktion.art)];
    }
    for (const QString& knopf : geklickt_) {
        ++statistik_[QStringLiteral("gedrückt: ") + knopf];
    }
    if (sortiert_) {
        ++statistik_[QStringLiteral("sortiert")];
    }
    for (const auto& eintrag : rekorder.eintraege()) {
        // Conversion errors by their kind, not by the text they name.
        const QString text = QString::fromStdString(eintrag.text);
        // For a message that starts with a quote, everything up to the last quote and the
        // character after it is dropped. Example: "'abc' ist kein Datum" has its last quote at
        // index 4, so mid(6) yields "ist kein Datum".
        ++statistik_[QStringLiteral("Meldung: ") + (text.startsWith(QLatin1Char('\''))
                                                        ? text.mid(text.lastIndexOf(u'\'') + 2)
                                                        : text)];
    }
    const auto personen = static_cast<long>(PersonenknotenVomAnfang().size());
    // operator[] creates the entry with 0 on first use, so the maximum starts from zero.
    long& hoechstens = statistik_[QStringLiteral("Personen höchstens")];
    hoechstens = std::max(hoechstens, personen);
}

void Zufallsbedienungstest::Laufen(std::uint64_t saat, long anzahl) {
    // Reseeded on every call, so each run starts from the seed it reports.
    zufall_.seed(saat);
    std::deque<QString> protokoll;
    for (long schritt = 0; schritt < anzahl; ++schritt) {
        const TAktion aktion = NaechsteAktion();
        protokoll.push_back(QString::number(schritt) + QStringLiteral(": ") +
                            aktion.beschreibung());
        // Only the last 40 actions are kept for the failure report.
        if (protokoll.size() > 40) {
            protokoll.pop_front();
        }
        // Taken before any per-step state is cleared or the action runs, so Pruefen can compare
        // the state before and after.
        const TVorher vorher = Erfassen();
        // The per-step state is cleared here, so Pruefen and Zaehlen see only what this action
        // caused.
        rekorder.leeren();
        geklickt_.clear();
        sortiert_ = false;
        befund_.clear();
        const bool moeglich = Ausfuehren(aktion);
        // Settles the windows before the checks run.
        Beruhigen();
        if (!moeglich) {
            protokoll.back() += QStringLiteral(" (nicht möglich)");
        }
        Pruefen(aktion, vorher, moeglich);
        Zaehlen(aktion, moeglich);
        // A step passes only if Pruefen left no finding and gtest records no failure.
        if (befund_.isEmpty() && !HasFailure()) {
            continue;
        }
        QString meldungen;
        for (const auto& eintrag : rekorder.eintraege()) {
            meldungen += QStringLiteral("\n  ") + QString::fromStdString(eintrag.text);
        }
        QStringList zeilen(protokoll.begin(), protokoll.end());
        ADD_FAILURE() << "Saat " << saat << ", Aktion " << schritt << ": " << befund_.toStdString()
                      << "\nMeldungen der Aktion:" << meldungen.toStdString()
                      << "\nDie letzten Aktionen:\n"
                      << zeilen.join(QLatin1Char('\n')).toStdString();
        // Stops at the first failing step, so the last logged action is the one that failed.
        return;
    }
    // The statistics are printed only when every step passes.
    std::string bericht;
    for (const auto& [was, wie] : statistik_) {
        bericht += "  " + was.toStdString() + ": " + std::to_string(wie) + "\n";
    }
    std::cout << "Saat " << saat << ", " << anzahl << " Aktionen:\n" << bericht;
}

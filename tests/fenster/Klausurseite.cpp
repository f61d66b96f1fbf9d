/*
 * Fixture helpers for the exam page tests. SetUp switches the default locale to the test's region
 * before the window is built, and TearDown restores it. The mode check compares read-only fields,
 * button states and visibility with the chain neighbours. The date and typing helpers build
 * locale-ordered date text and enter it as digits. The chain helpers render exams as text so whole
 * lists can be compared, and the day helper computes the stored day number expected for a
 * two-digit year.
 */
#include "Klausurseite.h"

#include "Invarianten.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"
#include "gui/Gebietsschema.h"
#include "kern/Kalender.h"

#include <QDate>
#include <QTest>

#include <iomanip>
#include <sstream>

// The locale must change before the base SetUp creates the window. The previous one is saved for
// TearDown.
void Klausurseitentest::SetUp() {
    // The date field takes its separator when the window is created.
    vorher_ = QLocale();
    QLocale::setDefault(QLocale(gebiet()));
    Personseitentest::SetUp();
}

// Base teardown runs first, then the locale is restored, mirroring SetUp's order.
void Klausurseitentest::TearDown() {
    Personseitentest::TearDown();
    QLocale::setDefault(vorher_);
}

// Each exam button must be enabled exactly when the mode allows it and a neighbour exists in that
// direction.
void Klausurseitentest::klausurModusPruefen(TModus modus, bool klausurknoepfeFrei) {
    const bool blaettern = modus == TModus::Blaettern;
    for (const char* feld : {"EdFachname", "MaEDatum", "MaEPunkte"}) {
        EXPECT_EQ(element<QLineEdit>(feld).isReadOnly(), blaettern) << feld;
    }
    const TNachbarn klausuren = KlausurNachbarn();
    const bool frei = blaettern || klausurknoepfeFrei;
    EXPECT_EQ(knopf("BuKlausurZurueck").isEnabled(), frei && klausuren.Vorgaenger);
    EXPECT_EQ(knopf("BuKlausurVor").isEnabled(), frei && klausuren.Nachfolger);
    EXPECT_EQ(knopf("BuKlausurEinfuegen").isVisible(), modus == TModus::Erfassen);
    EXPECT_EQ(knopf("BuKlausuraendern").isVisible(), modus == TModus::Bearbeiten);
    EXPECT_EQ(knopf("BuKlausurVerwerfen").isVisible(), !blaettern);
    sperrenPruefen(!blaettern);
    const TNachbarn personen = PersonNachbarn();
    EXPECT_EQ(knopf("Buzurueck").isEnabled(), personen.Vorgaenger);
    EXPECT_EQ(knopf("Buvor").isEnabled(), personen.Nachfolger);
    // the person side stays browsing
    EXPECT_TRUE(matrikel().isReadOnly());
    EXPECT_TRUE(name().isReadOnly());
    EXPECT_FALSE(element<plattform::TRadioGruppe>("RaGFachrichtung").isEnabled());
    EXPECT_FALSE(knopf("BuPersonEinfuegen").isVisible());
    EXPECT_FALSE(knopf("BuPersonAendern").isVisible());
    EXPECT_FALSE(knopf("BuVerwerfen").isVisible());
}

// "dd.MM.yy" starts with d, so ("29","02","04") gives "29.02.04". "M/d/yy" starts with M and gives
// "02/29/04". A format with none of the letters falls back to month first.
QString Klausurseitentest::datumstext(const char* tag, const char* monat, const char* jahr) const {
    const plattform::TDatumsformat format = plattform::Datumsformat();
    const QString trenner(QChar::fromLatin1(format.Trenner));
    const QString t = QString::fromLatin1(tag);
    const QString m = QString::fromLatin1(monat);
    const QString j = QString::fromLatin1(jahr);
    // The order of the date rule: the format's first d, m or y.
    for (const char buchstabe : format.Kurzformat) {
        switch (buchstabe) {
        case 'd':
        case 'D':
            return t + trenner + m + trenner + j;
        case 'y':
        case 'Y':
            return j + trenner + m + trenner + t;
        case 'm':
        case 'M':
            return m + trenner + t + trenner + j;
        default:
            break;
        }
    }
    return m + trenner + t + trenner + j;
}

// A two-digit year is placed in the current century: in any year from 2000 to 2099, 85 becomes
// 2085. An invalid date fails the test and returns 0.0.
double Klausurseitentest::tageImJahrhundert(int tag, int monat, int jahr) {
    const int jahrhundert = QDate::currentDate().year() / 100 * 100;
    const auto tage = plattform::KalenderdatumZuTagen({jahrhundert + jahr, monat, tag});
    EXPECT_TRUE(tage.has_value());
    return tage.value_or(0.0);
}

// A null argument leaves that field as it is, so a test can change only some fields.
void Klausurseitentest::eingeben(const char* fachname, const QString* datumText,
                                 const char* punkteText) {
    if (fachname != nullptr) {
        eintippen(fach(), QString::fromUtf8(fachname));
    }
    if (datumText != nullptr) {
        // Digits only: the field steps over its separators itself.
        QString ziffern = *datumText;
        // "29.02.04" is typed as "290204".
        ziffern.remove(QChar::fromLatin1(plattform::Datumsformat().Trenner));
        eintippen(datum(), ziffern);
    }
    if (punkteText != nullptr) {
        eintippen(punkte(), QString::fromLatin1(punkteText));
    }
}

// Seventeen digits make a double round-trip exactly, so dates that differ in any bit give
// different text. The points are cast to int so they print as a number.
std::string Klausurseitentest::alsText(const TKlausur& klausur) {
    std::ostringstream text;
    text << klausur.Fachname.str() << '|' << std::setprecision(17) << double(klausur.Datum) << '|'
         << int(klausur.Punkte);
    return text.str();
}

// One inner list per person, in list order from the start. A person without exams gives an empty
// list, so indexes line up with the persons.
std::vector<std::vector<std::string>> Klausurseitentest::ketten() {
    std::vector<std::vector<std::string>> alle;
    for (const TPersonKnoten* person : PersonenknotenVomAnfang()) {
        std::vector<std::string> eine;
        for (const TKlausurKnoten* klausur : KlausurknotenVon(person)) {
            eine.push_back(alsText(klausur->Daten));
        }
        alle.push_back(std::move(eine));
    }
    return alle;
}

// A missing person records a failure but returns an empty list so the calling test can go on.
std::vector<std::string> Klausurseitentest::kette(std::int32_t nummer) {
    for (const TPersonKnoten* person : PersonenknotenVomAnfang()) {
        if (person->Daten.Matrikelnummer == nummer) {
            std::vector<std::string> eine;
            for (const TKlausurKnoten* klausur : KlausurknotenVon(person)) {
                eine.push_back(alsText(klausur->Daten));
            }
            return eine;
        }
    }
    ADD_FAILURE() << "keine Person " << nummer;
    return {};
}

// Builds persons 1000, 2000 and 3000 with three exams each, then shows the first person and that
// person's first exam.
void Klausurseitentest::dreiPersonenZeigen() {
    ListeAufbauen({1000, 2000, 3000}, 3);
    ZumAnfang();
    ZurErstenKlausur();
    aktuellesZeigen();
}

// Returns empty unless the last entry is an error, so a trailing note reads as no error.
std::string Klausurseitentest::letzterFehler() const {
    const auto& eintraege = rekorder.eintraege();
    if (eintraege.empty() || eintraege.back().art != plattform::TMeldungsart::Fehler) {
        return {};
    }
    return eintraege.back().text;
}

#pragma once
// Fixture of the exam-side tests: a chosen locale for the dates, the three modes of the exam
// side checked control by control, exams typed as the user types them, and a picture of every
// person's exam chain to show what a command changed.

#include "Personseite.h"

#include <QLocale>

#include <string>
#include <vector>

class Klausurseitentest : public Personseitentest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The locale the window is created in; German unless a test chooses another.
    virtual QString gebiet() const { return QStringLiteral("de_DE"); }

    plattform::TTextFeld& fach() { return element<plattform::TTextFeld>("EdFachname"); }
    plattform::TMaskenFeld& datum() { return element<plattform::TMaskenFeld>("MaEDatum"); }
    plattform::TMaskenFeld& punkte() { return element<plattform::TMaskenFeld>("MaEPunkte"); }

    bool klausurMenue(const char* eintragName) {
        return waehlen(element<QMenu>("MeIKlausur"), eintrag(eintragName));
    }

    // Asserts every row of the exam side's mode table for `modus`. After the person navigation
    // during a mode, the exam buttons follow the shown person's exams: `klausurknoepfeFrei`.
    void klausurModusPruefen(TModus modus, bool klausurknoepfeFrei = false);

    // A date as the date field reads it, in the locale's order and with its separator; each
    // part is given with two characters, e.g. datumstext("29", "02", "04").
    QString datumstext(const char* tag, const char* monat, const char* jahr) const;
    // The day number of a date with a two-digit year in the current century.
    static double tageImJahrhundert(int tag, int monat, int jahr);

    // Types into the three fields as far as a text is given (null: the field is not touched);
    // of the date, its digits.
    void eingeben(const char* fachname, const QString* datumText, const char* punkteText);
    void eingeben(const char* fachname, const QString& datumText, const char* punkteText) {
        eingeben(fachname, &datumText, punkteText);
    }

    // Every person's exams from the head of the list, each as "subject|date|points" (the date
    // with every digit, so that any change of the stored value shows).
    static std::vector<std::vector<std::string>> ketten();
    // The exams of the person with `nummer`, as ketten() shows them.
    static std::vector<std::string> kette(std::int32_t nummer);
    static std::string alsText(const TKlausur& klausur);

    // Persons 1000, 2000, 3000 with three exams each, the first person and its first exam
    // shown.
    void dreiPersonenZeigen();

    // The error report of the last command, empty when there was none.
    std::string letzterFehler() const;

private:
    QLocale vorher_;
};

// The same fixture in each of two locales with different short date formats, so that the
// order and the separator of the date field really come from the locale.
class KlausurDatumstest : public Klausurseitentest,
                          public ::testing::WithParamInterface<const char*> {
protected:
    QString gebiet() const override { return QString::fromLatin1(GetParam()); }
};

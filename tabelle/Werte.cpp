/*
 * Turns a pair as it was read into rows of typed cells for the exporters. Each field goes through
 * a setter (text, number, masked text, date) that fills one TWert in place. PersonenZeilen and
 * KlausurenZeilen walk the pair, header first, and hand each filled array to the caller's
 * TZeilenziel. The same arrays are refilled for every row, so a callback sees a row's cells only
 * during its call and must copy whatever it keeps. In exam rows, KlausurPersonWerte sets the
 * person's columns once per person, and KlausurWerte then overwrites only the exam's own columns
 * for each exam.
 */
#include "Werte.h"

#include "Formelschutz.h"
#include "Spalten.h"
#include "Zeilenpruefung.h"
#include "kern/Kalender.h"
#include "kern/Utf8.h"
#include "kern/Zeichensatz.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <iterator>

namespace tabelle {

namespace {

// Each cell is set in place, so that the text of a row's cells keeps its room from row to row.
void Text(TWert& wert, std::string_view utf8) {
    // Formelfrei is reset on every call because the reused cell may still carry true from an
    // earlier number in the same column.
    wert.Art = TWertart::Text;
    wert.Formelfrei = false;
    wert.Text.assign(utf8);
}

// A number counts as formula-free under TWert's rule. Its text is the exact decimal from to_chars:
// -5 gives "-5". 24 bytes hold any int64, whose longest form has 20 characters.
void Zahl(TWert& wert, std::int64_t zahl) {
    wert.Art = TWertart::Zahl;
    wert.Formelfrei = true;
    wert.Zahl = static_cast<double>(zahl);
    std::array<char, 24> ziffern{};
    const auto ende = std::to_chars(ziffern.data(), ziffern.data() + ziffern.size(), zahl).ptr;
    wert.Text.assign(ziffern.data(), ende);
}

// Each stored byte is mapped as Windows-1252 and appended as UTF-8, so byte 0xE4 becomes the two
// bytes of "ä". The cell is cleared first because it is reused from the previous row.
template <std::uint8_t K> void Text(TWert& wert, const plattform::TKurzString<K>& feld) {
    wert.Art = TWertart::Text;
    wert.Formelfrei = false;
    wert.Text.clear();
    for (const char b : feld.text()) {
        plattform::Utf8Anhaengen(wert.Text,
                                 plattform::Windows1252Zeichen(static_cast<unsigned char>(b)));
    }
}

// A masked field's text. What its mask admits needs no guard: the telephone's leading "+" is
// one of its literals, and what follows holds only digits, blanks and "(", ")", so no function
// and no reference (LibreOffice Calc reads it as text). Whatever else is stored there, which
// the window never writes, is guarded like any text.
template <std::uint8_t K>
void Maskentext(TWert& wert, const plattform::TKurzString<K>& feld, std::u32string_view vorlage,
                std::size_t gespeichert) {
    Text(wert, feld);
    // Only a text that starts like a formula needs the test. It is read back through the mask, and
    // it is marked formula-free only if that gives exactly the stored bytes, that is, only if the
    // mask admits it. Any other result keeps false from Text, so the CSV guards the cell.
    if (Formelanfang(wert.Text)) {
        const auto gelesen = MaskeLesen(wert.Text, vorlage, gespeichert);
        const auto* bytes = std::get_if<std::string>(&gelesen);
        wert.Formelfrei = bytes != nullptr && *bytes == feld.text();
    }
}

// Zahl keeps the raw days even when the text is the hex form, so a workbook export can still write
// a whole day as a number.
void Datum(TWert& wert, double tage) {
    bool tag = false;
    wert.Text = DatumAlsText(tage, tag);
    wert.Art = tag ? TWertart::Datum : TWertart::Text;
    wert.Formelfrei = false;
    wert.Zahl = tage;
}

// The header is built on its own array, so the caller's row array keeps its room for the data
// rows.
template <std::size_t N>
void Kopf(const std::array<std::string_view, N>& namen, const TZeilenziel& zeile) {
    std::array<TWert, N> kopf;
    for (std::size_t i = 0; i < N; ++i) {
        Text(kopf[i], namen[i]);
    }
    zeile(kopf);
}

} // namespace

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx): "Müller" has 7 bytes and
// gives 6.
std::size_t Zeichenzahl(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char b) {
        return (static_cast<unsigned char>(b) & 0xC0) != 0x80;
    }));
}

double Spaltenbreite(std::size_t zeichen) {
    // The length is capped at 60 before the 4 are added: 12 characters give 16, and 200 give 64.
    return static_cast<double>(std::min<std::size_t>(zeichen, 60)) + 4;
}

std::string DatumAlsText(double tage, bool& tag) {
    // A whole day is one that reading its calendar date gives back bit for bit.
    const auto datum = plattform::TageZuKalenderdatum(tage);
    const auto wieder = datum ? plattform::KalenderdatumZuTagen(*datum) : std::nullopt;
    // Comparing bits rejects -0, which equals +0 as a double but has other bits, and it also
    // rejects fractions of a day and NaN.
    tag = wieder && std::bit_cast<std::uint64_t>(*wieder) == std::bit_cast<std::uint64_t>(tage);
    char text[24];
    if (!tag) {
        // A value that is not a whole day is written as "0x" and 16 uppercase hex digits of its
        // bits: 0.5 gives 0x3FE0000000000000. With the terminator that needs 19 of the 24 bytes.
        std::snprintf(text, sizeof text, "0x%016" PRIX64, std::bit_cast<std::uint64_t>(tage));
        return text;
    }
    // By hand: snprintf took most of the time of writing a date.
    const auto ziffern = [](char* ziel, int wert, int stellen) {
        // Writes exactly `stellen` digits from right to left, keeping the lowest ones and padding
        // with zeros: day 5 gives "05".
        for (int i = stellen - 1; i >= 0; --i, wert /= 10) {
            ziel[i] = static_cast<char>('0' + wert % 10);
        }
    };
    ziffern(text, datum->Tag, 2);
    text[2] = '.';
    ziffern(text + 3, datum->Monat, 2);
    text[5] = '.';
    ziffern(text + 6, datum->Jahr, 4);
    // No terminator is written on this path, so the length of 10 is given explicitly.
    return std::string(text, 10);
}

void PersonWerte(const TPerson& p, TPersonwerte& werte) {
    Zahl(werte[PMatrikelnummer], p.Matrikelnummer);
    Text(werte[PName], p.Name);
    Text(werte[PVorname], p.Vorname);
    Text(werte[PStrasseHausnr], p.StrasseHausnr);
    Maskentext(werte[PPLZ], p.PLZ, PlzVorlage, PlzGespeichert);
    Text(werte[PWohnort], p.Wohnort);
    Maskentext(werte[PTelefonnummer], p.Telefonnummer, TelefonVorlage, TelefonGespeichert);
    Text(werte[PEMail], p.EMail);
    // Codes inside FachrichtungKuerzel go out as their abbreviation. Any other stored value goes
    // out as its number, so nothing is lost.
    if (p.Fachrichtung < std::size(FachrichtungKuerzel)) {
        Text(werte[PFachrichtung], FachrichtungKuerzel[p.Fachrichtung]);
    } else {
        Zahl(werte[PFachrichtung], p.Fachrichtung);
    }
    Zahl(werte[PVerwaltungssemester], p.Verwaltungssemester);
    Zahl(werte[PFachsemester], p.Fachsemester);
}

void KlausurPersonWerte(const TPerson* person, TKlausurwerte& werte) {
    if (person != nullptr) {
        Zahl(werte[KMatrikelnummer], person->Matrikelnummer);
        Text(werte[KName], person->Name);
        Text(werte[KVorname], person->Vorname);
    } else {
        for (const std::size_t s : {KMatrikelnummer, KName, KVorname}) {
            // Empty texts, not numbers, so exams without a person show blank person columns.
            Text(werte[s], "");
        }
    }
}

void KlausurWerte(const TKlausur& klausur, TKlausurwerte& werte) {
    Text(werte[KFach], klausur.Fachname);
    Datum(werte[KDatum], klausur.Datum);
    Zahl(werte[KPunkte], klausur.Punkte);
}

void PersonenZeilen(const TGelesenesPaar& paar, const TZeilenziel& zeile) {
    Kopf(PersonSpalten, zeile);
    TPersonwerte werte;
    for (const TGelesenePerson& person : paar.Personen) {
        PersonWerte(person.Daten, werte);
        zeile(werte);
    }
}

void KlausurenZeilen(const TGelesenesPaar& paar, const TZeilenziel& zeile) {
    Kopf(KlausurSpalten, zeile);
    TKlausurwerte werte;
    for (const TGelesenePerson& person : paar.Personen) {
        KlausurPersonWerte(&person.Daten, werte);
        for (const TGeleseneKlausur& klausur : person.Klausuren) {
            KlausurWerte(klausur.Daten, werte);
            zeile(werte);
        }
    }
    // The person columns are cleared once here. Otherwise the exams behind the last end record
    // would carry the last person's number and names.
    KlausurPersonWerte(nullptr, werte);
    for (const TGeleseneKlausur& klausur : paar.NachDemEnde) {
        KlausurWerte(klausur.Daten, werte);
        zeile(werte);
    }
}

} // namespace tabelle

/*
 * Tests TextZuDatum, which reads a date text into a day count using a TDatumsformat and a current
 * year. The TDatumsformat holds a short format, whose first date letter fixes the order of the
 * numbers, and a separator character. Valid texts are compared with KalenderdatumZuTagen for the
 * expected date. Invalid ones must throw EKonvertierungsfehler with a message that quotes the
 * whole text. The cases cover blanks, separators, the three orders, how one- and two-digit years
 * join the current century, and numbers too long to fit any integer.
 */
#include "kern/Umwandlung.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using plattform::EKonvertierungsfehler;
using plattform::KalenderdatumZuTagen;
using plattform::TDatumsformat;
using plattform::TextZuDatum;

namespace {

// The character after each short format is the separator that reading actually uses.
const TDatumsformat deutsch{"dd.MM.yy", '.'};
const TDatumsformat amerikanisch{"M/d/yy", '/'};
const TDatumsformat iso{"yyyy-MM-dd", '-'};

// value() throws std::bad_optional_access for a date that does not exist, so a mistyped expected
// date fails loudly instead of comparing against a wrong day.
double Tage(int jahr, int monat, int tag) {
    return KalenderdatumZuTagen({jahr, monat, tag}).value();
}

struct GueltigerFall {
    std::string text;
    TDatumsformat format;
    int aktuellesJahr;
    double tage;
};

// Catching the conversion error inside the loop turns it into a failure that names the text and
// the format. The remaining cases then still run.
void GueltigeFaellePruefen(const std::vector<GueltigerFall>& faelle) {
    for (const auto& f : faelle) {
        try {
            EXPECT_EQ(TextZuDatum(f.text, f.format, f.aktuellesJahr), f.tage)
                << "'" << f.text << "' in " << f.format.Kurzformat << " im Jahr "
                << f.aktuellesJahr;
        } catch (const EKonvertierungsfehler& e) {
            ADD_FAILURE() << e.what() << " in " << f.format.Kurzformat;
        }
    }
}

struct UngueltigerFall {
    std::string text;
    TDatumsformat format;
};

// A returned value is itself a failure, reported with the day count it produced. A thrown error
// must carry the exact message, with the text quoted unchanged.
void UngueltigeFaellePruefen(const std::vector<UngueltigerFall>& faelle, int aktuellesJahr) {
    for (const auto& f : faelle) {
        try {
            const double tage = TextZuDatum(f.text, f.format, aktuellesJahr);
            ADD_FAILURE() << "'" << f.text << "' in " << f.format.Kurzformat << " gave " << tage;
        } catch (const EKonvertierungsfehler& e) {
            // The message quotes the text as given, blanks included, so a blank date field shows
            // up as '  .  .  '.
            EXPECT_EQ(std::string(e.what()), "'" + f.text + "' ist kein gültiges Datum");
        }
    }
}

} // namespace

// Blanks before a digit are allowed, as in " 7. 3.05". There is no sliding window, so "31.12.99"
// read in 2025 is 2099.
TEST(DatumLesen, TagMonatJahrMitPunkt) {
    GueltigeFaellePruefen({
        {"29.02.04", deutsch, 2025, Tage(2004, 2, 29)},
        {"07.03.05", deutsch, 2025, Tage(2005, 3, 7)},
        {" 7. 3.05", deutsch, 2025, Tage(2005, 3, 7)}, // as the date field fits one digit
        {"1.1.00", deutsch, 2025, Tage(2000, 1, 1)},
        {"31.12.99", deutsch, 2025, Tage(2099, 12, 31)},
        {"31.01.05", deutsch, 2025, Tage(2005, 1, 31)},
    });
}

// The cases cover days that do not exist, such as 29.02.03 and 31.04. They also cover blank or
// underscore-filled fields, years 0 and 10000, a wrong count of numbers or separators, a sign or a
// blank inside a number, a separator or order other than the format's, and trailing text such as a
// time.
TEST(DatumLesen, UngueltigeDatenNennenDenGanzenText) {
    UngueltigeFaellePruefen(
        {
            {"29.02.03", deutsch},
            {"31.02.05", deutsch},
            {"31.04.05", deutsch},
            {"  .  .  ", deutsch}, // the blank date field
            {"__.__.__", deutsch},
            {"00.01.05", deutsch},
            {"32.01.05", deutsch},
            {"01.00.05", deutsch},
            {"01.13.05", deutsch},
            {"29.02.1900", deutsch},
            {"01.01.0000", deutsch},
            {"01.01.000", deutsch},
            {"01.01.10000", deutsch},
            {"", deutsch},
            {" ", deutsch},
            {"07.03", deutsch},
            {"07.03.", deutsch},
            {"07..05", deutsch},
            {".07.03.05", deutsch},
            {"07.03.05..", deutsch},
            {"07.03.05.06", deutsch},
            {"07.03.05x", deutsch},
            {"07.03.05 . x", deutsch},
            {"0 7.03.05", deutsch},
            {"07.0 3.05", deutsch},
            {"+7.03.05", deutsch},
            {"-7.03.05", deutsch},
            {"07/03/05", deutsch},
            {"07.03.05", amerikanisch},
            {"7/3/05", deutsch},
            {"07-03-05", deutsch},
            {"7.3.2005", iso},
            {"07.03.05", iso},
            {"12.03.05 10:00", deutsch},
        },
        2025);
}

// After the third number, one separator may follow, and blanks may stand around any number. Two
// trailing separators, as in "07.03.05..", are still refused.
TEST(DatumLesen, NachDerDrittenZahlDarfEinTrennerUndLeerraumFolgen) {
    GueltigeFaellePruefen({
        {"07.03.05.", deutsch, 2025, Tage(2005, 3, 7)},
        {"07.03.05. ", deutsch, 2025, Tage(2005, 3, 7)},
        {"07.03.05 .  ", deutsch, 2025, Tage(2005, 3, 7)},
        {"07.03.05   ", deutsch, 2025, Tage(2005, 3, 7)},
        {"  07 .  03  . 05", deutsch, 2025, Tage(2005, 3, 7)},
        {"2005-03-07-", iso, 2025, Tage(2005, 3, 7)},
    });
}

// The first unquoted d, y or m, in either case, picks day-month-year, year-month-day or
// month-day-year. A format without any of these letters falls back to month-day-year. Quoted text
// is skipped, so 'day' does not count as d and 'Monat' does not count as M.
TEST(DatumLesen, ReihenfolgeAusDemErstenBuchstabenDesFormats) {
    GueltigeFaellePruefen({
        // d first: day, month, year
        {"07/03/05", {"dd/MM/yyyy", '/'}, 2025, Tage(2005, 3, 7)},
        {"07.03.05", {"DD.MM.YY", '.'}, 2025, Tage(2005, 3, 7)},
        {"07.03.05", {"d. M. yyyy", '.'}, 2025, Tage(2005, 3, 7)},
        // y first: year, month, day
        {"05-03-07", iso, 2025, Tage(2005, 3, 7)},
        {"2005-03-07", iso, 2025, Tage(2005, 3, 7)},
        {"05.03.07", {"YY.MM.DD", '.'}, 2025, Tage(2005, 3, 7)},
        {"2005. 03. 07.", {"yyyy. MM. dd.", '.'}, 2025, Tage(2005, 3, 7)},
        // m first, in either case: month, day, year
        {"3/7/05", amerikanisch, 2025, Tage(2005, 3, 7)},
        {"03/07/05", {"mm/dd/yy", '/'}, 2025, Tage(2005, 3, 7)},
        {"12/31/05", amerikanisch, 2025, Tage(2005, 12, 31)},
        // none of the letters: month, day, year
        {"03.07.05", {"", '.'}, 2025, Tage(2005, 3, 7)},
        {"03.07.05", {"hh:ss", '.'}, 2025, Tage(2005, 3, 7)},
        // quoted text is no format letter
        {"03.07.05", {"'day' M.d.yy", '.'}, 2025, Tage(2005, 3, 7)},
        {"07.03.05", {"'Monat' d.M.yy", '.'}, 2025, Tage(2005, 3, 7)},
    });
    // The same text in the three orders.
    const std::string text = "04/05/06";
    // The same text, "04/05/06", gives 4 May 2006, 6 May 2004 and 5 April 2006 in the three
    // orders.
    EXPECT_EQ(TextZuDatum(text, {"dd/MM/yy", '/'}, 2025), Tage(2006, 5, 4));
    EXPECT_EQ(TextZuDatum(text, {"yy/MM/dd", '/'}, 2025), Tage(2004, 5, 6));
    EXPECT_EQ(TextZuDatum(text, {"MM/dd/yy", '/'}, 2025), Tage(2006, 4, 5));
}

// One or two digits are added to the century of the current year. For example, 05 in 1999 is 1900
// + 5, and 05 in the year 50 falls in century 0 and becomes year 5. Three or more digits are taken
// as the year itself.
TEST(DatumLesen, EinUndZweistelligeJahreImAktuellenJahrhundert) {
    GueltigeFaellePruefen({
        // no sliding window: 99 is 2099 in 2025, 05 is 1905 in 1999
        {"01.01.99", deutsch, 2025, Tage(2099, 1, 1)},
        {"01.01.05", deutsch, 1999, Tage(1905, 1, 1)},
        {"01.01.05", deutsch, 2000, Tage(2005, 1, 1)},
        {"01.01.05", deutsch, 2100, Tage(2105, 1, 1)},
        {"01.01.5", deutsch, 2025, Tage(2005, 1, 1)},
        {"01.01.0", deutsch, 2025, Tage(2000, 1, 1)},
        {"29.02.00", deutsch, 2025, Tage(2000, 2, 29)},
        {"31.12.99", deutsch, 9999, Tage(9999, 12, 31)},
        {"01.01.05", deutsch, 50, Tage(5, 1, 1)},
        // three or more digits are taken as written
        {"01.01.005", deutsch, 2025, Tage(5, 1, 1)},
        {"01.01.0005", deutsch, 2025, Tage(5, 1, 1)},
        {"01.01.1999", deutsch, 2025, Tage(1999, 1, 1)},
        {"01.01.105", deutsch, 2025, Tage(105, 1, 1)},
        {"29.02.0004", deutsch, 2025, Tage(4, 2, 29)},
        {"31.12.9999", deutsch, 2025, Tage(9999, 12, 31)},
        {"01.01.0001", deutsch, 2025, Tage(1, 1, 1)},
    });
    // 1900 is no leap year, 2000 is: the century decides whether 29.02.00 exists.
    UngueltigeFaellePruefen({{"29.02.00", deutsch}}, 1950);
    // In 2150, "29.02.00" means 2100, which is no leap year, and "29.02.03" means 2103. Both are
    // refused.
    UngueltigeFaellePruefen({{"29.02.00", deutsch}, {"29.02.03", deutsch}}, 2150);
    // 2104 is a leap year, so 29 February exists in the same century.
    EXPECT_EQ(TextZuDatum("29.02.04", deutsch, 2150), Tage(2104, 2, 29));
    // The century joined by two digits must still lie in years 1 to 9999.
    UngueltigeFaellePruefen({{"01.01.00", deutsch}}, 50);
    // In the year 10000 the century is 10000, so "05" would be 10005, which is above 9999.
    UngueltigeFaellePruefen({{"01.01.05", deutsch}}, 10000);
}

// The separator comes only from the setting, so "dd.MM.yy" with '-' reads "07-03-05". A blank
// separator accepts any run of blanks between the numbers.
TEST(DatumLesen, AndereTrenner) {
    GueltigeFaellePruefen({
        {"07-03-05", {"dd-MM-yy", '-'}, 2025, Tage(2005, 3, 7)},
        {"07/03/2005", {"dd/MM/yyyy", '/'}, 2025, Tage(2005, 3, 7)},
        {"2005/3/7", {"yyyy/M/d", '/'}, 2025, Tage(2005, 3, 7)},
        {"07,03,05", {"dd,MM,yy", ','}, 2025, Tage(2005, 3, 7)},
        // the separator comes from the separator setting, not from the format
        {"07-03-05", {"dd.MM.yy", '-'}, 2025, Tage(2005, 3, 7)},
        // a blank separator is the blanks between the numbers
        {"07 03 05", {"dd MM yy", ' '}, 2025, Tage(2005, 3, 7)},
        {" 7  3   05  ", {"d M yy", ' '}, 2025, Tage(2005, 3, 7)},
    });
    // A text is refused if it uses a separator other than the setting's, mixes two separators, or
    // has too few or too many numbers between blank separators.
    UngueltigeFaellePruefen(
        {
            {"07.03.05", {"dd-MM-yy", '-'}},
            {"07-03.05", {"dd-MM-yy", '-'}},
            {"070305", {"dd MM yy", ' '}},
            {"07 0305", {"dd MM yy", ' '}},
            {"07 03 05 06", {"dd MM yy", ' '}},
        },
        2025);
}

// Leading zeros never make the number large, so 22 zeros followed by 7 still read as 7. Digit runs
// whose value is too big must be refused, not wrapped around to a small number.
TEST(DatumLesen, LangeZiffernfolgenLaufenNichtUeber) {
    GueltigeFaellePruefen({
        {"0000000000000000000007.0000000000000000000003.05", deutsch, 2025, Tage(2005, 3, 7)},
        {"07.03.000000000000000000002005", deutsch, 2025, Tage(2005, 3, 7)},
    });
    UngueltigeFaellePruefen(
        {
            {"99999999999999999999999999999.03.05", deutsch},
            // 2^32 + 7 and 2^64 + 7: a wrapping accumulator would read 7
            {"4294967303.03.05", deutsch},
            {"18446744073709551623.03.05", deutsch},
            {"07.18446744073709551619.05", deutsch},
            // 2^64 + 2005: read as year 2005 after wrapping
            {"07.03.18446744073709553621", deutsch},
            {"07.03." + std::string(5000, '9'), deutsch},
        },
        2025);
}

// The result holds a whole number of days: converting it to long long and back leaves it
// unchanged.
TEST(DatumLesen, ErgebnisHatKeineUhrzeit) {
    const double tage = TextZuDatum("07.03.05", deutsch, 2025);
    EXPECT_EQ(tage, Tage(2005, 3, 7));
    EXPECT_EQ(tage, static_cast<double>(static_cast<long long>(tage)));
}

// Without a year argument, the reader uses the clock's current year. The expected value takes its
// century, so in 2025 the year "05" becomes 2000 + 5.
TEST(DatumLesen, OhneJahrAngabeGiltDasJahrhundertDerUhr) {
    // Only the century of the clock matters, which UTC and local time share except in the hours
    // around the turn of a century.
    const std::chrono::year_month_day heute{
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
    const int jahr = static_cast<int>(heute.year());
    EXPECT_EQ(TextZuDatum("07.03.05", deutsch), Tage(jahr / 100 * 100 + 5, 3, 7));
    // A four-digit year is taken as written, whatever year the clock shows.
    EXPECT_EQ(TextZuDatum("07.03.1905", deutsch), Tage(1905, 3, 7));
    // The blank date field is refused in this overload as well.
    EXPECT_THROW(TextZuDatum("  .  .  ", deutsch), EKonvertierungsfehler);
}

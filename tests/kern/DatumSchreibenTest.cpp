/*
 * Tests DatumZuText, which writes a day count as text using a TDatumsformat. The tests cover the
 * date letters and their runs, quoted literal text, German day and month names, and the rule that
 * drops the time of day. Values out of range or not finite give an empty string. A format without
 * date letters falls back to month, day and four-digit year joined by the separator. Round trips
 * through TextZuDatum check that every written text reads back as the same day, except that
 * two-digit years are tied to the current century.
 */
#include "kern/Umwandlung.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using plattform::DatumZuText;
using plattform::EKonvertierungsfehler;
using plattform::KalenderdatumZuTagen;
using plattform::TDatumsformat;
using plattform::TextZuDatum;

namespace {

double Tage(int jahr, int monat, int tag) {
    return KalenderdatumZuTagen({jahr, monat, tag}).value();
}

} // namespace

TEST(DatumSchreiben, ImKurzformat) {
    struct Fall {
        std::string kurzformat;
        char trenner;
        double tage;
        std::string text;
    };
    // The reference day is used by most cases below, so the same date shows in every format.
    const double maerz7 = Tage(2005, 3, 7); // a Monday
    // The cases run from plain dates to padding: year 5 writes as 0005 under yyyy and as 05 under
    // yy. A fraction is dropped toward day 0, so -1.5 is day -1, 29.12.1899, and -0.5 is day 0. In
    // "'d'd''M'x", 'd' writes a literal d, '' writes one quote, and the unclosed 'x writes x. D,
    // m, Y, g and e are written as they stand. Over-long runs split from the left: yyyyyyy is yyyy
    // + yy + y, giving "200505y".
    const std::vector<Fall> faelle = {
        {"dd.MM.yy", '.', maerz7, "07.03.05"},
        {"d.M.yy", '.', maerz7, "7.3.05"},
        {"M/d/yy", '/', maerz7, "3/7/05"},
        {"dd/MM/yyyy", '/', maerz7, "07/03/2005"},
        {"yyyy-MM-dd", '-', maerz7, "2005-03-07"},
        {"yyyy. MM. dd.", '.', maerz7, "2005. 03. 07."},
        {"dd.MM.yy", '.', Tage(2005, 12, 31), "31.12.05"},
        {"dd.MM.yy", '.', Tage(1905, 3, 7), "07.03.05"},
        {"dd.MM.yyyy", '.', Tage(5, 3, 7), "07.03.0005"},
        {"dd.MM.yy", '.', Tage(5, 3, 7), "07.03.05"},
        {"dd.MM.yyyy", '.', Tage(9999, 12, 31), "31.12.9999"},
        {"dd.MM.yyyy", '.', Tage(1, 1, 1), "01.01.0001"},
        {"d.M.yyyy", '.', Tage(2000, 1, 1), "1.1.2000"},
        // the time of day is no part of the date; negative values count away from day 0
        {"dd.MM.yyyy", '.', maerz7 + 0.75, "07.03.2005"},
        {"dd.MM.yyyy", '.', -1.5, "29.12.1899"},
        {"dd.MM.yyyy", '.', -0.5, "30.12.1899"},
        // quoted text, quotes doubled, an unclosed quote
        {"d.MM.yy 'г'.", '.', maerz7, "7.03.05 г."},
        {"'d'd''M'x", '.', maerz7, "d7'3x"},
        {"'it''s' d", '.', maerz7, "it's 7"},
        {"d'", '.', maerz7, "7"},
        {"d 'MM.yy", '.', maerz7, "7 MM.yy"},
        // letters that are no date letters of the syntax, among them the era letters
        {"g.e.gg ee d", '.', maerz7, "g.e.gg ee 7"},
        {"D.m.Y dd", '.', maerz7, "D.m.Y 07"},
        // names in German
        {"ddd, d. MMM yyyy", '.', maerz7, "Mo., 7. März 2005"},
        {"dddd, d. MMMM yyyy", '.', maerz7, "Montag, 7. März 2005"},
        {"ddd dddd", '.', Tage(1899, 12, 30), "Sa. Samstag"},
        {"ddd", '.', -1.5, "Fr."},
        {"MMM MMMM", '.', Tage(2005, 9, 1), "Sept. September"},
        {"ddd MMM", '.', Tage(2023, 12, 31), "So. Dez."},
        // runs longer than the syntax knows split as Qt splits them
        {"y", '.', maerz7, "y"},
        {"yyy", '.', maerz7, "05y"},
        {"yyyyy", '.', maerz7, "2005y"},
        {"yyyyyyy", '.', maerz7, "200505y"},
        {"ddddd", '.', maerz7, "Montag7"},
        {"MMMMM", '.', maerz7, "März3"},
    };
    // The failure message shows the format and the day count.
    for (const auto& f : faelle) {
        EXPECT_EQ(DatumZuText(f.tage, {f.kurzformat, f.trenner}), f.text)
            << f.kurzformat << " " << f.tage;
    }
}

// No date letter outside quotes gives MM, dd and yyyy in that order, joined by the separator
// setting. So "'dd.MM.yy'" with '-' writes "03-07-2005".
TEST(DatumSchreiben, FormatOhneDatumsbuchstabenSchreibtMonatTagJahr) {
    EXPECT_EQ(DatumZuText(Tage(2005, 3, 7), {"", '.'}), "03.07.2005");
    EXPECT_EQ(DatumZuText(Tage(2005, 3, 7), {"hh:mm", '/'}), "03/07/2005");
    EXPECT_EQ(DatumZuText(Tage(2005, 3, 7), {"'dd.MM.yy'", '-'}), "03-07-2005");
    // and the date rule reads it back in that order
    for (const TDatumsformat& format : {TDatumsformat{"", '.'}, TDatumsformat{"hh:mm", '/'}}) {
        const double tage = Tage(2005, 3, 7);
        // The reader's fallback order is also month, day, year, so the text reads back as the same
        // day. The year 1950 plays no part, since the year is written with four digits.
        EXPECT_EQ(TextZuDatum(DatumZuText(tage, format), format, 1950), tage);
    }
}

// -693594 is one day before 1 January of year 1 and 2958466 is one day after 31 December 9999.
// These, very large values, infinities and NaN all write as an empty string.
TEST(DatumSchreiben, LeerFuerUngueltigeWerte) {
    const TDatumsformat deutsch{"dd.MM.yy", '.'};
    for (double tage :
         {-693594.0, 2958466.0, 1e300, std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(DatumZuText(tage, deutsch), "") << tage;
    }
    // -693593.5 still writes 01.01.0001, because the half day is dropped toward day 0 and not
    // toward the earlier day.
    EXPECT_EQ(DatumZuText(-693593.5, {"dd.MM.yyyy", '.'}), "01.01.0001");
}

// Date to text to date gives the same day: every day of a century in formats with two-digit
// years, every day of years 1 to 9999 in a sample for formats with four.
TEST(DatumSchreiben, HinUndZurueck) {
    // Formats with two-digit years can only read back days of the current century, so they are
    // checked day by day within it.
    const std::vector<TDatumsformat> zweistellig = {
        {"dd.MM.yy", '.'}, {"M/d/yy", '/'},   {"yy-MM-dd", '-'},
        {"d. M. yy", '.'}, {"dd MM yy", ' '}, {"yy. M. d.", '.'},
    };
    // The four-digit formats, including the two fallbacks without date letters, are sampled every
    // 37 days across years 1 to 9999.
    const std::vector<TDatumsformat> vierstellig = {
        {"dd.MM.yyyy", '.'}, {"yyyy-MM-dd", '-'}, {"M/d/yyyy", '/'}, {"yyyy/M/d", '/'},
        {"d.M.yyyy", '.'},   {"", '.'},           {"hh", '-'},
    };
    // The current years 2025, 1999, 1 and 9999 give the centuries 2000, 1900, 0 and 9900.
    for (const int aktuellesJahr : {2025, 1999, 1, 9999}) {
        const int beginn = aktuellesJahr / 100 * 100;
        // Century 0 starts at year 1, because year 0 does not exist and Tage would throw for it.
        const double von = Tage(beginn == 0 ? 1 : beginn, 1, 1);
        const double bis = Tage(beginn + 99, 12, 31);
        for (const auto& format : zweistellig) {
            for (double tage = von; tage <= bis; ++tage) {
                const std::string text = DatumZuText(tage, format);
                try {
                    // ASSERT_EQ and FAIL end the test at the first bad day, so a fault does not
                    // flood the output with tens of thousands of failures.
                    ASSERT_EQ(TextZuDatum(text, format, aktuellesJahr), tage)
                        << text << " in " << format.Kurzformat;
                } catch (const EKonvertierungsfehler& e) {
                    FAIL() << e.what() << " in " << format.Kurzformat;
                }
            }
        }
    }
    for (const auto& format : vierstellig) {
        for (double tage = Tage(1, 1, 1); tage <= Tage(9999, 12, 31); tage += 37) {
            const std::string text = DatumZuText(tage, format);
            try {
                ASSERT_EQ(TextZuDatum(text, format, 2025), tage)
                    << text << " in " << format.Kurzformat;
            } catch (const EKonvertierungsfehler& e) {
                FAIL() << e.what() << " in " << format.Kurzformat;
            }
        }
    }
}

// A two-digit year loses its century. 1905, written as "05", reads back in 2025 as 2005, and 2099
// reads back in 1950 as 1999.
TEST(DatumSchreiben, ZweistelligeJahreAndererJahrhunderteKommenImAktuellenZurueck) {
    const TDatumsformat deutsch{"dd.MM.yy", '.'};
    EXPECT_EQ(TextZuDatum(DatumZuText(Tage(1905, 3, 7), deutsch), deutsch, 2025), Tage(2005, 3, 7));
    EXPECT_EQ(TextZuDatum(DatumZuText(Tage(2099, 3, 7), deutsch), deutsch, 1950), Tage(1999, 3, 7));
}

/*
 * Tests KalenderdatumZuTagen, which turns a year, month and day into a day count. Day 0 is
 * 30.12.1899, and the function returns nullopt for dates that do not exist or lie outside years 1
 * to 9999. TageZuKalenderdatum does the reverse. It drops the fraction of a day toward day 0 and
 * returns nullopt for values out of range or not finite. The final test walks every day from year
 * 1 to 9999 with its own Gregorian calendar and checks both directions against a running count.
 */
#include "kern/Kalender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <vector>

using plattform::KalenderdatumZuTagen;
using plattform::TageZuKalenderdatum;
using plattform::TKalenderdatum;

namespace plattform {
// Defined in namespace plattform so googletest finds it by argument-dependent lookup, and prints a
// failing date as year-month-day instead of raw bytes.
void PrintTo(const TKalenderdatum& d, std::ostream* os) {
    *os << d.Jahr << '-' << d.Monat << '-' << d.Tag;
}
} // namespace plattform

TEST(Kalender, FesteTage) {
    struct Fall {
        TKalenderdatum datum;
        double tage;
    };
    // 1.3.1900 is day 61. From 2 on 1.1.1900 that is 31 + 28 days later, so 1900 has no 29
    // February in this count.
    const std::vector<Fall> faelle = {
        {{1899, 12, 30}, 0},       {{1899, 12, 31}, 1},    {{1900, 1, 1}, 2},
        {{1899, 12, 29}, -1},      {{1970, 1, 1}, 25569},  {{2000, 1, 1}, 36526},
        {{2000, 2, 29}, 36585},    {{2004, 2, 29}, 38046}, {{1, 1, 1}, -693593},
        {{9999, 12, 31}, 2958465}, {{1900, 3, 1}, 61},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(KalenderdatumZuTagen(f.datum), std::optional<double>(f.tage))
            << testing::PrintToString(f.datum);
        EXPECT_EQ(TageZuKalenderdatum(f.tage), std::optional<TKalenderdatum>(f.datum)) << f.tage;
    }
}

TEST(Kalender, NichtExistierendeDaten) {
    // The refused dates include 29 February in 2003, 1900 and 2100, days and months of 0 or beyond
    // the month or year, and years 0, 10000 and -1.
    const std::vector<TKalenderdatum> faelle = {
        {2003, 2, 29}, {1900, 2, 29}, {2100, 2, 29}, {2005, 2, 31}, {2005, 4, 31},
        {2005, 1, 0},  {2005, 1, 32}, {2005, 0, 1},  {2005, 13, 1}, {0, 12, 31},
        {10000, 1, 1}, {-1, 1, 1},    {2005, -1, 1}, {2005, 1, -1},
    };
    for (const auto& d : faelle) {
        EXPECT_EQ(KalenderdatumZuTagen(d), std::nullopt) << testing::PrintToString(d);
    }
    // Leap days that do exist.
    for (const TKalenderdatum d : {TKalenderdatum{2000, 2, 29}, TKalenderdatum{1600, 2, 29},
                                   TKalenderdatum{4, 2, 29}, TKalenderdatum{9996, 2, 29}}) {
        EXPECT_TRUE(KalenderdatumZuTagen(d).has_value()) << testing::PrintToString(d);
    }
}

TEST(Kalender, BruchteilIstDieUhrzeitUndZaehltVomTagNullWeg) {
    struct Fall {
        double tage;
        TKalenderdatum datum;
    };
    // The fraction is dropped toward day 0: -0.5 is still day 0, -1.999 is day -1 and -2.0 is day
    // -2.
    const std::vector<Fall> faelle = {
        {0.0, {1899, 12, 30}},    {-0.0, {1899, 12, 30}},        {0.999, {1899, 12, 30}},
        {-0.5, {1899, 12, 30}},   {1.75, {1899, 12, 31}},        {-1.25, {1899, 12, 29}},
        {-1.999, {1899, 12, 29}}, {-2.0, {1899, 12, 28}},        {36526.5, {2000, 1, 1}},
        {-693593.9, {1, 1, 1}},   {2958465.999, {9999, 12, 31}},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(TageZuKalenderdatum(f.tage), std::optional<TKalenderdatum>(f.datum)) << f.tage;
    }
}

TEST(Kalender, AusserhalbDerJahreEinsBis9999OderNichtEndlich) {
    // The first two values are one day before year 1 and one day after 9999-12-31, each also with
    // half a day added.
    for (double tage :
         {-693594.0, -693594.5, 2958466.0, 2958466.5, 1e300, -1e300,
          std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::max(),
          -std::numeric_limits<double>::max()}) {
        EXPECT_EQ(TageZuKalenderdatum(tage), std::nullopt) << tage;
    }
}

// Every day of years 1 to 9999, counted by stepping a calendar one day at a time: both
// directions must agree with the count and with each other.
TEST(Kalender, JederTagHinUndZurueck) {
    // The Gregorian rule: every fourth year is a leap year, except full centuries not divisible by
    // 400.
    auto schaltjahr = [](int j) { return (j % 4 == 0 && j % 100 != 0) || j % 400 == 0; };
    auto tageImMonat = [&](int j, int m) {
        constexpr int laenge[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        return m == 2 && schaltjahr(j) ? 29 : laenge[m - 1];
    };
    TKalenderdatum d{1, 1, 1};
    // The counter starts at the day number of 1 January of year 1, as fixed in the first test.
    std::int64_t zaehler = -693593;
    std::int64_t tage = 0;
    for (;;) {
        const auto hin = KalenderdatumZuTagen(d);
        ASSERT_TRUE(hin.has_value()) << testing::PrintToString(d);
        ASSERT_EQ(*hin, static_cast<double>(zaehler)) << testing::PrintToString(d);
        const auto zurueck = TageZuKalenderdatum(*hin);
        ASSERT_TRUE(zurueck.has_value()) << zaehler;
        ASSERT_EQ(*zurueck, d) << zaehler;
        ++tage;
        // The loop stops before stepping past the last date, so 31.12.9999 is the last date
        // checked.
        if (d.Jahr == 9999 && d.Monat == 12 && d.Tag == 31) {
            break;
        }
        if (++d.Tag > tageImMonat(d.Jahr, d.Monat)) {
            d.Tag = 1;
            if (++d.Monat > 12) {
                d.Monat = 1;
                ++d.Jahr;
            }
        }
        ++zaehler;
    }
    // From -693593 to 2958465 inclusive there are 2958465 + 693593 + 1 = 3652059 days.
    EXPECT_EQ(zaehler, 2958465);
    EXPECT_EQ(tage, 3652059);
}

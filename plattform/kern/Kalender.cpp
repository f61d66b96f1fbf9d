#include "Kalender.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace plattform {

namespace {

// Day numbers counted from 1 January 0001 (day 0 there).
constexpr std::int64_t tageBis1899_12_30 = 693593;
constexpr std::int64_t tageBis9999_12_31 = 3652058;
constexpr std::int64_t tageJe400Jahre = 146097;
constexpr std::int64_t tageJe100Jahre = 36524;
constexpr std::int64_t tageJe4Jahre = 1461;

bool Schaltjahr(int jahr) {
    return (jahr % 4 == 0 && jahr % 100 != 0) || jahr % 400 == 0;
}

// Days before the first of each month, in a common and in a leap year.
constexpr std::array<std::array<int, 13>, 2> tageVorMonat = {{
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
}};

} // namespace

std::optional<double> KalenderdatumZuTagen(TKalenderdatum datum) {
    const auto [jahr, monat, tag] = datum;
    if (jahr < 1 || jahr > 9999 || monat < 1 || monat > 12) {
        return std::nullopt;
    }
    const auto& vor = tageVorMonat[Schaltjahr(jahr) ? 1 : 0];
    if (tag < 1 || tag > vor[monat] - vor[monat - 1]) {
        return std::nullopt;
    }
    const std::int64_t j = jahr - 1;
    const std::int64_t tage = j * 365 + j / 4 - j / 100 + j / 400 + vor[monat - 1] + (tag - 1);
    return static_cast<double>(tage - tageBis1899_12_30);
}

std::optional<TKalenderdatum> TageZuKalenderdatum(double tage) {
    if (!std::isfinite(tage)) {
        return std::nullopt;
    }
    // The integral day; for negative values the fraction lies on the far side of day 0.
    const double ganz = std::trunc(tage);
    if (ganz < -static_cast<double>(tageBis1899_12_30) ||
        ganz > static_cast<double>(tageBis9999_12_31 - tageBis1899_12_30)) {
        return std::nullopt;
    }
    std::int64_t rest = static_cast<std::int64_t>(ganz) + tageBis1899_12_30;

    const std::int64_t zyklen400 = rest / tageJe400Jahre;
    rest %= tageJe400Jahre;
    // The last day of a 400-year cycle closes a fourth century of 36525 days.
    const std::int64_t jahrhunderte = rest / tageJe100Jahre < 3 ? rest / tageJe100Jahre : 3;
    rest -= jahrhunderte * tageJe100Jahre;
    const std::int64_t zyklen4 = rest / tageJe4Jahre;
    rest %= tageJe4Jahre;
    // Likewise the last day of a 4-year cycle is day 366 of its leap year.
    const std::int64_t jahre = rest / 365 < 3 ? rest / 365 : 3;
    rest -= jahre * 365;

    const int jahr =
        static_cast<int>(zyklen400 * 400 + jahrhunderte * 100 + zyklen4 * 4 + jahre + 1);
    const auto& vor = tageVorMonat[Schaltjahr(jahr) ? 1 : 0];
    int monat = 1;
    while (rest >= vor[monat]) {
        ++monat;
    }
    return TKalenderdatum{jahr, monat, static_cast<int>(rest - vor[monat - 1]) + 1};
}

} // namespace plattform

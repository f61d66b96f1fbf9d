#pragma once
// Dates as the records hold them: days since 30 December 1899, the time of day as the fraction.

#include <optional>

namespace plattform {

struct TKalenderdatum {
    int Jahr;
    int Monat;
    int Tag;

    friend bool operator==(const TKalenderdatum&, const TKalenderdatum&) = default;
};

// Days since 30 December 1899 (day 0, OLE Automation convention) for a Gregorian date of
// years 1 to 9999; nullopt for a date that does not exist.
std::optional<double> KalenderdatumZuTagen(TKalenderdatum datum);

// The calendar date of the integral day (the fraction, the time of day, is ignored; negative
// values follow the OLE convention, where the fraction counts away from day 0); nullopt when the
// value is not finite or lies outside years 1 to 9999.
std::optional<TKalenderdatum> TageZuKalenderdatum(double tage);

} // namespace plattform

#pragma once
// Dates to and from the text of the date field, in the user's short date format.

#include "Datumsformat.h"

#include <string>
#include <string_view>

namespace plattform {

// The date rule: blanks skipped before each number and separator; number, separator, number,
// separator, number, then at most one more separator and blanks; the order from the format's
// first d, m or y (either case, quoted text skipped): d gives day-month-year, y year-month-day,
// m or none month-day-year; a year of one or two digits joins the century of `aktuellesJahr`
// (no sliding window), a longer one is taken as written; the date must exist in the Gregorian
// calendar, years 1 to 9999. A separator that is itself a blank is matched by a run of blanks.
// Returns days since 30 December 1899 with time of day 0. Any failure throws
// EKonvertierungsfehler("'%s' ist kein gültiges Datum") with %s the whole text.
double TextZuDatum(std::string_view text, const TDatumsformat& format, int aktuellesJahr);

// The same with the current year of the local clock.
double TextZuDatum(std::string_view text, const TDatumsformat& format);

// Date to text in the short date format, in Qt's date syntax: d, dd day; M, MM month; yy, yyyy
// year (a single y is literal); ddd, dddd and MMM, MMMM the German names of weekday and month;
// longer runs split as Qt splits them; text in single quotes and every other character literal,
// so era letters (g, e) are written as they stand and years are always counted from year 1.
// A format without any d, M or y writes month, day and four-digit year with the separator, in
// the order in which the date rule reads such a format. Empty text for a value that
// TageZuKalenderdatum rejects.
std::string DatumZuText(double tage, const TDatumsformat& format);

} // namespace plattform

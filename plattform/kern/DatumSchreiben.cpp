/*
 * Writes a date as text in the short date format. TageZuKalenderdatum turns the day count into
 * year, month and day, and MusterZerlegen cuts the format into letter runs and literals, which are
 * written in order. A format without any d, M or y is replaced by MM, dd and yyyy joined by the
 * separator.
 */
#include "Datum.h"
#include "Datumsmuster.h"
#include "Kalender.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace plattform {

namespace {

// The names as the German locale writes them; the program speaks German whatever the locale.
constexpr std::array<std::string_view, 12> monatKurz = {
    "Jan.", "Feb.", "März", "Apr.", "Mai", "Juni", "Juli", "Aug.", "Sept.", "Okt.", "Nov.", "Dez."};
constexpr std::array<std::string_view, 12> monatLang = {
    "Januar", "Februar", "März",      "April",   "Mai",      "Juni",
    "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
constexpr std::array<std::string_view, 7> wochentagKurz = {"Mo.", "Di.", "Mi.", "Do.",
                                                           "Fr.", "Sa.", "So."};
constexpr std::array<std::string_view, 7> wochentagLang = {
    "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};

// Pads with zeros up to breite and never cuts. For example, 7 at width 2 gives "07", and 2024 at
// width 2 stays "2024".
void ZiffernAnhaengen(std::string& text, int wert, int breite) {
    const std::string ziffern = std::to_string(wert);
    text.append(static_cast<std::size_t>(std::max(0, breite - static_cast<int>(ziffern.size()))),
                '0');
    text += ziffern;
}

bool HatDatumsfeld(const std::vector<TMusterstueck>& stuecke) {
    // Only lowercase d, uppercase M and lowercase y count. So "DD.mm.YY" has no date field and
    // falls back to the default order.
    return std::any_of(stuecke.begin(), stuecke.end(), [](const TMusterstueck& s) {
        return s.Buchstabe == 'd' || s.Buchstabe == 'M' || s.Buchstabe == 'y';
    });
}

} // namespace

std::string DatumZuText(double tage, const TDatumsformat& format) {
    const auto datum = TageZuKalenderdatum(tage);
    if (!datum) {
        return {};
    }
    auto stuecke = MusterZerlegen(format.Kurzformat);
    if (!HatDatumsfeld(stuecke)) {
        const std::string trenner(1, format.Trenner);
        stuecke = {{'M', 2, {}}, {0, 0, trenner}, {'d', 2, {}}, {0, 0, trenner}, {'y', 4, {}}};
    }
    // Monday is 0; day 0 was a Saturday.
    const auto tagnummer = static_cast<std::int64_t>(std::trunc(tage));
    // The +7 lifts C++'s negative remainders. Day 0 gives (0+7+5)%7 = 5, Saturday; day -1 gives
    // (-1+7+5)%7 = 4, Friday.
    const auto wochentag = static_cast<std::size_t>(((tagnummer % 7) + 7 + 5) % 7);

    std::string text;
    for (const auto& stueck : stuecke) {
        std::size_t rest = stueck.Anzahl;
        switch (stueck.Buchstabe) {
        case 'd':
        case 'M':
            // Runs longer than four are split into fours and the remainder.
            while (rest > 0) {
                // For example, six d's write dddd and then dd, which gives "Montag05" for Monday
                // the 5th.
                const std::size_t n = std::min<std::size_t>(rest, 4);
                rest -= n;
                // One letter writes the number unpadded and two letters pad it to two digits;
                // three letters give the short name and four the long one.
                if (n <= 2) {
                    ZiffernAnhaengen(text, stueck.Buchstabe == 'd' ? datum->Tag : datum->Monat,
                                     static_cast<int>(n));
                } else if (stueck.Buchstabe == 'd') {
                    text += (n == 3 ? wochentagKurz : wochentagLang)[wochentag];
                } else {
                    text += (n == 3 ? monatKurz : monatLang)[datum->Monat - 1];
                }
            }
            break;
        case 'y':
            // yyyy and yy as often as they fit; a lone y is literal.
            while (rest > 0) {
                // For example, yyy for 2024 gives "24y", and yy for 2005 gives "05".
                if (rest >= 4) {
                    ZiffernAnhaengen(text, datum->Jahr, 4);
                    rest -= 4;
                } else if (rest >= 2) {
                    ZiffernAnhaengen(text, datum->Jahr % 100, 2);
                    rest -= 2;
                } else {
                    text += 'y';
                    rest -= 1;
                }
            }
            break;
        case 0:
            text += stueck.Text;
            break;
        default:
            // D, m and Y are no date letters in Qt's syntax.
            text.append(stueck.Anzahl, stueck.Buchstabe);
            break;
        }
    }
    return text;
}

} // namespace plattform

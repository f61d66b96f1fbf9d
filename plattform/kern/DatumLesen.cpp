#include "Datum.h"
#include "Datumsmuster.h"
#include "Kalender.h"
#include "Konvertierungsfehler.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>

namespace plattform {

namespace {

enum class TReihenfolge { TagMonatJahr, JahrMonatTag, MonatTagJahr };

TReihenfolge ReihenfolgeAus(std::string_view kurzformat) {
    for (const auto& stueck : MusterZerlegen(kurzformat)) {
        switch (stueck.Buchstabe) {
        case 'd':
        case 'D':
            return TReihenfolge::TagMonatJahr;
        case 'y':
        case 'Y':
            return TReihenfolge::JahrMonatTag;
        case 'm':
        case 'M':
            return TReihenfolge::MonatTagJahr;
        default:
            break;
        }
    }
    return TReihenfolge::MonatTagJahr;
}

struct TZahl {
    std::int64_t Wert;
    std::size_t Stellen; // as written, leading zeros included
};

// Walks the text once; every step skips the blanks in front of what it reads.
class TDatumsleser {
public:
    TDatumsleser(std::string_view text, char trenner)
        : text_(text)
        , trenner_(trenner) {}

    std::optional<TZahl> Zahl() {
        LeerzeichenUeberspringen();
        // Beyond this every part of a date is out of range; capping keeps long runs from
        // overflowing.
        constexpr std::int64_t obergrenze = 100000;
        TZahl zahl{0, 0};
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            zahl.Wert = std::min(zahl.Wert * 10 + (text_[pos_] - '0'), obergrenze);
            ++zahl.Stellen;
            ++pos_;
        }
        if (zahl.Stellen == 0) {
            return std::nullopt;
        }
        return zahl;
    }

    bool Trenner() {
        if (trenner_ == ' ') {
            // A blank separator would be skipped with the blanks in front of it; the blanks
            // themselves stand for it.
            const std::size_t vorher = pos_;
            LeerzeichenUeberspringen();
            return pos_ > vorher;
        }
        LeerzeichenUeberspringen();
        if (pos_ < text_.size() && text_[pos_] == trenner_) {
            ++pos_;
            return true;
        }
        return false;
    }

    bool AmEnde() {
        LeerzeichenUeberspringen();
        return pos_ == text_.size();
    }

private:
    void LeerzeichenUeberspringen() {
        while (pos_ < text_.size() && text_[pos_] == ' ') {
            ++pos_;
        }
    }

    std::string_view text_;
    char trenner_;
    std::size_t pos_ = 0;
};

std::optional<double> Lesen(std::string_view text, const TDatumsformat& format, int aktuellesJahr) {
    TDatumsleser leser(text, format.Trenner);
    const auto erste = leser.Zahl();
    if (!erste || !leser.Trenner()) {
        return std::nullopt;
    }
    const auto zweite = leser.Zahl();
    if (!zweite || !leser.Trenner()) {
        return std::nullopt;
    }
    const auto dritte = leser.Zahl();
    if (!dritte) {
        return std::nullopt;
    }
    leser.Trenner(); // one more separator may follow
    if (!leser.AmEnde()) {
        return std::nullopt;
    }

    TZahl tag{}, monat{}, jahr{};
    switch (ReihenfolgeAus(format.Kurzformat)) {
    case TReihenfolge::TagMonatJahr:
        tag = *erste;
        monat = *zweite;
        jahr = *dritte;
        break;
    case TReihenfolge::JahrMonatTag:
        jahr = *erste;
        monat = *zweite;
        tag = *dritte;
        break;
    case TReihenfolge::MonatTagJahr:
        monat = *erste;
        tag = *zweite;
        jahr = *dritte;
        break;
    }
    std::int64_t jahreszahl = jahr.Wert;
    if (jahr.Stellen <= 2) {
        jahreszahl += std::int64_t{aktuellesJahr} / 100 * 100;
    }
    if (jahreszahl < 1 || jahreszahl > 9999) {
        return std::nullopt;
    }
    // Day and month are at most the cap of Zahl(), so they fit.
    return KalenderdatumZuTagen(
        {static_cast<int>(jahreszahl), static_cast<int>(monat.Wert), static_cast<int>(tag.Wert)});
}

} // namespace

double TextZuDatum(std::string_view text, const TDatumsformat& format, int aktuellesJahr) {
    if (const auto tage = Lesen(text, format, aktuellesJahr)) {
        return *tage;
    }
    throw EKonvertierungsfehler("'" + std::string(text) + "' ist kein gültiges Datum");
}

double TextZuDatum(std::string_view text, const TDatumsformat& format) {
    const std::time_t jetzt = std::time(nullptr);
    // The program has one thread, so the shared buffer of localtime is safe here.
    if (const std::tm* ortszeit = std::localtime(&jetzt)) {
        return TextZuDatum(text, format, ortszeit->tm_year + 1900);
    }
    const std::chrono::year_month_day heute{
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
    return TextZuDatum(text, format, static_cast<int>(heute.year()));
}

} // namespace plattform

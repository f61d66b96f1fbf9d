#include "CsvLesen.h"

#include "kern/Zeichensatz.h"

#include <algorithm>
#include <optional>

namespace tabelle {

namespace {

constexpr std::string_view bomUtf8 = "\xEF\xBB\xBF";

std::size_t ZeileAn(std::string_view text, std::size_t stelle) {
    std::size_t zeile = 1;
    for (std::size_t i = 0; i < stelle && i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++zeile;
        }
    }
    return zeile;
}

// The separator counted in the first line, outside quotation marks.
char TrennzeichenFinden(std::string_view text) {
    std::size_t semikolons = 0;
    std::size_t kommas = 0;
    bool zitiert = false;
    for (const char z : text) {
        if (z == '"') {
            zitiert = !zitiert;
        } else if (!zitiert && (z == '\r' || z == '\n')) {
            break;
        } else if (!zitiert && z == ';') {
            ++semikolons;
        } else if (!zitiert && z == ',') {
            ++kommas;
        }
    }
    return kommas > semikolons ? ',' : ';';
}

std::string Zeichenbeschreibung(char z) {
    const auto b = static_cast<unsigned char>(z);
    if (b < 0x20 || b == 0x7F) {
        static constexpr char ziffern[] = "0123456789ABCDEF";
        return std::string("U+00") + ziffern[b >> 4] + ziffern[b & 15];
    }
    // The text is UTF-8 here; a byte above 0x7F begins a character, which is named whole.
    return "'" + std::string(1, z) + "'";
}

class TLeser {
public:
    TLeser(std::string_view text, char trennzeichen)
        : text_(text)
        , trennzeichen_(trennzeichen) {}

    std::variant<std::vector<TCsvZeile>, TCsvFehler> Lesen() {
        std::vector<TCsvZeile> zeilen;
        while (pos_ < text_.size()) {
            TCsvZeile zeile{zeile_, {}};
            for (;;) {
                std::string feld;
                if (auto fehler = Feld(feld, zeile.Felder.size() + 1)) {
                    return *fehler;
                }
                zeile.Felder.push_back(std::move(feld));
                if (pos_ < text_.size() && text_[pos_] == trennzeichen_) {
                    ++pos_;
                    continue;
                }
                Zeilenumbruch();
                break;
            }
            const bool leer = std::all_of(zeile.Felder.begin(), zeile.Felder.end(),
                                          [](const std::string& f) { return f.empty(); });
            if (!leer) {
                zeilen.push_back(std::move(zeile));
            }
        }
        return zeilen;
    }

private:
    bool Umbruch(std::size_t i) const {
        return i < text_.size() && (text_[i] == '\r' || text_[i] == '\n');
    }

    // Steps over one line break (CR LF, LF or CR) at the current place, if there is one.
    void Zeilenumbruch() {
        if (pos_ < text_.size() && text_[pos_] == '\r') {
            ++pos_;
            if (pos_ < text_.size() && text_[pos_] == '\n') {
                ++pos_;
            }
            ++zeile_;
        } else if (pos_ < text_.size() && text_[pos_] == '\n') {
            ++pos_;
            ++zeile_;
        }
    }

    std::optional<TCsvFehler> Feld(std::string& feld, std::size_t spalte) {
        if (pos_ < text_.size() && text_[pos_] == '"') {
            const std::size_t anfangszeile = zeile_;
            ++pos_;
            for (;;) {
                if (pos_ >= text_.size()) {
                    return TCsvFehler{anfangszeile, spalte,
                                      "das Anführungszeichen am Anfang des Feldes wird nicht "
                                      "geschlossen"};
                }
                const char z = text_[pos_];
                if (z == '"') {
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                        feld.push_back('"');
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                if (z == '\n' ||
                    (z == '\r' && (pos_ + 1 >= text_.size() || text_[pos_ + 1] != '\n'))) {
                    ++zeile_;
                }
                feld.push_back(z);
                ++pos_;
            }
            if (pos_ < text_.size() && text_[pos_] != trennzeichen_ && !Umbruch(pos_)) {
                return TCsvFehler{zeile_, spalte,
                                  "nach dem schließenden Anführungszeichen steht " +
                                      Zeichenbeschreibung(text_[pos_]) +
                                      "; ein Anführungszeichen im Feld wird verdoppelt"};
            }
            return std::nullopt;
        }
        const std::size_t anfang = pos_;
        while (pos_ < text_.size() && text_[pos_] != trennzeichen_ && !Umbruch(pos_)) {
            if (text_[pos_] == '"') {
                return TCsvFehler{zeile_, spalte,
                                  "Anführungszeichen in einem Feld, das nicht in "
                                  "Anführungszeichen steht"};
            }
            ++pos_;
        }
        feld.assign(text_.substr(anfang, pos_ - anfang));
        return std::nullopt;
    }

    std::string_view text_;
    char trennzeichen_;
    std::size_t pos_ = 0;
    std::size_t zeile_ = 1;
};

} // namespace

std::variant<TCsvTabelle, TCsvFehler> CsvLesen(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        return TCsvFehler{1, 0,
                          "die Datei ist in UTF-16 geschrieben; gelesen werden UTF-8 und "
                          "Windows-1252"};
    }
    TCsvTabelle tabelle{};
    std::string umgewandelt;
    std::string_view text = bytes;
    if (bytes.starts_with(bomUtf8)) {
        text.remove_prefix(bomUtf8.size());
        tabelle.Kodierung = TKodierung::Utf8MitBom;
        if (const std::size_t stelle = plattform::Utf8Fehlerstelle(text);
            stelle != std::string_view::npos) {
            return TCsvFehler{ZeileAn(text, stelle), 0,
                              "die Datei beginnt mit der Markierung für UTF-8, ist aber kein "
                              "gültiges UTF-8"};
        }
    } else if (plattform::Utf8Fehlerstelle(text) == std::string_view::npos) {
        tabelle.Kodierung = TKodierung::Utf8;
    } else {
        tabelle.Kodierung = TKodierung::Windows1252;
        umgewandelt = plattform::Windows1252NachUtf8(text);
        text = umgewandelt;
    }
    tabelle.Trennzeichen = TrennzeichenFinden(text);
    auto gelesen = TLeser(text, tabelle.Trennzeichen).Lesen();
    if (auto* fehler = std::get_if<TCsvFehler>(&gelesen)) {
        return *fehler;
    }
    tabelle.Zeilen = std::move(std::get<std::vector<TCsvZeile>>(gelesen));
    return tabelle;
}

} // namespace tabelle

/*
 * Reads CSV bytes into rows of UTF-8 fields. It first settles the encoding: UTF-16 is refused, a
 * UTF-8 byte-order mark is stripped, and KodierungPruefen decides between UTF-8 and Windows-1252,
 * which is converted. Mixed input is reported by KeineKodierung, which uses OrtVon to find the
 * line and field in the undecoded bytes. TLeser then splits the text with the separator chosen
 * from the first line.
 */
#include "CsvLesen.h"

#include "Zeilenpruefung.h"
#include "kern/Utf8.h"
#include "kern/Zeichensatz.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace tabelle {

namespace {

// Stripped before KodierungPruefen runs, so its three bytes never count as a multi-byte sequence.
constexpr std::string_view bomUtf8 = "\xEF\xBB\xBF";

// The separator counted in the first line, outside quotation marks.
char TrennzeichenFinden(std::string_view text) {
    // Ties go to ';'. For the first line "a;b,c", one of each is counted and ';' is chosen. A
    // doubled quotation mark toggles twice and leaves the state as it was.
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

std::string Codepunkt(char32_t zeichen) {
    char text[16];
    // At least four hex digits, for example U+0009 for a tab; 16 bytes hold "U+" and the eight
    // digits a char32_t can need.
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(zeichen));
    return text;
}

// The character at `stelle` of well-formed UTF-8, whole: in quotes, a control character as its
// number.
std::string Zeichenbeschreibung(std::string_view text, std::size_t stelle) {
    // `stelle` must begin a well-formed sequence, because its Laenge is used to cut out the whole
    // character.
    const plattform::TUtf8Zeichen z = plattform::Utf8Lesen(text, stelle);
    if (plattform::Steuerzeichen(z.Zeichen)) {
        return Codepunkt(z.Zeichen);
    }
    return "'" + std::string(text.substr(stelle, z.Laenge)) + "'";
}

class TLeser {
public:
    TLeser(std::string_view text, char trennzeichen)
        : text_(text)
        , trennzeichen_(trennzeichen) {}

    // The loop ends when pos_ reaches the end, so a final line break is optional. A separator at
    // the end of a line yields one more, empty, field.
    std::variant<std::vector<TCsvZeile>, TCsvFehler> Lesen() {
        std::vector<TCsvZeile> zeilen;
        while (pos_ < text_.size()) {
            // The record's line is taken before its fields are read, so a quoted field that spans
            // lines still reports the line where the record begins.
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
                // After Feld succeeds, pos_ stands at a separator, a line break or the end; at the
                // end this steps over nothing.
                Zeilenumbruch();
                break;
            }
            // A blank line gives a record with one empty field, and ";;" gives three; both are
            // dropped, while zeile_ still counts their lines.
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
        // CR LF counts as one line, and so does a CR alone.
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
            // An unclosed quotation mark is reported at the line where the field opened, not at
            // the end of the text.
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
                    // A doubled quotation mark stands for one in the field.
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                        feld.push_back('"');
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                // The line break bytes stay in the field. For CR LF only the LF advances zeile_,
                // so such a break counts once.
                if (z == '\n' ||
                    (z == '\r' && (pos_ + 1 >= text_.size() || text_[pos_ + 1] != '\n'))) {
                    ++zeile_;
                }
                feld.push_back(z);
                ++pos_;
            }
            // Only a separator, a line break or the end may follow the closing mark; for "ab"c the
            // error names 'c'.
            if (pos_ < text_.size() && text_[pos_] != trennzeichen_ && !Umbruch(pos_)) {
                return TCsvFehler{zeile_, spalte,
                                  "nach dem schließenden Anführungszeichen steht " +
                                      Zeichenbeschreibung(text_, pos_) +
                                      "; ein Anführungszeichen im Feld wird verdoppelt"};
            }
            return std::nullopt;
        }
        const std::size_t anfang = pos_;
        // An unquoted field is taken as it stands, with its spaces; any quotation mark in it is an
        // error, for example in ab"c.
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
    // A byte offset into text_. It only moves forward.
    std::size_t pos_ = 0;
    std::size_t zeile_ = 1;
};

// Where UTF-8 breaks, and where it shows: a file is read in one code, never guessed at.
struct TBefund {
    std::size_t Fehlerstelle = std::string_view::npos;  // the first byte that is no UTF-8
    std::size_t Mehrbytefolge = std::string_view::npos; // the first well-formed sequence of
                                                        // more than one byte
};

TBefund KodierungPruefen(std::string_view text) {
    TBefund befund;
    // ASCII bytes are skipped. Utf8Lesen returning length 0 marks a bad byte, and the scan then
    // goes on from the next byte. The scan stops as soon as both places are known.
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = plattform::Utf8Lesen(text, i).Laenge;
        if (n == 0) {
            // Positions only grow, so std::min keeps the first one found.
            befund.Fehlerstelle = std::min(befund.Fehlerstelle, i);
            ++i;
        } else {
            befund.Mehrbytefolge = std::min(befund.Mehrbytefolge, i);
            i += n;
        }
        if (befund.Fehlerstelle != std::string_view::npos &&
            befund.Mehrbytefolge != std::string_view::npos) {
            break;
        }
    }
    return befund;
}

// The line and field of a byte of the undecoded file, and the field's text before it. Quotation
// marks, separators and line breaks are ASCII, and ASCII bytes mean the same in UTF-8 and in
// Windows-1252, so the file's structure can be followed before its code is known.
struct TOrt {
    std::size_t Zeile = 1;
    std::size_t Feld = 1;
    std::size_t Feldanfang = 0;
};

// Follows the same line rule as TLeser. A quotation mark that opens a field moves Feldanfang past
// it. For a;"bc followed by 0xE9 at byte 5, the ';' makes Feld 2, the quotation mark at byte 2
// sets Feldanfang to 3, and the text before the byte is "bc".
TOrt OrtVon(std::string_view text, std::size_t stelle) {
    const char trennzeichen = TrennzeichenFinden(text);
    TOrt ort;
    bool zitiert = false;
    for (std::size_t i = 0; i < stelle; ++i) {
        const char z = text[i];
        const bool umbruch =
            z == '\n' || (z == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'));
        if (umbruch) {
            ++ort.Zeile;
        }
        if (z == '"') {
            zitiert = !zitiert;
            if (zitiert && i == ort.Feldanfang) {
                ort.Feldanfang = i + 1;
            }
        } else if (!zitiert && z == trennzeichen) {
            ++ort.Feld;
            ort.Feldanfang = i + 1;
        } else if (!zitiert && umbruch) {
            ort.Feld = 1;
            ort.Feldanfang = i + 1;
        }
    }
    return ort;
}

std::string Hex(unsigned char byte) {
    char text[8];
    // Two upper-case hex digits, for example 0xE9.
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(byte));
    return text;
}

// Bytes that are not UTF-8 in a file that holds UTF-8 elsewhere (or says it is UTF-8): it
// cannot be read whole in either code.
TCsvFehler KeineKodierung(std::string_view text, bool bom, const TBefund& befund) {
    // `befund.Fehlerstelle` must be a real position.
    const TOrt ort = OrtVon(text, befund.Fehlerstelle);
    std::string meldung =
        "das Byte " + Hex(static_cast<unsigned char>(text[befund.Fehlerstelle])) + " ";
    // Everything before the first fault is well-formed, so the text before it is whole.
    if (befund.Fehlerstelle > ort.Feldanfang) {
        meldung += "nach " +
                   Anzeige(text.substr(ort.Feldanfang, befund.Fehlerstelle - ort.Feldanfang)) + " ";
    }
    meldung += "ist kein UTF-8, ";
    if (bom) {
        return TCsvFehler{ort.Zeile, ort.Feld,
                          meldung + "die Datei beginnt aber mit der Markierung für UTF-8"};
    }
    // Reached without a byte-order mark only when a well-formed multi-byte sequence was found, so
    // Mehrbytefolge is a real position here.
    const TOrt utf8 = OrtVon(text, befund.Mehrbytefolge);
    const plattform::TUtf8Zeichen z = plattform::Utf8Lesen(text, befund.Mehrbytefolge);
    return TCsvFehler{ort.Zeile, ort.Feld,
                      meldung + "die Datei enthält aber UTF-8 (Zeile " +
                          std::to_string(utf8.Zeile) + ": " +
                          Anzeige(text.substr(befund.Mehrbytefolge, z.Laenge)) +
                          "); gelesen wird eine Datei ganz in UTF-8 oder ganz in Windows-1252"};
}

} // namespace

std::variant<TCsvTabelle, TCsvFehler> CsvLesen(std::string_view bytes) {
    // Either UTF-16 byte-order mark; the column is 0 because the problem concerns no field.
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        return TCsvFehler{1, 0,
                          "die Datei ist in UTF-16 geschrieben; gelesen werden UTF-8 und "
                          "Windows-1252"};
    }
    TCsvTabelle tabelle{};
    // Declared at function scope because `text` views it after the conversion, and TLeser reads
    // through that view.
    std::string umgewandelt;
    std::string_view text = bytes;
    const bool bom = bytes.starts_with(bomUtf8);
    if (bom) {
        text.remove_prefix(bomUtf8.size());
    }
    const TBefund befund = KodierungPruefen(text);
    // A file of pure ASCII has no bad byte and counts as UTF-8.
    if (befund.Fehlerstelle == std::string_view::npos) {
        tabelle.Kodierung = bom ? TKodierung::Utf8MitBom : TKodierung::Utf8;
    } else if (!bom && befund.Mehrbytefolge == std::string_view::npos) {
        tabelle.Kodierung = TKodierung::Windows1252;
        umgewandelt = plattform::Windows1252NachUtf8(text);
        text = umgewandelt;
    } else {
        return KeineKodierung(text, bom, befund);
    }
    // The separator is chosen from the decoded text.
    tabelle.Trennzeichen = TrennzeichenFinden(text);
    auto gelesen = TLeser(text, tabelle.Trennzeichen).Lesen();
    if (auto* fehler = std::get_if<TCsvFehler>(&gelesen)) {
        return *fehler;
    }
    tabelle.Zeilen = std::move(std::get<std::vector<TCsvZeile>>(gelesen));
    return tabelle;
}

} // namespace tabelle

/*
 * Turns the text cells of one imported row into field values, or into German problem texts. Each
 * reader returns a TErgebnis holding either the value or a TFehler. The Eintragen overloads then
 * either store that value in the target field or append a TFeldfehler tagged with the column.
 * PersonzeileLesen and KlausurzeileLesen run every cell of a row, so all problems of a row are
 * collected rather than stopping at the first, and a failing field keeps its zero value.
 * MaskeLesen relies on Stellenfehler to explain a refused mask position by position.
 */
#include "Zeilenpruefung.h"

#include "kern/Datum.h"
#include "kern/Ganzzahl.h"
#include "kern/Konvertierungsfehler.h"
#include "kern/Maske.h"
#include "kern/Utf8.h"
#include "kern/Zeichensatz.h"

#include <iterator>

namespace tabelle {

namespace {

// Texts have been read as UTF-8 already; a cell that is not is a fault of the reader.
std::u32string Zeichen(std::string_view text) {
    // If Utf8Zerlegen gives no value, the cell becomes zero characters, so TextLesen yields an
    // empty text and MaskeLesen an unfilled mask instead of a problem.
    return plattform::Utf8Zerlegen(text).value_or(std::u32string{});
}

// The display form of a template in messages: the part before the first ';' (all of it if there is
// none) with every '>' and '!' removed, so "!999;1" shows as "999".
std::string Muster(std::u32string_view vorlage) {
    const std::u32string_view muster = vorlage.substr(0, vorlage.find(U';'));
    std::u32string ohneSteuerung;
    for (const char32_t z : muster) {
        if (z != U'>' && z != U'!') {
            ohneSteuerung.push_back(z);
        }
    }
    return plattform::NachUtf8(ohneSteuerung);
}

// One code point as UTF-8, for quoting a single character inside a message.
std::string Einzeln(char32_t zeichen) {
    std::string text;
    plattform::Utf8Anhaengen(text, zeichen);
    return text;
}

// Why the field cannot be filled with `zeichen` position by position: the first position
// that does not take its character.
std::string Stellenfehler(const plattform::TMaske& leer, const std::u32string& zeichen) {
    // Tries growing prefixes, each on a fresh copy of the unfilled mask; the first prefix of
    // length i+1 that is refused pins the offending position i, since every shorter one was taken.
    for (std::size_t i = 0; i < zeichen.size(); ++i) {
        plattform::TMaske probe = leer;
        if (probe.Ausfuellen(std::u32string_view(zeichen).substr(0, i + 1))) {
            continue;
        }
        const int stelle = static_cast<int>(i);
        std::string text =
            "an Stelle " + std::to_string(i + 1) + " steht '" + Einzeln(zeichen[i]) + "', dort ";
        // A literal position: the message names the literal the field keeps there instead of the
        // character written.
        if (!leer.Eingabestelle(stelle)) {
            return text + "steht im Feld '" + Einzeln(leer.Literal(stelle)) + "'";
        }
        // Probes the same prefix with '0' at the failing position; if the mask takes a digit there
        // the text says "eine Ziffer", otherwise "einen Buchstaben".
        std::u32string ziffer(zeichen.substr(0, i));
        ziffer.push_back(U'0');
        const bool nimmtZiffern = plattform::TMaske(leer).Ausfuellen(ziffer);
        return text + "nimmt das Feld " + (nimmtZiffern ? "eine Ziffer" : "einen Buchstaben") +
               " oder nichts";
    }
    // Reached only when every prefix up to the full text fills the mask.
    return "paßt nicht in das Feld";
}

} // namespace

TErgebnis<std::int32_t> ZahlLesen(std::string_view text, std::int32_t hoechstens) {
    // An empty cell is reported as "fehlt" before any parsing, so callers that allow empty cells
    // must test for it first, as SemesterLesen does.
    if (text.empty()) {
        return TFehler{"fehlt"};
    }
    const auto zahl = plattform::GanzzahlErkennen(text);
    if (!zahl) {
        return TFehler{Anzeige(text) + " ist kein gültiger Integerwert"};
    }
    // Both bounds are inclusive: with hoechstens 20, "20" is accepted and "21" or "-1" gives
    // "liegt nicht zwischen 0 und 20".
    if (*zahl < 0 || *zahl > hoechstens) {
        return TFehler{Anzeige(text) + " liegt nicht zwischen 0 und " + std::to_string(hoechstens)};
    }
    return *zahl;
}

TErgebnis<std::uint8_t> SemesterLesen(std::string_view text) {
    if (text.empty()) {
        // Empty means 0 here, where ZahlLesen would report "fehlt".
        return std::uint8_t{0};
    }
    const auto zahl = ZahlLesen(text, SemesterHoechstens);
    if (const auto* fehler = std::get_if<TFehler>(&zahl)) {
        return *fehler;
    }
    // ZahlLesen has already bounded the value by SemesterHoechstens, which is what keeps this
    // narrowing cast exact.
    return static_cast<std::uint8_t>(std::get<std::int32_t>(zahl));
}

TErgebnis<std::string> TextLesen(std::string_view text, std::size_t kapazitaet) {
    std::string bytes;
    std::size_t anzahl = 0;
    // Counts characters, not UTF-8 bytes; each accepted character adds exactly one Windows-1252
    // byte, so anzahl equals bytes.size().
    for (const char32_t z : Zeichen(text)) {
        // Control characters are refused before the encoding check, so they get their own message
        // even where Windows-1252 has a byte for them.
        if (plattform::Steuerzeichen(z)) {
            return TFehler{Anzeige(text) + ": das Steuerzeichen " + Codepunkt(z) +
                           " nimmt das Feld nicht an"};
        }
        const auto byte = plattform::Windows1252Byte(z);
        if (!byte) {
            std::string zeichen;
            plattform::Utf8Anhaengen(zeichen, z);
            return TFehler{Anzeige(text) + ": '" + zeichen + "' (" + Codepunkt(z) +
                           ") gibt es in Windows-1252 nicht"};
        }
        bytes.push_back(static_cast<char>(*byte));
        ++anzahl;
    }
    // The length is checked only after the whole text has been converted, so an unencodable
    // character is reported even in an over-long text; with kapazitaet 3, "Müller" gives "hat 6
    // Zeichen, das Feld faßt 3".
    if (anzahl > kapazitaet) {
        return TFehler{Anzeige(text) + " hat " + std::to_string(anzahl) +
                       " Zeichen, das Feld faßt " + std::to_string(kapazitaet)};
    }
    return bytes;
}

TErgebnis<std::string> MaskeLesen(std::string_view text, std::u32string_view vorlage,
                                  std::size_t gespeichert) {
    const std::u32string zeichen = Zeichen(text);
    const plattform::TMaske leer(vorlage, U'.');
    // The mask suffix is built only when a message needs it.
    const auto maske = [vorlage] { return " (Maske " + Muster(vorlage) + ")"; };
    // A text with more characters than the field has positions gets its own message before any
    // filling is tried.
    if (zeichen.size() > static_cast<std::size_t>(leer.Laenge())) {
        return TFehler{Anzeige(text) + " hat " + std::to_string(zeichen.size()) +
                       " Zeichen, das Feld " + std::to_string(leer.Laenge()) +
                       " Stellen, von denen es die ersten " + std::to_string(gespeichert) +
                       " speichert" + maske()};
    }
    plattform::TMaske feld = leer;
    // A refused fill is explained by Stellenfehler, which replays the text on the unfilled mask to
    // find the first position that does not take its character.
    if (!feld.Ausfuellen(zeichen)) {
        return TFehler{Anzeige(text) + ": " + Stellenfehler(leer, zeichen) + maske()};
    }
    // The field's full text, as long as the mask, with unfilled input positions as blanks and
    // literals in place.
    const std::u32string gelesen = feld.Text();
    // Positions from gespeichert on are dropped from the record, so any filled input position
    // there is refused; literals there pass. With gespeichert 5, a digit in position 7 gives "an
    // Stelle 7".
    for (std::size_t i = gespeichert; i < gelesen.size(); ++i) {
        if (feld.Eingabestelle(static_cast<int>(i)) && gelesen[i] != U' ') {
            return TFehler{Anzeige(text) + ": an Stelle " + std::to_string(i + 1) + " steht '" +
                           Einzeln(gelesen[i]) + "', das Feld speichert nur die ersten " +
                           std::to_string(gespeichert) + " Stellen" + maske()};
        }
    }
    std::string bytes;
    // Keeps the first gespeichert positions, literals included, as Windows-1252 bytes; a character
    // without a byte would be stored as '?'.
    for (const char32_t z : gelesen.substr(0, gespeichert)) {
        // The mask takes only digits, letters with a byte and its own literals.
        bytes.push_back(static_cast<char>(plattform::Windows1252Byte(z).value_or('?')));
    }
    return bytes;
}

TErgebnis<std::uint8_t> FachrichtungLesen(std::string_view text) {
    if (text.empty()) {
        // An empty cell gives LetzteFachrichtung rather than a problem.
        return LetzteFachrichtung;
    }
    std::string codes;
    // Exact, case-sensitive match. The index of the matching code is the stored value. The list of
    // codes for the message is built in the same loop and is complete only when nothing matched,
    // the one case that uses it.
    for (std::size_t i = 0; i < std::size(FachrichtungKuerzel); ++i) {
        if (text == FachrichtungKuerzel[i]) {
            return static_cast<std::uint8_t>(i);
        }
        codes += (i == 0 ? "" : ", ") + std::string(FachrichtungKuerzel[i]);
    }
    return TFehler{Anzeige(text) + " ist keine Fachrichtung (" + codes + ")"};
}

TErgebnis<double> DatumLesen(std::string_view text, int aktuellesJahr) {
    if (text.empty()) {
        return TFehler{"fehlt"};
    }
    // Slashes only with the year of four digits first: in 09/28/1968 or 02/03/2004 nothing
    // tells whether the day or the month comes first.
    const bool schraeg = text.find('/') != std::string_view::npos;
    // jahrVorn: after leading blanks, four digits followed by '/' or ' '; the size test makes
    // text[ziffern + 4] exist. "2004/02/03" passes, while "02/03/2004" fails on "02/0".
    const auto ziffern = text.find_first_not_of(' ');
    const bool jahrVorn =
        ziffern != std::string_view::npos && text.size() - ziffern > 4 &&
        text.substr(ziffern, 4).find_first_not_of("0123456789") == std::string_view::npos &&
        (text[ziffern + 4] == '/' || text[ziffern + 4] == ' ');
    const std::string gelesen = " (gelesen werden dd.mm.yyyy, dd.mm.yy, yyyy-mm-dd und yyyy/mm/dd";
    if (schraeg && !jahrVorn) {
        return TFehler{Anzeige(text) + " ist kein gültiges Datum" + gelesen +
                       "; ob Tag oder Monat vorn steht, ist bei Schrägstrichen nicht zu erkennen, "
                       "und der Import einer Arbeitsmappe (.xlsx, .ods) liest Datumszellen ohne "
                       "diese Frage)"};
    }
    // Slashes are tested first, so a text with both '/' and '-' is read as yyyy/MM/dd; without
    // either, the dotted form is used, with two-digit years resolved against aktuellesJahr.
    const bool iso = text.find('-') != std::string_view::npos;
    const plattform::TDatumsformat format = schraeg ? plattform::TDatumsformat{"yyyy/MM/dd", '/'}
                                            : iso   ? plattform::TDatumsformat{"yyyy-MM-dd", '-'}
                                                    : plattform::TDatumsformat{"dd.MM.yyyy", '.'};
    try {
        return plattform::TextZuDatum(text, format, aktuellesJahr);
    } catch (const plattform::EKonvertierungsfehler&) {
        return TFehler{Anzeige(text) + " ist kein gültiges Datum" + gelesen + ")"};
    }
}

namespace {

// A cell's value into its field, or its problem into the list.
template <class T, class Z>
void Eintragen(TErgebnis<T> ergebnis, std::size_t feld, Z& ziel, std::vector<TFeldfehler>& fehler) {
    if (auto* f = std::get_if<TFehler>(&ergebnis)) {
        fehler.push_back({feld, std::move(f->Text)});
    } else {
        // On success the value is converted to the field's type, for example an int32 into the
        // record's number field or a double into the date field.
        ziel = static_cast<Z>(std::get<T>(std::move(ergebnis)));
    }
}

// For short-string fields, this overload is preferred over the general one and stores the text
// through setzen.
template <std::uint8_t K>
void Eintragen(TErgebnis<std::string> ergebnis, std::size_t feld, plattform::TKurzString<K>& ziel,
               std::vector<TFeldfehler>& fehler) {
    if (auto* f = std::get_if<TFehler>(&ergebnis)) {
        fehler.push_back({feld, std::move(f->Text)});
    } else {
        ziel.setzen(std::get<std::string>(ergebnis));
    }
}

// A text for its field, of at most the field's capacity.
template <std::uint8_t K>
void Text(std::string_view zelle, std::size_t feld, plattform::TKurzString<K>& ziel,
          std::vector<TFeldfehler>& fehler) {
    // The short string's capacity K is the character limit passed to TextLesen.
    Eintragen(TextLesen(zelle, K), feld, ziel, fehler);
}

// A text that must not be empty: the name a person needs, the subject an exam needs.
template <std::uint8_t K>
void Pflichttext(std::string_view zelle, std::size_t feld, const char* wozu,
                 plattform::TKurzString<K>& ziel, std::vector<TFeldfehler>& fehler) {
    if (zelle.empty()) {
        // An empty required cell is reported with its reason ("fehlt; …") instead of being stored
        // as an empty text.
        fehler.push_back({feld, std::string("fehlt; ") + wozu});
    } else {
        Text(zelle, feld, ziel, fehler);
    }
}

} // namespace

TPersonzeile PersonzeileLesen(std::span<const std::string_view, PersonSpalten.size()> zellen) {
    TPersonzeile z;
    TPerson& p = z.Person;
    auto& f = z.Fehler;
    // Cells are checked in column order, which is what keeps Fehler in field order; the fixed span
    // extent ties the cell count to PersonSpalten.
    Eintragen(ZahlLesen(zellen[PMatrikelnummer], MatrikelnummerHoechstens), PMatrikelnummer,
              p.Matrikelnummer, f);
    Pflichttext(zellen[PName], PName, "jede Person braucht einen Namen", p.Name, f);
    Text(zellen[PVorname], PVorname, p.Vorname, f);
    Text(zellen[PStrasseHausnr], PStrasseHausnr, p.StrasseHausnr, f);
    // Postcode and telephone keep only their first PlzGespeichert and TelefonGespeichert mask
    // positions.
    Eintragen(MaskeLesen(zellen[PPLZ], PlzVorlage, PlzGespeichert), PPLZ, p.PLZ, f);
    Text(zellen[PWohnort], PWohnort, p.Wohnort, f);
    Eintragen(MaskeLesen(zellen[PTelefonnummer], TelefonVorlage, TelefonGespeichert),
              PTelefonnummer, p.Telefonnummer, f);
    Text(zellen[PEMail], PEMail, p.EMail, f);
    Eintragen(FachrichtungLesen(zellen[PFachrichtung]), PFachrichtung, p.Fachrichtung, f);
    Eintragen(SemesterLesen(zellen[PVerwaltungssemester]), PVerwaltungssemester,
              p.Verwaltungssemester, f);
    Eintragen(SemesterLesen(zellen[PFachsemester]), PFachsemester, p.Fachsemester, f);
    return z;
}

TKlausurzeile KlausurzeileLesen(std::span<const std::string_view, KlausurSpalten.size()> zellen,
                                int aktuellesJahr) {
    TKlausurzeile z;
    TKlausur& k = z.Klausur;
    auto& f = z.Fehler;
    // The number is kept on the row, beside the exam, since matching it to a person needs the
    // whole table.
    Eintragen(ZahlLesen(zellen[KMatrikelnummer], MatrikelnummerHoechstens), KMatrikelnummer,
              z.Matrikelnummer, f);
    Pflichttext(zellen[KFach], KFach, "jede Klausur braucht ein Fach", k.Fachname, f);
    // Two-digit years are resolved against aktuellesJahr.
    Eintragen(DatumLesen(zellen[KDatum], aktuellesJahr), KDatum, k.Datum, f);
    Eintragen(ZahlLesen(zellen[KPunkte], PunkteHoechstens), KPunkte, k.Punkte, f);
    return z;
}

} // namespace tabelle

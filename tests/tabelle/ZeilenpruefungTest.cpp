/*
 * Checks the import's per-cell readers against tables of cases: numbers with an upper bound, texts
 * with a capacity in Windows-1252, postcode and telephone texts against their masks, Fachrichtung
 * codes, dates in four spellings, and whole person and exam rows. Each reader returns a TErgebnis
 * holding either the value or a TFehler, and the cases compare the error text exactly, so any
 * change of wording in a reader must be made here as well. One test looks for both mask templates
 * in the window's form file as XML string elements.
 */
#include "Zeilenpruefung.h"
#include "Spalten.h"
#include "Tabellenhilfen.h"

#include "kern/Kalender.h"
#include "kern/Zeichensatz.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Empty when the result holds a value, so comparing with an empty expected text asserts success.
template <class T> std::string FehlerText(const tabelle::TErgebnis<T>& ergebnis) {
    const auto* fehler = std::get_if<tabelle::TFehler>(&ergebnis);
    return fehler != nullptr ? fehler->Text : std::string();
}

// Reports a missing value with its error text as a non-fatal failure and returns T{}, so the loop
// goes on with the next case.
template <class T> T Wert(const tabelle::TErgebnis<T>& ergebnis) {
    EXPECT_TRUE(std::holds_alternative<T>(ergebnis)) << FehlerText(ergebnis);
    return std::holds_alternative<T>(ergebnis) ? std::get<T>(ergebnis) : T{};
}

// The tail the mask reader puts behind each of its messages, naming the mask; the expected texts
// below end with it.
const std::string plz = " (Maske Lll-0000099)";
const std::string telefon = " (Maske +99 (99999) 99999999999999999999999)";

} // namespace

// The templates are the window's own: the same text as in its form.
TEST(Zeilenpruefung, VorlagenWieImFormular) {
    // KARTEIWART_FORMULAR names the form file; it is read whole, and each template must appear in
    // it as a string element.
    const std::string formular = Lesen(KARTEIWART_FORMULAR);
    for (const std::u32string_view vorlage : {tabelle::PlzVorlage, tabelle::TelefonVorlage}) {
        std::string xml = "<string>";
        for (const char32_t z : vorlage) {
            // Only '>' is escaped, as &gt;, and every other character becomes a single byte.
            xml += z == U'>' ? std::string("&gt;") : std::string(1, static_cast<char>(z));
        }
        xml += "</string>";
        EXPECT_NE(formular.find(xml), std::string::npos) << xml;
    }
}

TEST(Zeilenpruefung, Zahlen) {
    struct Fall {
        std::string text;
        std::int32_t hoechstens;
        std::int32_t wert;
        std::string fehler;
    };
    // The cases separate two messages: a text that parses as an integer but lies outside 0 to the
    // bound gets the range message, while a trailing blank, a comma or a value beyond the integer
    // range gets the parse message, as '99999999999' shows.
    const Fall faelle[] = {
        {"0", 9999, 0, ""},
        {"9999", 9999, 9999, ""},
        {"0042", 9999, 42, ""},
        {" 42", 9999, 42, ""}, // leading blanks, as the integer rule skips them
        {"+7", 100, 7, ""},
        {"10000", 9999, 0, "'10000' liegt nicht zwischen 0 und 9999"},
        {"-1", 100, 0, "'-1' liegt nicht zwischen 0 und 100"},
        {"101", 100, 0, "'101' liegt nicht zwischen 0 und 100"},
        {"42 ", 9999, 0, "'42 ' ist kein gültiger Integerwert"},
        {"4,5", 100, 0, "'4,5' ist kein gültiger Integerwert"},
        {"99999999999", 9999, 0, "'99999999999' ist kein gültiger Integerwert"},
        {"", 9999, 0, "fehlt"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.text);
        const auto ergebnis = tabelle::ZahlLesen(fall.text, fall.hoechstens);
        EXPECT_EQ(FehlerText(ergebnis), fall.fehler);
        if (fall.fehler.empty()) {
            EXPECT_EQ(Wert(ergebnis), fall.wert);
        }
    }
    // SemesterLesen differs from ZahlLesen on empty input, giving 0 instead of 'fehlt', and its
    // bound is 20.
    EXPECT_EQ(Wert(tabelle::SemesterLesen("")), 0);
    EXPECT_EQ(Wert(tabelle::SemesterLesen("20")), 20);
    EXPECT_EQ(FehlerText(tabelle::SemesterLesen("21")), "'21' liegt nicht zwischen 0 und 20");
}

TEST(Zeilenpruefung, Texte) {
    struct Fall {
        std::string text;
        std::size_t kapazitaet;
        std::string bytes;
        std::string fehler;
    };
    // Capacity counts characters, not UTF-8 bytes: eleven umlauts take 22 bytes of input yet fit a
    // capacity of 11 as 11 bytes, and are refused at 10 with '11 Zeichen'. A control character
    // shows in the message as <U+XXXX>, including the C1 control U+0081.
    const Fall faelle[] = {
        {"", 30, "", ""},
        {"Groß, \"Jo\"; € ä", 30, "Gro\xDF, \"Jo\"; \x80 \xE4", ""},
        {"  ", 30, "  ", ""},
        {std::string(30, 'x'), 30, std::string(30, 'x'), ""},
        {"ÄÖÜäöüßéèçñ", 11, "\xC4\xD6\xDC\xE4\xF6\xFC\xDF\xE9\xE8\xE7\xF1", ""},
        {std::string(31, 'x'), 30, "",
         "'" + std::string(31, 'x') + "' hat 31 Zeichen, das Feld faßt 30"},
        {"ÄÄÄÄÄÄÄÄÄÄÄ", 10, "", "'ÄÄÄÄÄÄÄÄÄÄÄ' hat 11 Zeichen, das Feld faßt 10"},
        {"Łukasz", 30, "", "'Łukasz': 'Ł' (U+0141) gibt es in Windows-1252 nicht"},
        {"a😀", 30, "", "'a😀': '😀' (U+1F600) gibt es in Windows-1252 nicht"},
        {"zwei\nZeilen", 30, "",
         "'zwei<U+000A>Zeilen': das Steuerzeichen U+000A nimmt das Feld nicht an"},
        {"tab\t", 30, "", "'tab<U+0009>': das Steuerzeichen U+0009 nimmt das Feld nicht an"},
        {"c1\xC2\x81", 30, "", "'c1<U+0081>': das Steuerzeichen U+0081 nimmt das Feld nicht an"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.text);
        const auto ergebnis = tabelle::TextLesen(fall.text, fall.kapazitaet);
        EXPECT_EQ(FehlerText(ergebnis), fall.fehler);
        if (fall.fehler.empty()) {
            EXPECT_EQ(Wert(ergebnis), fall.bytes);
        }
    }
}

TEST(Zeilenpruefung, PostleitzahlUndTelefonWieIhreFelder) {
    struct Fall {
        bool telefon;
        std::string text;
        std::string bytes; // as stored
        std::string fehler;
    };
    // The stored text is padded with blanks to the stored length, and letters come out as
    // capitals. Positions in messages count from 1. An input of up to the mask's 11 positions is
    // checked position by position, so 'D  -1234567' fails at its 11th; a longer one, such as 'D
    // -12345  x' with 12, gets the length message instead.
    const Fall faelle[] = {
        {false, "", "   -      ", ""},           // the untouched field
        {false, "D  -12345 ", "D  -12345 ", ""}, // as the field reads
        {false, "D  -12345", "D  -12345 ", ""},  // the blank at the end left out
        {false, "NL -1234", "NL -1234  ", ""},
        {false, "dk -12345", "DK -12345 ", ""},   // capitals, as typing gives
        {false, "A  -123456", "A  -123456", ""},  // all ten kept
        {false, "A  -123456 ", "A  -123456", ""}, // the eleventh unfilled
        {false, "ä  -1", "\xC4  -1     ", ""},
        {false, "  X- 2   ", "  X- 2    ", ""}, // gaps, as clicking into places gives
        {false, "D-12345", "",
         "'D-12345': an Stelle 2 steht '-', dort nimmt das Feld einen "
         "Buchstaben oder nichts" +
             plz},
        {false, "12345", "",
         "'12345': an Stelle 1 steht '1', dort nimmt das Feld einen "
         "Buchstaben oder nichts" +
             plz},
        {false, "Ł  -12345", "",
         "'Ł  -12345': an Stelle 1 steht 'Ł', dort nimmt das Feld einen "
         "Buchstaben oder nichts" +
             plz},
        {false, "D  +12345", "",
         "'D  +12345': an Stelle 4 steht '+', dort steht im Feld '-'" + plz},
        {false, "D  -1234a", "",
         "'D  -1234a': an Stelle 9 steht 'a', dort nimmt das Feld eine "
         "Ziffer oder nichts" +
             plz},
        {false, "D  -1234567", "",
         "'D  -1234567': an Stelle 11 steht '7', das Feld speichert "
         "nur die ersten 10 Stellen" +
             plz},
        {false, "D  -12345  x", "",
         "'D  -12345  x' hat 12 Zeichen, das Feld 11 Stellen, von "
         "denen es die ersten 10 speichert" +
             plz},
        {true, "", "+   (     )                   ", ""},
        {true, "+49 (221  ) 12345          ", "+49 (221  ) 12345             ", ""},
        {true, "+49 (12345) 678", "+49 (12345) 678               ", ""},
        {true, "+49 (221) 4711", "",
         "'+49 (221) 4711': an Stelle 9 steht ')', dort nimmt das "
         "Feld eine Ziffer oder nichts" +
             telefon},
        {true, "0221 4711", "",
         "'0221 4711': an Stelle 1 steht '0', dort steht im Feld '+'" + telefon},
        {true, "+49 (221  ) 12345678901234567890", "",
         "'+49 (221  ) 12345678901234567890': an Stelle 31 steht '9', das Feld speichert nur die "
         "ersten 30 Stellen" +
             telefon},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.text);
        // Both masks go through the one reader and differ only in template and stored count.
        const auto ergebnis = fall.telefon ? tabelle::MaskeLesen(fall.text, tabelle::TelefonVorlage,
                                                                 tabelle::TelefonGespeichert)
                                           : tabelle::MaskeLesen(fall.text, tabelle::PlzVorlage,
                                                                 tabelle::PlzGespeichert);
        EXPECT_EQ(FehlerText(ergebnis), fall.fehler);
        if (fall.fehler.empty()) {
            EXPECT_EQ(Wert(ergebnis), fall.bytes);
        }
    }
}

TEST(Zeilenpruefung, Fachrichtung) {
    const char* codes[] = {"EA", "IA", "PA", "AI", "DI", "II", "MI", "PI", "WI"};
    // The value is the code's index in this list, from 0 for EA to 8 for WI.
    for (std::uint8_t i = 0; i < 9; ++i) {
        EXPECT_EQ(Wert(tabelle::FachrichtungLesen(codes[i])), i);
    }
    EXPECT_EQ(Wert(tabelle::FachrichtungLesen("")), 8); // as for a person entered untouched
    // Codes must match exactly, so a lowercase code, a leading blank or a digit is refused.
    for (const char* falsch : {"wi", "XY", "9", " WI"}) {
        EXPECT_EQ(FehlerText(tabelle::FachrichtungLesen(falsch)),
                  "'" + std::string(falsch) +
                      "' ist keine Fachrichtung (EA, IA, PA, AI, DI, II, MI, PI, WI)");
    }
}

TEST(Zeilenpruefung, Daten) {
    // Dereferenced unchecked, so it is used only for dates that exist.
    const auto tag = [](int j, int m, int t) {
        return *plattform::KalenderdatumZuTagen({j, m, t});
    };
    struct Fall {
        std::string text;
        double tage;
        bool gut;
    };
    // With 2026 as the year, a two-digit year joins the 2000s: '24' is 2024 and '99' is 2099.
    // Blanks around a slashed date are accepted, while a time after the date or a text of digits
    // alone such as '45000' is refused.
    const Fall faelle[] = {
        {"01.01.2000", 36526, true},
        {"1.2.2003", tag(2003, 2, 1), true},
        {"29.02.24", tag(2024, 2, 29), true}, // two digits: this century
        {"31.12.99", tag(2099, 12, 31), true},
        {"2023-05-17", tag(2023, 5, 17), true},
        {"2030/11/02", tag(2030, 11, 2), true}, // as Gnumeric saves a date without a format
        {" 1968/9/28 ", tag(1968, 9, 28), true},
        {"2023/02/29", 0, false},
        {"01.01.0001", tag(1, 1, 1), true},
        {"31.12.9999", tag(9999, 12, 31), true},
        {"13.08.1872", tag(1872, 8, 13), true},
        {"29.02.2023", 0, false},
        {"31.04.2023", 0, false},
        {"2023-02-30", 0, false},
        {"17.05.2023 10:00", 0, false},
        {"0x40E5F58000000000", 0, false},
        {"45000", 0, false},
        {"00.01.2000", 0, false},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.text);
        const auto ergebnis = tabelle::DatumLesen(fall.text, 2026);
        if (fall.gut) {
            EXPECT_EQ(Wert(ergebnis), fall.tage);
        } else {
            EXPECT_EQ(FehlerText(ergebnis),
                      "'" + fall.text +
                          "' ist kein gültiges Datum (gelesen werden dd.mm.yyyy, dd.mm.yy, "
                          "yyyy-mm-dd und yyyy/mm/dd)");
        }
    }
    // Slashed forms whose order cannot be told stay refused, and the message says why.
    for (const std::string text :
         {"09/28/1968", "02/03/2004", "28/09/1968", "68/09/28", "968/09/28", "2004/03"}) {
        SCOPED_TRACE(text);
        const std::string fehler = FehlerText(tabelle::DatumLesen(text, 2026));
        if (text == "2004/03") {
            EXPECT_EQ(fehler, "'2004/03' ist kein gültiges Datum (gelesen werden dd.mm.yyyy, "
                              "dd.mm.yy, yyyy-mm-dd und yyyy/mm/dd)");
            continue;
        }
        EXPECT_EQ(fehler, "'" + text +
                              "' ist kein gültiges Datum (gelesen werden dd.mm.yyyy, dd.mm.yy, "
                              "yyyy-mm-dd und yyyy/mm/dd; ob Tag oder Monat vorn steht, ist bei "
                              "Schrägstrichen nicht zu erkennen, und der Import einer "
                              "Arbeitsmappe (.xlsx, .ods) liest Datumszellen ohne diese Frage)");
    }
    EXPECT_EQ(FehlerText(tabelle::DatumLesen("", 2026)), "fehlt");
    // Two-digit years join the century of the year given, without a sliding window.
    EXPECT_EQ(Wert(tabelle::DatumLesen("01.01.99", 2150)), tag(2199, 1, 1));
}

// A whole row, cell by cell: each field's problem with its field, in the order of the fields;
// the fields without one hold their values, the others zero.
TEST(Zeilenpruefung, EineZeileZelleFuerZelle) {
    // The errors come from the number '12a', the tab in the street and the code 'XY'; the
    // lowercase 'd' of the postcode is taken as 'D', and the empty telephone as the untouched
    // mask.
    const std::array<std::string_view, tabelle::PersonSpalten.size()> person = {
        "12a", "Groß", "", "Weg\t1", "d  -12345", "", "", "", "XY", "3", ""};
    const tabelle::TPersonzeile p = tabelle::PersonzeileLesen(person);
    ASSERT_EQ(p.Fehler.size(), 3u);
    EXPECT_EQ(p.Fehler[0].Feld, tabelle::PMatrikelnummer);
    EXPECT_EQ(p.Fehler[0].Text, "'12a' ist kein gültiger Integerwert");
    EXPECT_EQ(p.Fehler[1].Feld, tabelle::PStrasseHausnr);
    EXPECT_EQ(p.Fehler[2].Feld, tabelle::PFachrichtung);
    EXPECT_EQ(p.Person.Matrikelnummer, 0);
    EXPECT_EQ(p.Person.Name.text(), "Gro\xDF");
    EXPECT_TRUE(p.Person.StrasseHausnr.leer());
    EXPECT_EQ(p.Person.PLZ.text(), "D  -12345 ");
    EXPECT_EQ(p.Person.Telefonnummer.text(), "+   (     )                   ");
    // A field with an error holds zero, so Fachrichtung is 0 here, not the 8 an empty cell would
    // give.
    EXPECT_EQ(p.Person.Fachrichtung, 0);
    EXPECT_EQ(p.Person.Verwaltungssemester, 3);

    // The missing subject and 31 February give the two errors, while Matrikelnummer and points are
    // still read.
    const std::array<std::string_view, tabelle::KlausurSpalten.size()> klausur = {
        "7", "irgendwer", "", "", "31.02.2023", "100"};
    const tabelle::TKlausurzeile k = tabelle::KlausurzeileLesen(klausur, 2026);
    ASSERT_EQ(k.Fehler.size(), 2u);
    EXPECT_EQ(k.Fehler[0].Feld, tabelle::KFach);
    EXPECT_EQ(k.Fehler[0].Text, "fehlt; jede Klausur braucht ein Fach");
    EXPECT_EQ(k.Fehler[1].Feld, tabelle::KDatum);
    EXPECT_EQ(k.Matrikelnummer, 7);
    EXPECT_EQ(k.Klausur.Punkte, 100);
}

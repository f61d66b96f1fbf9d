/*
 * Reads .xlsx and .ods workbooks from bytes in memory. TArchiv checks the first bytes, opens them
 * as a ZIP archive and refuses archives with too many or encrypted entries. Its Lesen unpacks one
 * named part in 64 KiB chunks, counting bytes against a per-part and a whole-archive limit, and
 * feeds them to a TParser, which drives expat and passes elements and text on to a TXmlLeser.
 * TBlattBauer gathers the cells a reader reports into the rows of one sheet under cell and
 * repetition limits, and BlaetterWaehlen then picks the Personen and Klausuren sheets.
 */
#include "Arbeitsmappe.h"
#include "Meldungstext.h"

#include <expat.h>
#include <zip.h>

#include "kern/Kalender.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>

namespace tabelle {

namespace {

// With a namespace-aware expat parser, an element or attribute name arrives as namespace URI, this
// character and local name; Lokal cuts at its last occurrence.
constexpr char NamensraumTrenner = '|';

const std::string Unlesbar = "läßt sich nicht lesen: ";

std::string Anzahl(std::uint64_t n) {
    return std::to_string(n);
}

// Exceptions thrown by the reader inside expat's callbacks are not let through expat's C code:
// Rufen stores the first one in fehler_ and stops the parser, and Weiter rethrows it once
// XML_Parse has returned.
class TParser {
public:
    explicit TParser(TXmlLeser& leser)
        : parser_(XML_ParserCreateNS(nullptr, NamensraumTrenner))
        , leser_(leser) {
        // XML_ParserCreateNS returns null when it cannot allocate.
        if (parser_ == nullptr) {
            throw std::bad_alloc();
        }
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, &TParser::Anfang, &TParser::Ende);
        XML_SetCharacterDataHandler(parser_, &TParser::Zeichen);
        // A workbook's parts need no document type; refusing it refuses every entity.
        XML_SetStartDoctypeDeclHandler(parser_, &TParser::Doctype);
        XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
    }
    ~TParser() { XML_ParserFree(parser_); }
    TParser(const TParser&) = delete;
    TParser& operator=(const TParser&) = delete;

    // Throws EMappenfehler with `teil` named.
    void Weiter(const char* daten, std::size_t laenge, bool ende, const std::string& teil) {
        // The int cast fits because Lesen passes chunks of at most 1 << 16 bytes.
        const XML_Status status =
            XML_Parse(parser_, daten, static_cast<int>(laenge), ende ? XML_TRUE : XML_FALSE);
        // Checked before the status: stopping the parser also makes XML_Parse fail, and the
        // reader's own exception is the more useful message.
        if (fehler_) {
            std::rethrow_exception(fehler_);
        }
        if (status != XML_STATUS_OK) {
            throw EMappenfehler(Unlesbar + "der Teil " + teil + " ist kein gültiges XML (Zeile " +
                                Anzahl(XML_GetCurrentLineNumber(parser_)) + ": " +
                                XML_ErrorString(XML_GetErrorCode(parser_)) + ")");
        }
    }

private:
    template <class F> static void Rufen(void* daten, F f) {
        auto* selbst = static_cast<TParser*>(daten);
        // After the first stored exception, further callbacks do nothing, so that exception is the
        // one rethrown.
        if (selbst->fehler_) {
            return;
        }
        try {
            f(selbst->leser_);
        } catch (...) {
            selbst->fehler_ = std::current_exception();
            // XML_FALSE: parsing stops for good and cannot be resumed.
            XML_StopParser(selbst->parser_, XML_FALSE);
        }
    }
    static void Anfang(void* daten, const XML_Char* name, const XML_Char** attribute) {
        Rufen(daten, [&](TXmlLeser& l) { l.Anfang(name, attribute); });
    }
    static void Ende(void* daten, const XML_Char* name) {
        Rufen(daten, [&](TXmlLeser& l) { l.Ende(name); });
    }
    static void Zeichen(void* daten, const XML_Char* text, int laenge) {
        Rufen(daten, [&](TXmlLeser& l) {
            l.Zeichen(std::string_view(text, static_cast<std::size_t>(laenge)));
        });
    }
    // Any DOCTYPE declaration fails the part through the same path as a reader exception.
    static void Doctype(void* daten, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        Rufen(daten, [](TXmlLeser&) {
            throw EMappenfehler(Unlesbar + "ein Teil enthält eine DOCTYPE-Deklaration, die "
                                           "keine Arbeitsmappe braucht");
        });
    }

    XML_Parser parser_;
    TXmlLeser& leser_;
    std::exception_ptr fehler_;
};

// zip_discard closes the archive without writing anything back; the archive is only ever opened
// read-only.
struct TZipSchliessen {
    void operator()(zip_t* archiv) const { zip_discard(archiv); }
};
struct TZipDateiSchliessen {
    void operator()(zip_file_t* datei) const { zip_fclose(datei); }
};

// substr clamps, so bytes shorter than the prefix simply give false.
bool Beginnt(std::string_view bytes, std::string_view anfang) {
    return bytes.substr(0, anfang.size()) == anfang;
}

} // namespace

// Columns use letters counted from one without a zero digit: spalte 0 gives A, 25 gives Z, and 26
// traces s = 27, letter A, s = 1, letter A, so AA; the row is appended as given, so Zellname(3,
// 27) is AB3.
std::string Zellname(std::size_t zeile, std::size_t spalte) {
    std::string buchstaben;
    for (std::size_t s = spalte + 1; s > 0; s = (s - 1) / 26) {
        buchstaben.insert(buchstaben.begin(), static_cast<char>('A' + (s - 1) % 26));
    }
    return buchstaben + std::to_string(zeile);
}

std::string Zahltext(double zahl) {
    std::array<char, 32> text{};
    std::to_chars_result ende{};
    // Whole numbers below 1e15 in magnitude are exact as int64 and print without a fraction (3.0
    // gives "3"); anything else takes to_chars's shortest form (2.5 gives "2.5").
    if (std::isfinite(zahl) && zahl == std::floor(zahl) && std::fabs(zahl) < 1e15) {
        ende =
            std::to_chars(text.data(), text.data() + text.size(), static_cast<std::int64_t>(zahl));
    } else {
        ende = std::to_chars(text.data(), text.data() + text.size(), zahl);
    }
    return std::string(text.data(), ende.ptr);
}

std::string Datumstext(double tage) {
    const auto datum = plattform::TageZuKalenderdatum(tage);
    // Days the calendar cannot convert are shown as the plain number.
    if (!datum) {
        return Zahltext(tage);
    }
    char text[48];
    int laenge =
        std::snprintf(text, sizeof text, "%02d.%02d.%04d", datum->Tag, datum->Monat, datum->Jahr);
    // The fraction of the day becomes a time: 0.5 gives 43200 seconds, printed as 12:00:00; a
    // whole number of days gets no time.
    const double bruch = std::fabs(tage - std::trunc(tage));
    if (bruch != 0) {
        const long sekunden = std::lround(bruch * 86400);
        std::snprintf(text + laenge, sizeof text - static_cast<std::size_t>(laenge),
                      " %02ld:%02ld:%02ld", sekunden / 3600, sekunden / 60 % 60, sekunden % 60);
    }
    return text;
}

const std::string PersonenBlatt = "Personen";
const std::string KlausurenBlatt = "Klausuren";

// The first sheet is always kept, because BlaetterWaehlen falls back to it.
bool BlattGebraucht(const std::string& name, bool erstes) {
    return erstes || name == PersonenBlatt || name == KlausurenBlatt;
}

// `gelesen` holds only the sheets that were read; `alle` names every sheet of the workbook. Taken
// by value so the chosen sheets can be moved out.
TMappenblaetter BlaetterWaehlen(std::vector<TBlatt> gelesen, const std::vector<std::string>& alle) {
    const auto blatt = [&](const std::string& name) {
        return std::find_if(gelesen.begin(), gelesen.end(),
                            [&](const TBlatt& b) { return b.Name == name; });
    };
    TMappenblaetter ergebnis;
    auto personen = blatt(PersonenBlatt);
    if (personen == gelesen.end()) {
        // Without Personen, a workbook with exactly one sheet, which was read, uses that sheet as
        // Personen with no Klausuren; otherwise the error lists at most AufzaehlungHoechstens
        // names and counts the rest.
        if (alle.size() != 1 || gelesen.empty()) {
            std::string namen;
            for (std::size_t i = 0; i < std::min(alle.size(), AufzaehlungHoechstens); ++i) {
                namen += (namen.empty() ? "" : ", ") + Anzeige(alle[i]);
            }
            if (alle.size() > AufzaehlungHoechstens) {
                namen += " und " + Anzahl(alle.size() - AufzaehlungHoechstens) + " weitere";
            }
            throw EMappenfehler("hat kein Blatt 'Personen'" +
                                (namen.empty() ? std::string(" und überhaupt kein Blatt")
                                               : " (ihre Blätter: " + namen + ")"));
        }
        return {std::move(gelesen.front()), std::nullopt};
    }
    ergebnis.Personen = std::move(*personen);
    if (auto klausuren = blatt(KlausurenBlatt); klausuren != gelesen.end()) {
        ergebnis.Klausuren = std::move(*klausuren);
    }
    return ergebnis;
}

// Empty cells are skipped entirely. Rows must arrive in rising row order and cells within a row in
// rising column order; skipped columns are filled with empty texts, so cells in columns 0 and 3
// give four fields, the middle two empty.
void TBlattBauer::Zelle(std::size_t zeile, std::size_t spalte, std::string text) {
    if (text.empty()) {
        return;
    }
    if (zeile < 1 || zeile > BlattZeilenHoechstens || spalte >= BlattSpaltenHoechstens) {
        throw EMappenfehler(Unlesbar + "im Blatt " + Anzeige(blatt_.Name) +
                            " steht eine Zelle außerhalb der " + Anzahl(BlattZeilenHoechstens) +
                            " Zeilen und " + Anzahl(BlattSpaltenHoechstens) +
                            " Spalten eines Blattes");
    }
    // A row number greater than the last one opens a new row; a smaller one stays on the last row
    // and fails the order check below.
    if (blatt_.Zeilen.empty() || blatt_.Zeilen.back().Zeile < zeile) {
        // Rows of a table are mostly alike: room for as many cells as the row before.
        const std::size_t vorher = blatt_.Zeilen.empty() ? 0 : blatt_.Zeilen.back().Felder.size();
        blatt_.Zeilen.push_back({zeile, {}});
        blatt_.Zeilen.back().Felder.reserve(vorher);
    }
    // Only non-empty cells within the bounds are counted.
    if (++zaehler_.Zellen > MappeZellenHoechstens) {
        throw EMappenfehler(Unlesbar + "ihre Blätter haben mehr als " +
                            Anzahl(MappeZellenHoechstens) +
                            " Zellen mit Text, mehr als eine Mappe des Imports haben kann");
    }
    TCsvZeile& reihe = blatt_.Zeilen.back();
    // A row number different from the last row here means it was smaller; a column below the
    // current field count came out of order.
    if (reihe.Zeile != zeile || spalte < reihe.Felder.size()) {
        throw EMappenfehler(Unlesbar + "im Blatt " + Anzeige(blatt_.Name) + " steht die Zelle " +
                            Zellname(zeile, spalte) + " nach einer späteren");
    }
    reihe.Felder.resize(spalte);
    reihe.Felder.push_back(std::move(text));
}

void TBlattBauer::Wiederholung(std::size_t zellen) {
    zaehler_.Wiederholt += zellen;
    // The limit is checked after adding, so the call that crosses it throws.
    if (zaehler_.Wiederholt > MappeWiederholteZellenHoechstens) {
        throw EMappenfehler(Unlesbar + "sie wiederholt gespeicherte Zellen mehr als " +
                            Anzahl(MappeWiederholteZellenHoechstens) + "mal");
    }
}

std::string_view Lokal(std::string_view name) {
    const auto trenner = name.rfind(NamensraumTrenner);
    return trenner == std::string_view::npos ? name : name.substr(trenner + 1);
}

// Expat's attribute array alternates name and value and ends with a null name; with `lokal` only
// the part after the namespace separator is compared.
const char* Attribut(const char** attribute, std::string_view name, bool lokal) {
    for (const char** a = attribute; *a != nullptr; a += 2) {
        if ((lokal ? Lokal(a[0]) : std::string_view(a[0])) == name) {
            return a[1];
        }
    }
    return nullptr;
}

struct TArchiv::TZustand {
    std::unique_ptr<zip_t, TZipSchliessen> zip;
    // Bytes unpacked so far from all parts of this archive, checked against MappeGesamtHoechstens.
    std::uint64_t gesamt = 0;
};

TArchiv::TArchiv(std::string_view bytes)
    : zustand_(std::make_unique<TZustand>()) {
    if (Beginnt(bytes, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        throw EMappenfehler(
            "ist eine Arbeitsmappe im alten Binärformat (.xls) oder eine mit Kennwort "
            "verschlüsselte; gelesen werden .xlsx und .ods ohne Kennwort (in der "
            "Tabellenkalkulation so speichern)");
    }
    if (!Beginnt(bytes, "PK\x03\x04") && !Beginnt(bytes, "PK\x05\x06")) {
        throw EMappenfehler("ist keine Arbeitsmappe: .xlsx und .ods sind ZIP-Archive, diese "
                            "Datei nicht (CSV-Dateien werden unter dem Namen .csv gelesen)");
    }
    zip_error_t fehler;
    zip_error_init(&fehler);
    // With freep 0 libzip neither copies nor frees the bytes, so they must stay valid as long as
    // the archive is open.
    zip_source_t* quelle = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &fehler);
    if (quelle == nullptr) {
        zip_error_fini(&fehler);
        throw std::bad_alloc();
    }
    // ZIP_CHECKCONS makes libzip check the archive's consistency while opening it.
    zustand_->zip.reset(zip_open_from_source(quelle, ZIP_RDONLY | ZIP_CHECKCONS, &fehler));
    zip_error_fini(&fehler);
    if (!zustand_->zip) {
        // When opening fails the source still belongs to the caller and is freed here; on success
        // the archive owns it.
        zip_source_free(quelle);
        throw EMappenfehler(
            "ist beschädigt oder unvollständig: das ZIP-Archiv läßt sich nicht öffnen");
    }
    const zip_int64_t eintraege = zip_get_num_entries(zustand_->zip.get(), 0);
    if (eintraege < 0 || static_cast<std::uint64_t>(eintraege) > MappeEintraegeHoechstens) {
        throw EMappenfehler("hat mehr als " + Anzahl(MappeEintraegeHoechstens) +
                            " Einträge, so viele hat keine Arbeitsmappe");
    }
    // Every entry is checked before any part is read, so an encrypted workbook gets the password
    // message rather than a failure while unpacking.
    for (zip_int64_t i = 0; i < eintraege; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zustand_->zip.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0) {
            throw EMappenfehler("ist beschädigt: ein Eintrag des ZIP-Archivs läßt sich nicht "
                                "lesen");
        }
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && st.encryption_method != ZIP_EM_NONE) {
            throw EMappenfehler("ist verschlüsselt (mit Kennwort gespeichert); gelesen werden "
                                "Arbeitsmappen ohne Kennwort");
        }
    }
}

TArchiv::~TArchiv() = default;

// Part names are matched without regard to case, here and in Lesen.
bool TArchiv::Vorhanden(const std::string& teil) const {
    return zip_name_locate(zustand_->zip.get(), teil.c_str(), ZIP_FL_NOCASE) >= 0;
}

void TArchiv::Lesen(const std::string& teil, TXmlLeser& leser) {
    zip_t* zip = zustand_->zip.get();
    const zip_int64_t index = zip_name_locate(zip, teil.c_str(), ZIP_FL_NOCASE);
    if (index < 0) {
        throw EMappenfehler(Unlesbar + "ihr fehlt der Teil " + teil);
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip, static_cast<zip_uint64_t>(index), 0, &st) != 0 ||
        (st.valid & ZIP_STAT_COMP_SIZE) == 0) {
        throw EMappenfehler("ist beschädigt: der Teil " + teil + " läßt sich nicht lesen");
    }
    // The header's sizes are not trusted: the bytes are counted as they come.
    const std::uint64_t grenze =
        std::min(MappeTeilHoechstens,
                 std::max(MappeVerhaeltnisAb, st.comp_size * MappeVerhaeltnisHoechstens));
    std::unique_ptr<zip_file_t, TZipDateiSchliessen> datei(
        zip_fopen_index(zip, static_cast<zip_uint64_t>(index), 0));
    if (!datei) {
        throw EMappenfehler("ist beschädigt: der Teil " + teil + " läßt sich nicht entpacken");
    }
    // The parser is created only once the part has opened.
    TParser parser(leser);
    std::array<char, 1 << 16> puffer;
    std::uint64_t gelesen = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(datei.get(), puffer.data(), puffer.size());
        if (n < 0) {
            throw EMappenfehler("ist beschädigt: der Teil " + teil +
                                " läßt sich nicht entpacken (Prüfsumme oder Daten falsch)");
        }
        if (n == 0) {
            break;
        }
        gelesen += static_cast<std::uint64_t>(n);
        zustand_->gesamt += static_cast<std::uint64_t>(n);
        // Both limits are checked before a chunk reaches the parser, so no byte beyond them is
        // parsed.
        if (gelesen > grenze || zustand_->gesamt > MappeGesamtHoechstens) {
            throw EMappenfehler("wird zurückgewiesen: der Teil " + teil +
                                " entpackt sich auf mehr als " +
                                Anzahl(gelesen > grenze ? grenze : MappeGesamtHoechstens) +
                                " Bytes, zu viel für seine Größe im Archiv (eine ZIP-Bombe?)");
        }
        parser.Weiter(puffer.data(), static_cast<std::size_t>(n), false, teil);
    }
    // The final call with ende set lets expat report a part that ends inside an element.
    parser.Weiter(nullptr, 0, true, teil);
}

} // namespace tabelle

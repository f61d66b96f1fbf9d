// The sheets of an OpenDocument spreadsheet (.ods): all of them in content.xml, read as it is
// inflated. Cells by their type: numbers from office:value, dates from office:date-value, texts
// from their paragraphs (white space as OpenDocument collapses it, text:s, text:tab and
// text:line-break as what they stand for, annotations left out). Repeated rows and cells stand
// for copies of themselves; empty ones only move on.

#include "Arbeitsmappe.h"
#include "Mappenimport.h"
#include "Meldungstext.h"

#include <charconv>

namespace tabelle {

namespace {

const std::string Unlesbar = "läßt sich nicht lesen: ";

// Element and attribute names arrive as namespace URI, '|' and local name; each prefix keeps the
// separator so Ist can match prefix plus local part.
constexpr std::string_view Office = "urn:oasis:names:tc:opendocument:xmlns:office:1.0|";
constexpr std::string_view Table = "urn:oasis:names:tc:opendocument:xmlns:table:1.0|";
constexpr std::string_view Text = "urn:oasis:names:tc:opendocument:xmlns:text:1.0|";
constexpr std::string_view Manifest = "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0|";

// Longer than any cell of a spreadsheet program, far longer than any field.
constexpr std::size_t ZelltextHoechstens = 1 << 20;

// Exact match only: the size test stops a longer name that happens to start with raum and end in
// lokal.
bool Ist(std::string_view name, std::string_view raum, std::string_view lokal) {
    return name.size() == raum.size() + lokal.size() && name.starts_with(raum) &&
           name.ends_with(lokal);
}

// Scans the null-terminated name/value list; the first match wins, and nullptr means none matched.
const char* Attr(const char** attribute, std::string_view raum, std::string_view lokal) {
    for (const char** a = attribute; *a != nullptr; a += 2) {
        if (Ist(a[0], raum, lokal)) {
            return a[1];
        }
    }
    return nullptr;
}

// A repetition count: at least 1; beyond any sheet it stays at a bound that is beyond too.
std::size_t Anzahl(const char* text) {
    // No attribute means one occurrence.
    if (text == nullptr) {
        return 1;
    }
    std::size_t wert = 0;
    const std::string_view t(text);
    const auto [ende, fehler] = std::from_chars(t.data(), t.data() + t.size(), wert);
    // Too many digits clamp instead of failing; with 2^40 as the bound, later sums of positions
    // stay far from overflow.
    if (fehler == std::errc::result_out_of_range) {
        return std::size_t{1} << 40;
    }
    // "3" gives 3; "0", "3x" and "-1" throw, the sign failing from_chars for an unsigned type.
    if (fehler != std::errc() || ende != t.data() + t.size() || wert == 0) {
        throw EMappenfehler(Unlesbar + "eine Wiederholungszahl ist " + Anzeige(t));
    }
    return std::min(wert, std::size_t{1} << 40);
}

// Any encryption-data element in the manifest sets Verschluesselt for good; text and element ends
// are ignored.
class TManifestleser : public TXmlLeser {
public:
    bool Verschluesselt = false;
    void Anfang(std::string_view name, const char**) override {
        Verschluesselt = Verschluesselt || Ist(name, Manifest, "encryption-data");
    }
    void Ende(std::string_view) override {}
    void Zeichen(std::string_view) override {}
};

// A non-empty cell of the current row, written into the sheet only when the row ends, once per row
// repetition.
struct TOdsZelle {
    std::size_t Spalte;
    std::string Text;
};

// The parser calls these in document order; the fields keep its place (table depth, row, cell,
// paragraph and annotation depth) between calls. Gelesen holds only the sheets BlattGebraucht
// accepts, Alle every sheet name in order.
class TInhaltsleser : public TXmlLeser {
public:
    std::vector<TBlatt> Gelesen;
    std::vector<std::string> Alle;

    void Anfang(std::string_view name, const char** attribute) override {
        // Starts inside an annotation only deepen the count, so its text never reaches the cell.
        if (anmerkung_ > 0) {
            ++anmerkung_;
            return;
        }
        if (inZelle_) {
            ZelleAnfang(name, attribute);
            return;
        }
        if (Ist(name, Table, "table")) {
            const char* blatt = Attr(attribute, Table, "name");
            if (blatt == nullptr || *blatt == '\0') {
                throw EMappenfehler(Unlesbar + "eines ihrer Blätter hat keinen Namen");
            }
            // Every name is kept for BlaetterWaehlen; the second argument is true for the first
            // sheet only.
            Alle.emplace_back(blatt);
            gebraucht_ = BlattGebraucht(Alle.back(), Alle.size() == 1);
            if (gebraucht_) {
                Gelesen.push_back({Alle.back(), {}});
            }
            zeile_ = 1;
            ++tabellen_;
        } else if (tabellen_ > 0 && Ist(name, Table, "table-row")) {
            // Each row restarts at column 0 with no pending cells; rows outside a table are
            // ignored.
            zeilenWiederholung_ = Anzahl(Attr(attribute, Table, "number-rows-repeated"));
            spalte_ = 0;
            zellen_.clear();
        } else if (tabellen_ > 0 &&
                   (Ist(name, Table, "table-cell") || Ist(name, Table, "covered-table-cell"))) {
            // Until the cell ends, starts go to ZelleAnfang, so nothing nested in a cell is taken
            // for a row or a table.
            inZelle_ = true;
            // One pass over the attributes: a cell has several, and there are many cells.
            const char* wiederholung = nullptr;
            const char* art = nullptr;
            const char* zahl = nullptr;
            const char* datum = nullptr;
            const char* textwert = nullptr;
            for (const char** a = attribute; *a != nullptr; a += 2) {
                const std::string_view n(a[0]);
                if (Ist(n, Table, "number-columns-repeated")) {
                    wiederholung = a[1];
                } else if (n.starts_with(Office)) {
                    const std::string_view lokal = n.substr(Office.size());
                    if (lokal == "value-type") {
                        art = a[1];
                    } else if (lokal == "value") {
                        zahl = a[1];
                    } else if (lokal == "date-value") {
                        datum = a[1];
                    } else if (lokal == "string-value") {
                        textwert = a[1];
                    }
                }
            }
            zellenWiederholung_ = Anzahl(wiederholung);
            art_ = art == nullptr ? "" : art;
            // Dates take office:date-value, every other type office:value; when it is absent,
            // wert_ stays empty.
            const char* wert = art_ == "date" ? datum : zahl;
            wert_ = wert != nullptr ? wert : "";
            // With office:string-value the text comes from the attribute, and the paragraphs are
            // skipped.
            textAusAttribut_ = art_ == "string" && textwert != nullptr;
            text_ = textAusAttribut_ ? textwert : "";
            absaetze_ = 0;
            inAbsatz_ = 0;
        }
    }

    void Ende(std::string_view name) override {
        if (anmerkung_ > 0) {
            --anmerkung_;
            return;
        }
        // Only the cell's own end closes it; other ends inside it just close paragraphs.
        if (inZelle_ &&
            (Ist(name, Table, "table-cell") || Ist(name, Table, "covered-table-cell"))) {
            inZelle_ = false;
            ZelleEnde();
        } else if (inZelle_) {
            if (Ist(name, Text, "p") || Ist(name, Text, "h")) {
                --inAbsatz_;
            }
        } else if (Ist(name, Table, "table-row") && tabellen_ > 0) {
            ZeileEnde();
        } else if (Ist(name, Table, "table")) {
            // Nothing is stored again until a wanted sheet starts.
            --tabellen_;
            gebraucht_ = false;
        }
    }

    void Zeichen(std::string_view text) override {
        // Only paragraph text of a cell counts, outside annotations, and only when no attribute
        // gave the text.
        if (!inZelle_ || inAbsatz_ == 0 || anmerkung_ > 0 || textAusAttribut_) {
            return;
        }
        // Runs of space, tab, CR and LF become one space, and none at a paragraph's start: "  a
        // b" gives "a b".
        for (const char z : text) {
            if (z == ' ' || z == '\t' || z == '\n' || z == '\r') {
                if (!leer_) {
                    Anhaengen(" ");
                }
                leer_ = true;
            } else {
                text_.push_back(z);
                leer_ = false;
            }
        }
        // Checked once per chunk, so the text may pass the bound by one chunk before this throws.
        Laenge();
    }

private:
    void ZelleAnfang(std::string_view name, const char** attribute) {
        if (Ist(name, Office, "annotation")) {
            anmerkung_ = 1;
        } else if (Ist(name, Text, "p") || Ist(name, Text, "h")) {
            // Only an outermost paragraph counts; absaetze_ is tested before its increment, so
            // paragraphs "a" and "b" give "a\nb".
            if (inAbsatz_ == 0 && absaetze_++ > 0 && !textAusAttribut_) {
                Anhaengen("\n");
            }
            ++inAbsatz_;
            leer_ = true; // white space at the start of a paragraph does not count
        } else if (inAbsatz_ > 0 && !textAusAttribut_) {
            if (Ist(name, Text, "s")) {
                // c defaults to 1; the bound is tested before the spaces are built, so a huge c
                // throws without allocating them.
                const std::size_t n = Anzahl(Attr(attribute, Text, "c"));
                if (n > ZelltextHoechstens) {
                    ZuLang();
                }
                Anhaengen(std::string(n, ' '));
                leer_ = false;
            } else if (Ist(name, Text, "tab")) {
                Anhaengen("\t");
                leer_ = false;
            } else if (Ist(name, Text, "line-break")) {
                Anhaengen("\n");
                leer_ = false;
            }
        }
    }

    void Anhaengen(std::string_view text) {
        text_ += text;
        Laenge();
    }
    void Laenge() const {
        if (text_.size() > ZelltextHoechstens) {
            ZuLang();
        }
    }
    [[noreturn]] void ZuLang() const {
        throw EMappenfehler(Unlesbar + "eine Zelle hält mehr als " +
                            std::to_string(ZelltextHoechstens) + " Zeichen");
    }

    // The column moves on first, so empty cells and cells of unwanted sheets still shift later
    // ones; the 2^41 cap keeps many 2^40 repetitions from wrapping.
    void ZelleEnde() {
        const std::size_t spalte = spalte_;
        spalte_ = std::min(spalte_ + zellenWiederholung_, std::size_t{1} << 41);
        if (!gebraucht_) {
            return;
        }
        std::string inhalt;
        // Numeric types must parse as a whole before Zahltext writes them.
        if (art_ == "float" || art_ == "percentage" || art_ == "currency") {
            double zahl = 0;
            const auto [ende, fehler] =
                std::from_chars(wert_.data(), wert_.data() + wert_.size(), zahl);
            if (fehler != std::errc() || ende != wert_.data() + wert_.size()) {
                throw EMappenfehler(Unlesbar + "im Blatt " + Anzeige(Gelesen.back().Name) +
                                    " ist eine Zahl " + Anzeige(wert_));
            }
            inhalt = Zahltext(zahl);
        } else if (art_ == "date" && !wert_.empty()) {
            // A whole day reads as the CSV's yyyy-mm-dd.
            inhalt = wert_.ends_with("T00:00:00") ? wert_.substr(0, wert_.size() - 9) : wert_;
        } else {
            // Other types, and a date cell without date-value, keep the paragraph text.
            inhalt = std::move(text_);
        }
        text_.clear();
        // An empty result has only moved the column.
        if (inhalt.empty()) {
            return;
        }
        // Wiederholung gets the number of extra copies before any is stored; column 2 repeated 3
        // times yields columns 2, 3 and 4, the last taking the text by move.
        TBlattBauer bauer(Gelesen.back(), zaehler_);
        bauer.Wiederholung(zellenWiederholung_ - 1);
        for (std::size_t k = 1; k < zellenWiederholung_; ++k) {
            zellen_.push_back({spalte + k - 1, inhalt});
        }
        zellen_.push_back({spalte + zellenWiederholung_ - 1, std::move(inhalt)});
    }

    void ZeileEnde() {
        // Rows count from 1; a row repeated n times covers zeile to zeile+n-1, and zeile_ moves on
        // first, capped like spalte_, so skipped rows still count.
        const std::size_t zeile = zeile_;
        zeile_ = std::min(zeile_ + zeilenWiederholung_, std::size_t{1} << 41);
        if (!gebraucht_ || zellen_.empty()) {
            return;
        }
        TBlattBauer bauer(Gelesen.back(), zaehler_);
        // Two cells in a row repeated three times pass 2 × 2 = 4 to Wiederholung; the row factor
        // is bounded by BlattZeilenHoechstens.
        bauer.Wiederholung(zellen_.size() *
                           std::min(zeilenWiederholung_ - 1, BlattZeilenHoechstens));
        for (std::size_t k = 1; k < zeilenWiederholung_; ++k) {
            for (const TOdsZelle& zelle : zellen_) {
                bauer.Zelle(zeile + k - 1, zelle.Spalte, zelle.Text);
            }
        }
        // The last copy takes the texts themselves.
        for (TOdsZelle& zelle : zellen_) {
            bauer.Zelle(zeile + zeilenWiederholung_ - 1, zelle.Spalte, std::move(zelle.Text));
        }
    }

    TZellzaehler zaehler_;
    // Depth of open table elements; rows and cells count only while it is positive.
    int tabellen_ = 0;
    bool gebraucht_ = false;
    std::size_t zeile_ = 1;
    std::size_t zeilenWiederholung_ = 1;
    std::size_t spalte_ = 0;
    std::vector<TOdsZelle> zellen_;
    bool inZelle_ = false;
    std::size_t zellenWiederholung_ = 1;
    std::string art_;
    std::string wert_;
    std::string text_;
    bool textAusAttribut_ = false;
    // True after white space and at a paragraph's start.
    bool leer_ = true;
    int absaetze_ = 0;
    int inAbsatz_ = 0;
    int anmerkung_ = 0;
};

} // namespace

TMappenblaetter OdsLesen(std::string_view bytes) {
    TArchiv archiv(bytes);
    // When a manifest exists, an encryption marking refuses the file before content.xml is read.
    if (archiv.Vorhanden("META-INF/manifest.xml")) {
        TManifestleser manifest;
        archiv.Lesen("META-INF/manifest.xml", manifest);
        if (manifest.Verschluesselt) {
            throw EMappenfehler("ist verschlüsselt (mit Kennwort gespeichert); gelesen werden "
                                "Arbeitsmappen ohne Kennwort");
        }
    }
    // A _rels/.rels entry only changes the message.
    if (!archiv.Vorhanden("content.xml")) {
        throw EMappenfehler(
            Unlesbar + "ihr fehlt content.xml, sie ist keine .ods-Mappe" +
            (archiv.Vorhanden("_rels/.rels") ? " (sondern wohl eine .xlsx-Mappe)" : ""));
    }
    TInhaltsleser inhalt;
    archiv.Lesen("content.xml", inhalt);
    // BlaetterWaehlen gets the wanted sheets with their cells and every sheet name in file order.
    return BlaetterWaehlen(std::move(inhalt.Gelesen), inhalt.Alle);
}

} // namespace tabelle

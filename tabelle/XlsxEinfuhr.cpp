// The sheets of an Office Open XML workbook (.xlsx): the package's relationships lead to the
// workbook, its sheets, shared strings and styles. Cells by their type: numbers, dates (a
// number in a date format, built-in or custom, in the 1900 or the 1904 date system), shared
// strings, inline strings and formula results; rich-text runs joined, phonetic runs left out.

#include "Arbeitsmappe.h"
#include "Mappenimport.h"
#include "Meldungstext.h"

#include <charconv>
#include <cmath>
#include <map>
#include <unordered_map>

namespace tabelle {

namespace {

// The opening of every message about an unreadable workbook. The specific reason is appended to
// it.
const std::string Unlesbar = "läßt sich nicht lesen: ";

struct TBeziehung {
    // The full relationship type URI. Lookups match only its ending.
    std::string Typ;
    std::string Ziel; // the part's name in the archive
};

// "xl/worksheets/sheet1.xml" from the source part's folder and a target, relative or absolute.
std::string Aufgeloest(const std::string& ordner, std::string_view ziel) {
    // Folder segments are collected first, and then the target's segments are applied one by one.
    // From folder "xl/worksheets", "../sharedStrings.xml" gives "xl/sharedStrings.xml", and
    // "/xl/styles.xml" gives "xl/styles.xml" without the folder. A ".." at the root is dropped, so
    // a name never climbs above the archive root. Empty and "." segments are skipped.
    std::vector<std::string> teile;
    std::string_view rest = ziel;
    if (rest.starts_with('/')) {
        rest.remove_prefix(1);
    } else {
        std::string_view o = ordner;
        while (!o.empty()) {
            const auto schnitt = o.find('/');
            teile.emplace_back(o.substr(0, schnitt));
            o = schnitt == std::string_view::npos ? std::string_view() : o.substr(schnitt + 1);
        }
    }
    while (!rest.empty()) {
        const auto schnitt = rest.find('/');
        const std::string_view teil = rest.substr(0, schnitt);
        if (teil == "..") {
            if (!teile.empty()) {
                teile.pop_back();
            }
        } else if (!teil.empty() && teil != ".") {
            teile.emplace_back(teil);
        }
        rest = schnitt == std::string_view::npos ? std::string_view() : rest.substr(schnitt + 1);
    }
    std::string name;
    for (const std::string& t : teile) {
        name += (name.empty() ? "" : "/") + t;
    }
    return name;
}

std::string Ordner(const std::string& teil) {
    // "xl/workbook.xml" gives "xl". A part at the archive root gives the empty folder.
    const auto schnitt = teil.rfind('/');
    return schnitt == std::string::npos ? std::string() : teil.substr(0, schnitt);
}

// "_xHHHH_" stands for the character with that number (how the format writes control
// characters; "_x005F_" is a literal "_").
std::string Entschluesselt(std::string_view text) {
    const auto hexwert = [](char z) -> int {
        if (z >= '0' && z <= '9') {
            return z - '0';
        }
        if (z >= 'a' && z <= 'f') {
            return z - 'a' + 10;
        }
        if (z >= 'A' && z <= 'F') {
            return z - 'A' + 10;
        }
        return -1;
    };
    // Fast path: without "_x" nothing can need decoding, so the text is copied unchanged.
    if (text.find("_x") == std::string_view::npos) {
        return std::string(text);
    }
    std::string ergebnis;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The closing "_" must exist at i+6, so a sequence cut off at the end of the text stays as
        // it stands.
        if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_') {
            int wert = 0;
            bool hex = true;
            for (std::size_t k = i + 2; k < i + 6; ++k) {
                const int h = hexwert(text[k]);
                hex = hex && h >= 0;
                // A non-hex digit adds -1 here, but hex is then false, so the value is never used.
                wert = wert * 16 + h;
            }
            // A lone surrogate is no character; such a sequence stays as it stands.
            if (hex && (wert < 0xD800 || wert > 0xDFFF)) {
                const auto z = static_cast<char32_t>(wert);
                // Four hex digits give at most 0xFFFF, so at most three UTF-8 bytes are needed.
                // "_x000D_" gives one carriage-return byte.
                if (z < 0x80) {
                    ergebnis.push_back(static_cast<char>(z));
                } else if (z < 0x800) {
                    ergebnis.push_back(static_cast<char>(0xC0 | (z >> 6)));
                    ergebnis.push_back(static_cast<char>(0x80 | (z & 0x3F)));
                } else {
                    ergebnis.push_back(static_cast<char>(0xE0 | (z >> 12)));
                    ergebnis.push_back(static_cast<char>(0x80 | ((z >> 6) & 0x3F)));
                    ergebnis.push_back(static_cast<char>(0x80 | (z & 0x3F)));
                }
                // Together with the loop's ++i this skips all 7 characters of the sequence. After
                // "_x005F_" the scan continues behind it, so an exported "_x005F_x0041_" reads
                // back as the literal "_x0041_".
                i += 6;
                continue;
            }
        }
        ergebnis.push_back(text[i]);
    }
    return ergebnis;
}

// Collects a .rels part into Id → relationship, with each target already resolved against the
// source part's folder.
class TBeziehungsleser : public TXmlLeser {
public:
    TBeziehungsleser(const std::string& ordner, std::map<std::string, TBeziehung>& ziel)
        : ordner_(ordner)
        , ziel_(ziel) {}
    void Anfang(std::string_view name, const char** attribute) override {
        if (Lokal(name) != "Relationship") {
            return;
        }
        const char* id = Attribut(attribute, "Id");
        const char* typ = Attribut(attribute, "Type");
        const char* ziel = Attribut(attribute, "Target");
        const char* art = Attribut(attribute, "TargetMode");
        // External targets such as links are not parts of the archive, so they are left out. For a
        // duplicate Id, try_emplace keeps the first one.
        if (id != nullptr && typ != nullptr && ziel != nullptr &&
            (art == nullptr || std::string_view(art) != "External")) {
            ziel_.try_emplace(id, TBeziehung{typ, Aufgeloest(ordner_, ziel)});
        }
    }
    void Ende(std::string_view) override {}
    void Zeichen(std::string_view) override {}

private:
    std::string ordner_;
    std::map<std::string, TBeziehung>& ziel_;
};

struct TBlattverweis {
    std::string Name;
    std::string Id;
};

// Records the sheets in the workbook's order, with their relationship ids, and the workbook's date
// system.
class TMappenleser : public TXmlLeser {
public:
    std::vector<TBlattverweis> Blaetter;
    bool System1904 = false;

    void Anfang(std::string_view name, const char** attribute) override {
        const std::string_view lokal = Lokal(name);
        if (lokal == "sheet") {
            const char* blatt = Attribut(attribute, "name");
            const char* id = Attribut(attribute, "id", true);
            // A sheet without a name or id cannot be matched or found, so the whole workbook is
            // refused.
            if (blatt == nullptr || *blatt == '\0' || id == nullptr) {
                throw EMappenfehler(Unlesbar + "ein Blatt der Mappe hat keinen Namen oder Teil");
            }
            Blaetter.push_back({blatt, id});
        } else if (lokal == "workbookPr") {
            const char* wert = Attribut(attribute, "date1904");
            // Only "1" and "true" switch to the 1904 system. A missing or any other value means
            // the 1900 system.
            System1904 = wert != nullptr &&
                         (std::string_view(wert) == "1" || std::string_view(wert) == "true");
        }
    }
    void Ende(std::string_view) override {}
    void Zeichen(std::string_view) override {}
};

// Which cell formats show a date: the built-in date and time formats and custom ones whose
// code holds a date or time letter outside quotes, escapes and brackets.
bool EingebautesDatum(long id) {
    // The standard built-in number-format ids that show dates or times. Any other built-in id
    // counts as no date.
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
           (id >= 50 && id <= 58);
}

// Scans the first section only. "dd.mm.yyyy" is true. "General" and "#,##0.00" contain none of the
// letters and are false. In "[Red]0" the bracket is skipped, so it is false, while "[h]:mm" is
// true. "0;dd" is false because the ";" comes first.
bool DatumsCode(std::string_view code) {
    bool inAnfuehrung = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char z = code[i];
        if (inAnfuehrung) {
            inAnfuehrung = z != '"';
        } else if (z == '"') {
            inAnfuehrung = true;
        } else if (z == '\\' || z == '_' || z == '*') {
            // Backslash escapes the next character, "_" makes the next a space of its width, and
            // "*" makes the next a fill. So "\d" shows a literal d and is no date.
            ++i; // the next character is literal or a fill
        } else if (z == '[') {
            const auto ende = code.find(']', i);
            const std::string_view inhalt = code.substr(i + 1, ende - i - 1);
            // [h], [mm], [ss]: elapsed time, also a time.
            if (!inhalt.empty() &&
                (inhalt.front() == 'h' || inhalt.front() == 'H' || inhalt.front() == 'm' ||
                 inhalt.front() == 'M' || inhalt.front() == 's' || inhalt.front() == 'S')) {
                return true;
            }
            // An unclosed bracket ends the scan as no date, once its content has been tested for
            // elapsed time.
            if (ende == std::string_view::npos) {
                return false;
            }
            i = ende;
        } else if (z == ';') {
            return false; // the first section decides
        } else if (std::string_view("dDmMyYhHsS").find(z) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// The whole text must be a base-10 long. A null pointer, "", "12a" and an out-of-range value all
// give `sonst`.
long Ganzzahl(const char* text, long sonst) {
    if (text == nullptr) {
        return sonst;
    }
    long wert = 0;
    const std::string_view t(text);
    const auto [ende, fehler] = std::from_chars(t.data(), t.data() + t.size(), wert);
    return fehler == std::errc() && ende == t.data() + t.size() ? wert : sonst;
}

// Reads styles.xml into one flag per cell format. The index of a flag is the number a cell's "s"
// attribute names.
class TStilleser : public TXmlLeser {
public:
    std::vector<bool> DatumsFormat; // per cell format

    void Anfang(std::string_view name, const char** attribute) override {
        const std::string_view lokal = Lokal(name);
        if (lokal == "numFmt") {
            const char* code = Attribut(attribute, "formatCode");
            // Custom formats come before cellXfs in styles.xml, so they are known when the cell
            // formats are read. A numFmt without an id is stored under -1.
            eigene_[Ganzzahl(Attribut(attribute, "numFmtId"), -1)] =
                code != nullptr && DatumsCode(code);
        } else if (lokal == "cellXfs") {
            inZellformaten_ = true;
        } else if (lokal == "xf" && inZellformaten_) {
            const long id = Ganzzahl(Attribut(attribute, "numFmtId"), 0);
            const auto eigen = eigene_.find(id);
            DatumsFormat.push_back(eigen != eigene_.end() ? eigen->second : EingebautesDatum(id));
        }
    }
    void Ende(std::string_view name) override {
        if (Lokal(name) == "cellXfs") {
            inZellformaten_ = false;
        }
    }
    void Zeichen(std::string_view) override {}

private:
    std::unordered_map<long, bool> eigene_;
    bool inZellformaten_ = false;
};

// Text of <t> elements inside the element that holds a string (<si>, <is>), phonetic runs
// (<rPh>) left out.
class TTextsammler {
public:
    void Anfang(std::string_view lokal) {
        if (lokal == "rPh") {
            ++phonetisch_;
        } else if (lokal == "t" && phonetisch_ == 0) {
            inText_ = true;
        }
    }
    void Ende(std::string_view lokal) {
        if (lokal == "rPh") {
            --phonetisch_;
        } else if (lokal == "t") {
            inText_ = false;
        }
    }
    void Zeichen(std::string_view text) {
        if (inText_) {
            text_ += text;
        }
    }
    std::string Abgeben() {
        // Decoding happens once on the joined text, so a "_xHHHH_" split across runs still
        // decodes. Clearing resets the collector for the next string.
        std::string ergebnis = Entschluesselt(text_);
        text_.clear();
        return ergebnis;
    }

private:
    std::string text_;
    int phonetisch_ = 0;
    bool inText_ = false;
};

// One entry per <si>, in document order, so a shared-string cell's value is its index here.
class TTexteleser : public TXmlLeser {
public:
    std::vector<std::string> Texte;

    void Anfang(std::string_view name, const char**) override {
        const std::string_view lokal = Lokal(name);
        if (lokal == "si") {
            inEintrag_ = true;
        } else if (inEintrag_) {
            sammler_.Anfang(lokal);
        }
    }
    void Ende(std::string_view name) override {
        const std::string_view lokal = Lokal(name);
        if (lokal == "si") {
            inEintrag_ = false;
            // Checked before the push, so the list never grows beyond MappeTexteHoechstens.
            if (Texte.size() == MappeTexteHoechstens) {
                throw EMappenfehler(
                    Unlesbar + "sie hat mehr als " + std::to_string(MappeTexteHoechstens) +
                    " gemeinsame Texte, mehr als eine Mappe des Imports haben kann");
            }
            Texte.push_back(sammler_.Abgeben());
        } else if (inEintrag_) {
            sammler_.Ende(lokal);
        }
    }
    void Zeichen(std::string_view text) override { sammler_.Zeichen(text); }

private:
    TTextsammler sammler_;
    bool inEintrag_ = false;
};

// "E4" as column 4 (from 0) and row 4; false for anything else.
bool BezugLesen(std::string_view bezug, std::size_t& zeile, std::size_t& spalte) {
    std::size_t i = 0;
    std::size_t s = 0;
    while (i < bezug.size() && i < 3 && bezug[i] >= 'A' && bezug[i] <= 'Z') {
        s = s * 26 + static_cast<std::size_t>(bezug[i] - 'A' + 1);
        ++i;
    }
    std::size_t z = 0;
    const auto [ende, fehler] = std::from_chars(bezug.data() + i, bezug.data() + bezug.size(), z);
    if (i == 0 || fehler != std::errc() || ende != bezug.data() + bezug.size() || bezug[i] == '0') {
        return false;
    }
    zeile = z;
    spalte = s - 1;
    return true;
}

// Streams one sheet's cells into TBlattBauer. A cell's text is built only at the end of its <c>,
// when its type, style and value are all known. It relies on the shared strings and date flags
// already read.
class TBlattleser : public TXmlLeser {
public:
    TBlattleser(TBlatt& blatt, TZellzaehler& zaehler, const std::vector<std::string>& texte,
                const std::vector<bool>& datumsFormat, bool system1904)
        : bauer_(blatt, zaehler)
        , name_(blatt.Name)
        , texte_(texte)
        , datumsFormat_(datumsFormat)
        , system1904_(system1904) {}

    void Anfang(std::string_view name, const char** attribute) override {
        const std::string_view lokal = Lokal(name);
        if (lokal == "row") {
            const long r = Ganzzahl(Attribut(attribute, "r"), -1);
            // A row without a valid "r" follows the previous one, so the first such row is row 1.
            // The columns restart for each row.
            zeile_ = r > 0 ? static_cast<std::size_t>(r) : zeile_ + 1;
            spalte_ = 0;
            naechsteSpalte_ = 0;
        } else if (lokal == "c") {
            inZelle_ = true;
            wert_.clear();
            const char* bezug = nullptr;
            const char* typ = nullptr;
            const char* stil = nullptr;
            // One pass over the attributes; the cell's own are single letters.
            for (const char** a = attribute; *a != nullptr; a += 2) {
                // Only one-letter attribute names are looked at. Longer or namespaced ones are
                // skipped.
                if (a[0][0] == '\0' || a[0][1] != '\0') {
                    continue;
                }
                switch (a[0][0]) {
                case 'r':
                    bezug = a[1];
                    break;
                case 't':
                    typ = a[1];
                    break;
                case 's':
                    stil = a[1];
                    break;
                default:
                    break;
                }
            }
            std::size_t z = zeile_;
            if (bezug == nullptr) {
                // A cell without a reference takes the column after the previous cell of its row.
                spalte_ = naechsteSpalte_;
            } else if (!BezugLesen(bezug, z, spalte_) || z != zeile_) {
                throw EMappenfehler(Unlesbar + "im Blatt " + Anzeige(name_) + " steht in Zeile " +
                                    std::to_string(zeile_) + " eine Zelle mit dem Bezug " +
                                    Anzeige(bezug));
            }
            naechsteSpalte_ = spalte_ + 1;
            // A cell without a type is a number. An absent or negative style becomes format 0.
            typ_ = typ == nullptr ? "n" : typ;
            stil_ = static_cast<std::size_t>(std::max(0L, Ganzzahl(stil, 0)));
        } else if (inZelle_ && lokal == "v") {
            inWert_ = true;
        } else if (inZelle_ && lokal == "is") {
            inText_ = true;
        } else if (inText_) {
            sammler_.Anfang(lokal);
        }
    }

    void Ende(std::string_view name) override {
        const std::string_view lokal = Lokal(name);
        if (lokal == "c" && inZelle_) {
            inZelle_ = false;
            bauer_.Zelle(zeile_, spalte_, Zelltext());
        } else if (lokal == "v") {
            inWert_ = false;
        } else if (lokal == "is") {
            inText_ = false;
            wert_ = sammler_.Abgeben();
        } else if (inText_) {
            sammler_.Ende(lokal);
        }
    }

    void Zeichen(std::string_view text) override {
        if (inWert_) {
            wert_ += text;
        } else if (inText_) {
            sammler_.Zeichen(text);
        }
    }

private:
    std::string Zelltext() {
        const auto bezug = [this] {
            return "im Blatt " + Anzeige(name_) + " ist die Zelle " + Zellname(zeile_, spalte_) +
                   " ";
        };
        // A shared-string cell holds an index. A missing, negative or too large index is refused.
        if (typ_ == "s") {
            const long index = Ganzzahl(wert_.c_str(), -1);
            if (index < 0 || static_cast<std::size_t>(index) >= texte_.size()) {
                throw EMappenfehler(Unlesbar + bezug() +
                                    "ein Verweis auf einen Text, den es "
                                    "nicht gibt");
            }
            return texte_[static_cast<std::size_t>(index)];
        }
        if (typ_ == "inlineStr" || typ_ == "str" || typ_ == "e") {
            // Inline strings were already decoded by the collector. Formula strings and errors are
            // decoded here.
            return typ_ == "inlineStr" ? wert_ : Entschluesselt(wert_);
        }
        if (typ_ == "b") {
            // Booleans read as the German spreadsheet words, and any other value is kept as it
            // stands.
            return wert_ == "1" ? "WAHR" : wert_ == "0" ? "FALSCH" : wert_;
        }
        if (typ_ == "d") {
            // An ISO 8601 date; a whole day reads as the CSV's yyyy-mm-dd.
            return wert_.ends_with("T00:00:00") ? wert_.substr(0, wert_.size() - 9) : wert_;
        }
        if (typ_ != "n") {
            throw EMappenfehler(Unlesbar + bezug() + "von der unbekannten Art " + Anzeige(typ_));
        }
        // A number cell without a value is an empty cell, not zero.
        if (wert_.empty()) {
            return {};
        }
        double zahl = 0;
        const auto [ende, fehler] =
            std::from_chars(wert_.data(), wert_.data() + wert_.size(), zahl);
        if (fehler != std::errc() || ende != wert_.data() + wert_.size()) {
            throw EMappenfehler(Unlesbar + bezug() + "keine Zahl: " + Anzeige(wert_));
        }
        // A style beyond the list of formats, as in a workbook without styles.xml, counts as no
        // date.
        if (stil_ < datumsFormat_.size() && datumsFormat_[stil_]) {
            return Datumszahl(zahl);
        }
        return Zahltext(zahl);
    }

    // A serial number in a date format as our days since 30 December 1899.
    std::string Datumszahl(double seriell) const {
        if (system1904_) {
            // 1904 serial 0 is our day 1462. A negative 1904 serial is not taken as a date and
            // goes out as its number.
            return seriell >= 0 ? Datumstext(seriell + 1462) : Zahltext(seriell);
        }
        // The 1900 system counts a 29 February 1900 that never was (day 60); before it, its
        // day numbers are one less than ours.
        if (seriell < 1) {
            // 1900 serial 0 is the system's own day 0, given as the text "00.01.1900". A negative
            // serial goes out as a number.
            return seriell >= 0 ? "00.01.1900" : Zahltext(seriell);
        }
        if (seriell < 60) {
            // Serial 1 becomes our day 2, the first of January 1900, because our day 0 is 30
            // December 1899.
            return Datumstext(seriell + 1);
        }
        if (seriell < 61) {
            // Any serial from 60 up to below 61 falls on the day that never was, so it goes out as
            // that text.
            return "29.02.1900";
        }
        return Datumstext(seriell);
    }

    // texte_ and datumsFormat_ refer to the readers in XlsxLesen, which outlive every sheet
    // reader.
    TBlattBauer bauer_;
    const std::string name_;
    const std::vector<std::string>& texte_;
    const std::vector<bool>& datumsFormat_;
    const bool system1904_;
    TTextsammler sammler_;
    std::size_t zeile_ = 0;
    std::size_t spalte_ = 0;
    std::size_t naechsteSpalte_ = 0;
    std::string typ_;
    std::size_t stil_ = 0;
    std::string wert_;
    bool inZelle_ = false;
    bool inWert_ = false;
    bool inText_ = false;
};

// Returns the first relationship, in the map's Id order, whose type ends with the suffix. Null if
// none does.
const TBeziehung* NachTyp(const std::map<std::string, TBeziehung>& beziehungen,
                          std::string_view endung) {
    for (const auto& [id, b] : beziehungen) {
        if (b.Typ.ends_with(endung)) {
            return &b;
        }
    }
    return nullptr;
}

std::string Beziehungsteil(const std::string& teil) {
    const std::string ordner = Ordner(teil);
    const auto schnitt = teil.rfind('/');
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and "workbook.xml" gives
    // "_rels/workbook.xml.rels".
    return (ordner.empty() ? "" : ordner + "/") + "_rels/" +
           teil.substr(schnitt == std::string::npos ? 0 : schnitt + 1) + ".rels";
}

} // namespace

// The order is fixed: package relationships, then the workbook, its relationships, shared strings
// and styles, and only then the sheets, because sheet cells look up strings and date formats while
// they stream.
TMappenblaetter XlsxLesen(std::string_view bytes) {
    TArchiv archiv(bytes);
    std::map<std::string, TBeziehung> paket;
    if (!archiv.Vorhanden("_rels/.rels")) {
        throw EMappenfehler(
            Unlesbar + "ihr fehlt _rels/.rels, sie ist keine .xlsx-Mappe" +
            (archiv.Vorhanden("content.xml") ? " (sondern wohl eine .ods-Mappe)" : ""));
    }
    {
        // Package relationships resolve from the archive root, hence the empty folder.
        TBeziehungsleser leser("", paket);
        archiv.Lesen("_rels/.rels", leser);
    }
    const TBeziehung* dokument = NachTyp(paket, "/officeDocument");
    if (dokument == nullptr) {
        throw EMappenfehler(Unlesbar + "sie nennt keine Arbeitsmappe (_rels/.rels)");
    }
    const std::string mappeTeil = dokument->Ziel;
    TMappenleser mappe;
    archiv.Lesen(mappeTeil, mappe);
    std::map<std::string, TBeziehung> beziehungen;
    // Without workbook relationships no sheet part can be found, so the first needed sheet is
    // refused.
    if (archiv.Vorhanden(Beziehungsteil(mappeTeil))) {
        TBeziehungsleser leser(Ordner(mappeTeil), beziehungen);
        archiv.Lesen(Beziehungsteil(mappeTeil), leser);
    }
    TTexteleser texte;
    // Without shared strings any "s" cell is refused. Without styles no number counts as a date.
    if (const TBeziehung* b = NachTyp(beziehungen, "/sharedStrings")) {
        archiv.Lesen(b->Ziel, texte);
    }
    TStilleser stile;
    if (const TBeziehung* b = NachTyp(beziehungen, "/styles")) {
        archiv.Lesen(b->Ziel, stile);
    }

    std::vector<std::string> alle;
    std::vector<TBlatt> gelesen;
    TZellzaehler zaehler;
    for (const TBlattverweis& verweis : mappe.Blaetter) {
        alle.push_back(verweis.Name);
        // Every sheet name goes into `alle`, but only the sheets BlattGebraucht wants are read. It
        // is told whether this is the first sheet.
        if (!BlattGebraucht(verweis.Name, alle.size() == 1)) {
            continue;
        }
        const auto b = beziehungen.find(verweis.Id);
        if (b == beziehungen.end()) {
            throw EMappenfehler(Unlesbar + "zum Blatt " + Anzeige(verweis.Name) +
                                " fehlt sein Teil");
        }
        gelesen.push_back({verweis.Name, {}});
        // The reader holds a reference to gelesen.back(). It lives only within this pass, because
        // the next push_back may move the vector's elements.
        TBlattleser leser(gelesen.back(), zaehler, texte.Texte, stile.DatumsFormat,
                          mappe.System1904);
        archiv.Lesen(b->second.Ziel, leser);
    }
    // The counter is shared by all sheets, and the choice among the sheets read is made with all
    // the names present.
    return BlaetterWaehlen(std::move(gelesen), alle);
}

} // namespace tabelle

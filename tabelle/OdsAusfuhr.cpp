// The export as an OpenDocument spreadsheet: the XML parts written here, the archive by libzip
// in memory, "mimetype" first and stored as it is, as the format asks.

#include "Ausfuhr.h"
#include "Spalten.h"
#include "Werte.h"

#include "kern/Kalender.h"
#include "kern/SatzDatei.h"

#include <zip.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace tabelle {

namespace {

// Used both as the content of the mimetype entry and as the root's media type in the manifest, so
// the two always agree.
constexpr std::string_view Medientyp = "application/vnd.oasis.opendocument.spreadsheet";
// In Blatt a date value below this is written as its text rather than as a date cell.
constexpr double ErsterTag = 61; // 1 March 1900, as in the .xlsx export
// Vermessen throws when a sheet has more rows than this, header included, before any XML is built.
constexpr std::size_t ZeilenHoechstens = 1048576;

// Shared by content.xml, styles.xml and settings.xml; the manifest declares its own namespace.
constexpr std::string_view Namensraeume =
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    " xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\""
    " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
    " xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\""
    " office:version=\"1.3\"";

// Escapes the four characters that are special in element text and double-quoted attribute values;
// every other byte, UTF-8 sequence bytes included, passes unchanged.
void Zeichen(std::string& xml, char z) {
    switch (z) {
    case '&':
        xml += "&amp;";
        break;
    case '<':
        xml += "&lt;";
        break;
    case '>':
        xml += "&gt;";
        break;
    case '"':
        xml += "&quot;";
        break;
    default:
        xml.push_back(z);
    }
}

// A paragraph's text: blanks that the format would collapse (at either end, or more than one)
// as text:s, tab and line feed as their elements. Other control characters have no form.
void Absatz(std::string& xml, std::string_view text, const std::string& wo) {
    for (std::size_t i = 0; i < text.size();) {
        const char z = text[i];
        if (z == ' ') {
            std::size_t n = 0;
            while (i + n < text.size() && text[i + n] == ' ') {
                ++n;
            }
            // At either end of the text every blank of the run becomes text:s; inside, one literal
            // blank is kept and only the rest are counted. E.g. "a   b" gives "a <text:s
            // text:c="2"/>b", and " a" gives "<text:s/>a".
            const bool rand = i == 0 || i + n == text.size();
            std::size_t frei = n;
            if (!rand) {
                xml.push_back(' ');
                --frei;
            }
            if (frei == 1) {
                xml += "<text:s/>";
            } else if (frei > 1) {
                xml += "<text:s text:c=\"" + std::to_string(frei) + "\"/>";
            }
            i += n;
            continue;
        }
        if (z == '\t') {
            xml += "<text:tab/>";
        } else if (z == '\n') {
            xml += "<text:line-break/>";
        } else if (static_cast<unsigned char>(z) < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(z));
            throw plattform::EEAFehler(wo + " enthält das Steuerzeichen U+" + code +
                                       ", das OpenDocument nicht speichern kann; der Export als "
                                       ".xlsx oder CSV hält es");
        } else {
            Zeichen(xml, z);
        }
        ++i;
    }
}

// What a first pass learns of a sheet: its name, a character count per column, and its row count
// including the header. Column styles, column elements and the autofilter range are built from it.
struct TBlattdaten {
    const char* name;
    std::vector<std::size_t> breiten;
    std::size_t zeilen = 0;
};

using TZeilen = void (*)(const TGelesenesPaar&, const TZeilenziel&);

// Runs the sheet's row producer once without writing, to measure the columns and count the rows.
// Column styles come before the body in content.xml, so they need these numbers first. Each
// producer is therefore called twice, here and in Blatt.
TBlattdaten Vermessen(const char* name, const TGelesenesPaar& paar, TZeilen zeilen) {
    TBlattdaten daten{name, {}, 0};
    zeilen(paar, [&](std::span<const TWert> zeile) {
        daten.breiten.resize(zeile.size(), 0);
        for (std::size_t s = 0; s < zeile.size(); ++s) {
            daten.breiten[s] = std::max(daten.breiten[s], Zeichenzahl(zeile[s].Text));
        }
        ++daten.zeilen;
    });
    // The check comes after the full pass, so the count includes the header row.
    if (daten.zeilen > ZeilenHoechstens) {
        throw plattform::EEAFehler(
            std::string("das Blatt '") + name + "' hätte " + std::to_string(daten.zeilen) +
            " Zeilen; ein Blatt faßt höchstens " + std::to_string(ZeilenHoechstens));
    }
    return daten;
}

// Turns a zero-based column index into spreadsheet letters: 0 gives A, 25 gives Z, 26 gives AA
// (s=27 yields 'A', then s=1 yields 'A'), 27 gives AB.
std::string Spaltenname(std::size_t spalte) {
    std::string name;
    for (std::size_t s = spalte + 1; s > 0; s = (s - 1) / 26) {
        name.insert(name.begin(), static_cast<char>('A' + (s - 1) % 26));
    }
    return name;
}

// Column styles are named by sheet and column ("co0_3"), their widths in centimetres at about
// 0.2 cm per character.
void Spaltenstile(std::string& xml, const TBlattdaten& daten, std::size_t blatt) {
    // Spaltenbreite's result for the column's measured count, times 0.2, gives the width in
    // centimetres with two decimals. The name co<blatt>_<s> must match the one Blatt refers to.
    for (std::size_t s = 0; s < daten.breiten.size(); ++s) {
        char breite[32];
        std::snprintf(breite, sizeof breite, "%.2fcm", Spaltenbreite(daten.breiten[s]) * 0.2);
        xml += "<style:style style:name=\"co" + std::to_string(blatt) + "_" + std::to_string(s) +
               "\" style:family=\"table-column\"><style:table-column-properties "
               "style:column-width=\"" +
               breite + "\"/></style:style>";
    }
}

// Writes one table: a column element for each measured column, pointing to its style, then the
// rows from the same producer Vermessen ran. The producer must give the same rows both times, or
// the styles and filter range no longer fit the body.
void Blatt(std::string& xml, const TBlattdaten& daten, std::size_t blatt,
           const TGelesenesPaar& paar, TZeilen zeilen) {
    xml += "<table:table table:name=\"";
    xml += daten.name;
    xml += "\">";
    for (std::size_t s = 0; s < daten.breiten.size(); ++s) {
        xml += "<table:table-column table:style-name=\"co" + std::to_string(blatt) + "_" +
               std::to_string(s) + "\"/>";
    }
    std::size_t reihe = 0;
    zeilen(paar, [&](std::span<const TWert> zeile) {
        xml += "<table:table-row>";
        for (std::size_t s = 0; s < zeile.size(); ++s) {
            const TWert& wert = zeile[s];
            // Names the cell as users see it: column index 2 in row index 4 of Personen gives "die
            // Zelle Personen!C5". It reaches the user only if Absatz throws.
            const std::string wo = std::string("die Zelle ") + daten.name + "!" + Spaltenname(s) +
                                   std::to_string(reihe + 1);
            // The first row is the header: every cell is a bold string (style ce1), whatever kind
            // of value it holds.
            if (reihe == 0) {
                xml += "<table:table-cell table:style-name=\"ce1\" office:value-type=\"string\">"
                       "<text:p>";
                Absatz(xml, wert.Text, wo);
                xml += "</text:p></table:table-cell>";
            } else if (wert.Art == TWertart::Zahl) {
                xml += "<table:table-cell office:value-type=\"float\" office:value=\"" + wert.Text +
                       "\"><text:p>" + wert.Text + "</text:p></table:table-cell>";
            } else if (wert.Art == TWertart::Datum && wert.Zahl >= ErsterTag) {
                const auto datum = plattform::TageZuKalenderdatum(wert.Zahl);
                char iso[16];
                std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", datum->Jahr, datum->Monat,
                              datum->Tag);
                xml += std::string("<table:table-cell table:style-name=\"ce2\" "
                                   "office:value-type=\"date\" office:date-value=\"") +
                       iso + "\"><text:p>" + wert.Text + "</text:p></table:table-cell>";
            } else if (wert.Text.empty()) {
                // A remaining empty value becomes a cell without content.
                xml += "<table:table-cell/>";
            } else {
                // Dates before 1900 and odd values go as their text, as in the .xlsx export.
                xml += "<table:table-cell office:value-type=\"string\"><text:p>";
                Absatz(xml, wert.Text, wo);
                xml += "</text:p></table:table-cell>";
            }
        }
        xml += "</table:table-row>";
        ++reihe;
    });
    xml += "</table:table>";
}

std::string Inhalt(const TGelesenesPaar& paar) {
    const TBlattdaten personen = Vermessen("Personen", paar, PersonenZeilen);
    const TBlattdaten klausuren = Vermessen("Klausuren", paar, KlausurenZeilen);
    std::string xml;
    // Reserves about 256 bytes per row plus 4096 for the fixed parts, to limit reallocation while
    // appending.
    xml.reserve(256 * (personen.zeilen + klausuren.zeilen) + 4096);
    xml += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content";
    xml += Namensraeume;
    // N1 is a day.month.year date format used by ce2; ce1 makes header cells bold. Both are
    // automatic styles written ahead of the body that names them.
    xml += "><office:automatic-styles>"
           "<number:date-style style:name=\"N1\"><number:day number:style=\"long\"/>"
           "<number:text>.</number:text><number:month number:style=\"long\"/>"
           "<number:text>.</number:text><number:year number:style=\"long\"/>"
           "</number:date-style>"
           "<style:style style:name=\"ce1\" style:family=\"table-cell\" "
           "style:parent-style-name=\"Default\"><style:text-properties fo:font-weight=\"bold\" "
           "style:font-weight-asian=\"bold\" style:font-weight-complex=\"bold\"/></style:style>"
           "<style:style style:name=\"ce2\" style:family=\"table-cell\" "
           "style:parent-style-name=\"Default\" style:data-style-name=\"N1\"/>";
    // Sheet numbers 0 and 1 here must match those passed to Blatt, since they form the column
    // style names.
    Spaltenstile(xml, personen, 0);
    Spaltenstile(xml, klausuren, 1);
    xml += "</office:automatic-styles><office:body><office:spreadsheet>";
    Blatt(xml, personen, 0, paar, PersonenZeilen);
    Blatt(xml, klausuren, 1, paar, KlausurenZeilen);
    // The autofilter: one range of each sheet, with its buttons.
    xml += "<table:database-ranges>";
    std::size_t nummer = 0;
    // Each range runs from A1 to the last measured column and the last row, e.g. 3 columns and 10
    // rows give Personen.A1:Personen.C10. The ranges are numbered 0 and 1.
    for (const TBlattdaten* daten : {&personen, &klausuren}) {
        const std::string name = daten->name;
        xml += "<table:database-range table:name=\"__Anonymous_Sheet_DB__" +
               std::to_string(nummer++) + "\" table:target-range-address=\"" + name +
               ".A1:" + name + "." + Spaltenname(daten->breiten.size() - 1) +
               std::to_string(daten->zeilen) + "\" table:display-filter-buttons=\"true\"/>";
    }
    xml += "</table:database-ranges></office:spreadsheet></office:body></office:document-content>";
    return xml;
}

// styles.xml defines only the Default cell style that ce1 and ce2 name as their parent.
std::string Stile() {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-styles") +
           std::string(Namensraeume) +
           "><office:styles><style:style style:name=\"Default\" style:family=\"table-cell\"/>"
           "</office:styles></office:document-styles>";
}

// The header row stays in view: the window is split below row 1 and frozen there.
std::string Einstellungen() {
    // Builds one config item from its name, type and value.
    const auto eintrag = [](const char* name, const char* typ, const char* wert) {
        return std::string("<config:config-item config:name=\"") + name + "\" config:type=\"" +
               typ + "\">" + wert + "</config:config-item>";
    };
    std::string xml = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<office:document-settings") +
                      std::string(Namensraeume) +
                      "><office:settings><config:config-item-set "
                      "config:name=\"ooo:view-settings\"><config:config-item-map-indexed "
                      "config:name=\"Views\"><config:config-item-map-entry>" +
                      eintrag("ViewId", "string", "view1") +
                      "<config:config-item-map-named config:name=\"Tables\">";
    // Each sheet gets a split only in the vertical direction, at row 1 with mode 2; the horizontal
    // split stays 0, so no columns are held.
    for (const char* blatt : {"Personen", "Klausuren"}) {
        xml += std::string("<config:config-item-map-entry config:name=\"") + blatt + "\">" +
               eintrag("HorizontalSplitMode", "short", "0") +
               eintrag("VerticalSplitMode", "short", "2") +
               eintrag("HorizontalSplitPosition", "int", "0") +
               eintrag("VerticalSplitPosition", "int", "1") +
               eintrag("ActiveSplitRange", "short", "2") + eintrag("PositionLeft", "int", "0") +
               eintrag("PositionRight", "int", "0") + eintrag("PositionTop", "int", "0") +
               eintrag("PositionBottom", "int", "1") + "</config:config-item-map-entry>";
    }
    // Personen is the sheet shown on opening.
    xml += "</config:config-item-map-named>" + eintrag("ActiveTable", "string", "Personen") +
           "</config:config-item-map-entry></config:config-item-map-indexed>"
           "</config:config-item-set></office:settings></office:document-settings>";
    return xml;
}

// Lists the root with the spreadsheet media type and the three XML parts; neither mimetype nor the
// manifest itself is listed.
std::string Manifest() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest:manifest "
                      "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
                      "manifest:version=\"1.3\"><manifest:file-entry manifest:full-path=\"/\" "
                      "manifest:version=\"1.3\" manifest:media-type=\"";
    xml += Medientyp;
    xml += "\"/>";
    for (const char* teil : {"content.xml", "styles.xml", "settings.xml"}) {
        xml += std::string("<manifest:file-entry manifest:full-path=\"") + teil +
               "\" manifest:media-type=\"text/xml\"/>";
    }
    return xml + "</manifest:manifest>";
}

struct TQuelleFreigeben {
    void operator()(zip_source_t* quelle) const { zip_source_free(quelle); }
};
// An archive still held here when an error throws before zip_close is dropped unwritten.
struct TZipVerwerfen {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};

// Throws EEAFehler naming the step and, when there is one, libzip's description of the error.
[[noreturn]] void Fehler(const char* was, zip_error_t* fehler) {
    const std::string text = std::string("OpenDocument-Archiv: ") + was + ": " +
                             (fehler != nullptr ? zip_error_strerror(fehler) : "");
    throw plattform::EEAFehler(text);
}

// Adds one part over the string's bytes without handing them to libzip (freep 0), so `inhalt` must
// live until zip_close. OdsAusfuhr keeps every part as a local until then.
void Hinzufuegen(zip_t* zip, const char* name, const std::string& inhalt, bool gepackt) {
    zip_source_t* quelle = zip_source_buffer(zip, inhalt.data(), inhalt.size(), 0);
    if (quelle == nullptr) {
        Fehler(name, zip_get_error(zip));
    }
    const zip_int64_t index = zip_file_add(zip, name, quelle, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // A source that zip_file_add did not take is still the caller's to free; once added, the
        // archive owns it.
        zip_source_free(quelle);
        Fehler(name, zip_get_error(zip));
    }
    const auto i = static_cast<zip_uint64_t>(index);
    // mimetype is stored uncompressed (gepackt false); the other parts are deflated.
    if (zip_set_file_compression(zip, i, gepackt ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) != 0) {
        Fehler(name, zip_get_error(zip));
    }
}

} // namespace

// Builds every part as a string first, so a sheet that is too long or a control character throws
// before any archive exists. It then writes the parts into an archive in memory and reads the
// finished bytes back out as the output for `ziel`.
TAusgabe OdsAusfuhr(const TGelesenesPaar& paar, const std::string& ziel) {
    const std::string mimetype(Medientyp);
    const std::string inhalt = Inhalt(paar);
    const std::string stile = Stile();
    const std::string einstellungen = Einstellungen();
    const std::string manifest = Manifest();

    zip_error_t fehler;
    zip_error_init(&fehler);
    std::unique_ptr<zip_source_t, TQuelleFreigeben> puffer(
        zip_source_buffer_create(nullptr, 0, 0, &fehler));
    if (!puffer) {
        Fehler("kein Speicher", &fehler);
    }
    // The archive writes into the buffer, which must outlive it.
    zip_source_keep(puffer.get());
    std::unique_ptr<zip_t, TZipVerwerfen> zip(
        zip_open_from_source(puffer.get(), ZIP_TRUNCATE, &fehler));
    if (!zip) {
        zip_source_free(puffer.get()); // the reference the archive did not take
        Fehler("nicht angelegt", &fehler);
    }
    // mimetype is added first so that it is the archive's first entry.
    Hinzufuegen(zip.get(), "mimetype", mimetype, false);
    Hinzufuegen(zip.get(), "content.xml", inhalt, true);
    Hinzufuegen(zip.get(), "styles.xml", stile, true);
    Hinzufuegen(zip.get(), "settings.xml", einstellungen, true);
    Hinzufuegen(zip.get(), "META-INF/manifest.xml", manifest, true);
    // zip_close writes the archive into the buffer source; if it fails, the unique_ptr still
    // discards the archive.
    if (zip_close(zip.get()) != 0) {
        Fehler("nicht geschrieben", zip_get_error(zip.get()));
    }
    // After a successful zip_close the archive is already freed and must not be discarded again;
    // the buffer lives on through the reference kept above.
    zip.release();

    zip_stat_t st;
    zip_stat_init(&st);
    // The buffer now holds the whole archive; its size comes from the stat before the buffer is
    // opened for reading.
    if (zip_source_stat(puffer.get(), &st) != 0 || zip_source_open(puffer.get()) != 0) {
        Fehler("nicht lesbar", zip_source_error(puffer.get()));
    }
    std::string bytes(static_cast<std::size_t>(st.size), '\0');
    // A single read must return the whole archive; a short read counts as a failure.
    const zip_int64_t gelesen = zip_source_read(puffer.get(), bytes.data(), bytes.size());
    zip_source_close(puffer.get());
    if (gelesen < 0 || static_cast<std::size_t>(gelesen) != bytes.size()) {
        Fehler("nicht lesbar", zip_source_error(puffer.get()));
    }
    return {ziel, std::move(bytes)};
}

} // namespace tabelle

/*
 * Builds spreadsheet archives in memory from string grids and reads single parts back out of them.
 * XlsxZeilen and OdsZeilen turn rows of cell strings into row XML, where a leading '#' marks a
 * number and '@' marks a date. XlsxBauen and OdsBauen wrap that row XML into the package parts of
 * each format. Both hand an ordered list of part names and contents to ZipBauen, which returns the
 * finished archive as a byte string. TeilLesen opens such bytes and returns one named part.
 */
#include "Mappenhilfen.h"

#include "kern/Kalender.h"

#include <zip.h>

#include <cstdio>
#include <stdexcept>

namespace {

// Replaces the four characters &, <, > and " with entities so that text fits in element content
// and double-quoted attributes; every other byte, including apostrophes and UTF-8 sequences, is
// copied unchanged.
std::string Escaped(const std::string& text) {
    std::string xml;
    for (const char z : text) {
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
    return xml;
}

// Turns a zero-based column index into its letter name by repeated base-26 division without a zero
// digit, prepending one letter per step: 0 gives "A", 25 gives "Z", 26 gives n=27, which yields
// 'A' and then n=1, which yields 'A', so "AA"; 701 gives "ZZ".
std::string Spalte(std::size_t s) {
    std::string name;
    for (std::size_t n = s + 1; n > 0; n = (n - 1) / 26) {
        name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    }
    return name;
}

// Days since 30 December 1899 of "yyyy-mm-dd".
double Tage(const std::string& iso) {
    int j = 0, m = 0, t = 0;
    // Fewer than three integers matched, such as "-5" or "abc", throws invalid_argument carrying
    // the input text.
    if (std::sscanf(iso.c_str(), "%d-%d-%d", &j, &m, &t) != 3) {
        throw std::invalid_argument(iso);
    }
    return plattform::KalenderdatumZuTagen({j, m, t}).value();
}

} // namespace

// Packs the parts into a zip held only in memory, one entry per part in the order given, and
// returns the archive bytes. gepackt chooses deflate or stored for every entry; a failed open or
// add throws runtime_error.
std::string ZipBauen(const TTeile& teile, bool gepackt) {
    zip_error_t fehler;
    zip_error_init(&fehler);
    zip_source_t* puffer = zip_source_buffer_create(nullptr, 0, 0, &fehler);
    // Raises the buffer's reference count so that zip_close, which releases the archive's source,
    // leaves it alive for reading the written bytes back afterwards; the zip_source_free below
    // drops that extra reference.
    zip_source_keep(puffer);
    zip_t* zip = zip_open_from_source(puffer, ZIP_TRUNCATE, &fehler);
    if (zip == nullptr) {
        throw std::runtime_error("zip");
    }
    for (const auto& [name, inhalt] : teile) {
        // With freep set to 0, libzip reads the part's characters from the caller's string without
        // taking ownership, so teile must stay unchanged until zip_close has written the archive.
        zip_source_t* quelle = zip_source_buffer(zip, inhalt.data(), inhalt.size(), 0);
        const zip_int64_t index = zip_file_add(zip, name.c_str(), quelle, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            throw std::runtime_error("zip: " + name);
        }
        // The index returned by zip_file_add addresses the entry just added, so each part gets its
        // compression method before the archive is written.
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index),
                                 gepackt ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    if (zip_close(zip) != 0) {
        throw std::runtime_error("zip_close");
    }
    zip_stat_t st;
    zip_stat_init(&st);
    // After zip_close the buffer source holds the complete archive; its size sizes the string, and
    // the whole buffer is read into it.
    zip_source_stat(puffer, &st);
    zip_source_open(puffer);
    std::string bytes(static_cast<std::size_t>(st.size), '\0');
    zip_source_read(puffer, bytes.data(), bytes.size());
    zip_source_close(puffer);
    zip_source_free(puffer);
    return bytes;
}

// Builds a minimal workbook: one worksheet part per entry in blaetter, numbered from 1, whose
// Zeilen go into sheetData and whose Dahinter follows it. texte, zahlformate and zellformate are
// inserted as raw XML inside sst, numFmts and cellXfs, so the caller supplies well-formed
// fragments.
std::string XlsxBauen(const std::vector<TXlsxBlatt>& blaetter, const std::string& texte,
                      bool system1904, const std::string& zahlformate,
                      const std::string& zellformate, bool gepackt) {
    const std::string haupt = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string bez = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    std::string mappe =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"" + haupt + "\" xmlns:r=\"" +
        bez + "\">" + (system1904 ? "<workbookPr date1904=\"1\"/>" : "<workbookPr/>") + "<sheets>";
    std::string beziehungen = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                              "xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                              "relationships\">";
    TTeile teile;
    // Sheet i receives the number i+1, used alike as sheetId, as relationship id rId(i+1) and in
    // the part name worksheets/sheet(i+1).xml, which keeps the three references consistent.
    for (std::size_t i = 0; i < blaetter.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        mappe += "<sheet name=\"" + Escaped(blaetter[i].Name) + "\" sheetId=\"" + n +
                 "\" r:id=\"rId" + n + "\"/>";
        beziehungen += "<Relationship Id=\"rId" + n + "\" Type=\"" + bez +
                       "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        teile.push_back({"xl/worksheets/sheet" + n + ".xml",
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"" + haupt +
                             "\"><sheetData>" + blaetter[i].Zeilen + "</sheetData>" +
                             blaetter[i].Dahinter + "</worksheet>"});
    }
    mappe += "</sheets></workbook>";
    // The styles and shared-strings relationships use ids without the rId prefix, so they cannot
    // clash with the numbered sheet ids; the shared-strings target is an absolute package path,
    // while the worksheet targets are relative to xl/.
    beziehungen += "<Relationship Id=\"rStile\" Type=\"" + bez +
                   "/styles\" Target=\"styles.xml\"/><Relationship Id=\"rTexte\" Type=\"" + bez +
                   "/sharedStrings\" Target=\"/xl/sharedStrings.xml\"/></Relationships>";
    // Puts the fixed parts ahead of the worksheets in archive order; [Content_Types].xml is
    // written with an empty Types element, and cellStyleXfs always holds a single xf with number
    // format 14.
    teile.insert(teile.begin(),
                 {{"[Content_Types].xml", "<?xml version=\"1.0\"?><Types xmlns=\"http://"
                                          "schemas.openxmlformats.org/package/2006/"
                                          "content-types\"/>"},
                  {"_rels/.rels",
                   "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats."
                   "org/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" +
                       bez + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
                  {"xl/workbook.xml", mappe},
                  {"xl/_rels/workbook.xml.rels", beziehungen},
                  {"xl/styles.xml", "<?xml version=\"1.0\"?><styleSheet xmlns=\"" + haupt +
                                        "\"><numFmts>" + zahlformate +
                                        "</numFmts><cellStyleXfs><xf numFmtId=\"14\"/>"
                                        "</cellStyleXfs><cellXfs>" +
                                        zellformate + "</cellXfs></styleSheet>"},
                  {"xl/sharedStrings.xml",
                   "<?xml version=\"1.0\"?><sst xmlns=\"" + haupt + "\">" + texte + "</sst>"}});
    return ZipBauen(teile, gepackt);
}

// Each pair is a table name and its row XML, usually from OdsZeilen; the name is escaped and the
// rows are inserted as given. The manifest is written empty, and the archive uses ZipBauen's
// default packing.
std::string OdsBauen(const std::vector<std::pair<std::string, std::string>>& tabellen) {
    std::string inhalt =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\" "
        "office:version=\"1.3\"><office:body><office:spreadsheet>";
    for (const auto& [name, zeilen] : tabellen) {
        inhalt += "<table:table table:name=\"" + Escaped(name) + "\">" + zeilen + "</table:table>";
    }
    inhalt += "</office:spreadsheet></office:body></office:document-content>";
    // mimetype is listed first, so it becomes the first entry of the archive.
    return ZipBauen({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                     {"content.xml", inhalt},
                     {"META-INF/manifest.xml",
                      "<?xml version=\"1.0\"?><manifest:manifest xmlns:manifest=\"urn:oasis:"
                      "names:tc:opendocument:xmlns:manifest:1.0\"/>"}});
}

// erste is the row number written for the first row; with {{"a","","#3"}} and erste 1 the result
// is row 1 holding an inline string in A1, nothing for B1 and the value 3 in C1.
std::string XlsxZeilen(const std::vector<std::vector<std::string>>& zeilen, std::size_t erste) {
    std::string xml;
    for (std::size_t z = 0; z < zeilen.size(); ++z) {
        const std::string r = std::to_string(erste + z);
        xml += "<row r=\"" + r + "\">";
        for (std::size_t s = 0; s < zeilen[z].size(); ++s) {
            const std::string& zelle = zeilen[z][s];
            const std::string bezug = Spalte(s) + r;
            // An empty string writes no cell, but the next cell still gets its own column letter,
            // so gaps keep later cells in place.
            if (zelle.empty()) {
                continue;
            }
            // Text after '#' is written as the cell value without escaping or checking.
            if (zelle.front() == '#') {
                xml += "<c r=\"" + bezug + "\"><v>" + zelle.substr(1) + "</v></c>";
            } else if (zelle.front() == '@') {
                // A date, or a serial number as it stands.
                std::string zahl = zelle.substr(1);
                // Any '-' sends the text through Tage, so '@' followed by a negative number throws
                // instead of being kept.
                if (zahl.find('-') != std::string::npos) {
                    char tage[32];
                    // "%.0f" prints the day count as a whole number with no fraction and no
                    // exponent.
                    std::snprintf(tage, sizeof tage, "%.0f", Tage(zahl));
                    zahl = tage;
                }
                // s="1" selects the second xf of cellXfs, so the zellformate passed to XlsxBauen
                // needs at least two entries; the serials are counted from 30 December 1899 even
                // when the workbook sets date1904.
                xml += "<c r=\"" + bezug + "\" s=\"1\"><v>" + zahl + "</v></c>";
            } else {
                // xml:space="preserve" keeps leading, trailing and repeated blanks of the escaped
                // text.
                xml += "<c r=\"" + bezug + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" +
                       Escaped(zelle) + "</t></is></c>";
            }
        }
        xml += "</row>";
    }
    return xml;
}

// Produces one table-row per inner vector, with cells written in order; ODS rows carry no cell
// references, so position alone fixes each column.
std::string OdsZeilen(const std::vector<std::vector<std::string>>& zeilen) {
    std::string xml;
    for (const auto& zeile : zeilen) {
        xml += "<table:table-row>";
        for (const std::string& zelle : zeile) {
            // An empty cell element is still written so that the following cells keep their
            // columns.
            if (zelle.empty()) {
                xml += "<table:table-cell/>";
            } else if (zelle.front() == '#') {
                xml += "<table:table-cell office:value-type=\"float\" office:value=\"" +
                       zelle.substr(1) + "\"><text:p>" + zelle.substr(1) +
                       "</text:p></table:table-cell>";
            } else if (zelle.front() == '@') {
                // The text after '@' goes into date-value exactly as given, with no parsing or
                // conversion, and is repeated as the displayed paragraph.
                xml += "<table:table-cell office:value-type=\"date\" office:date-value=\"" +
                       zelle.substr(1) + "\"><text:p>" + zelle.substr(1) +
                       "</text:p></table:table-cell>";
            } else {
                // Blanks that a paragraph would collapse are written as text:s.
                std::string text;
                // Escaping comes first, and the entities it produces contain no blanks or
                // newlines. Every blank, including a single one between words, becomes its own
                // text:s.
                for (const char z : Escaped(zelle)) {
                    if (z == ' ') {
                        text += "<text:s/>";
                    } else if (z == '\n') {
                        text += "<text:line-break/>";
                    } else {
                        text.push_back(z);
                    }
                }
                xml += "<table:table-cell office:value-type=\"string\"><text:p>" + text +
                       "</text:p></table:table-cell>";
            }
        }
        xml += "</table:table-row>";
    }
    return xml;
}

// Returns the uncompressed content of one named entry of an archive held in memory. An unreadable
// archive, a missing entry or a short read all yield an empty string, indistinguishable from an
// empty entry.
std::string TeilLesen(const std::string& archiv, const std::string& name) {
    zip_error_t fehler;
    zip_error_init(&fehler);
    zip_source_t* quelle = zip_source_buffer_create(archiv.data(), archiv.size(), 0, &fehler);
    zip_t* zip = zip_open_from_source(quelle, ZIP_RDONLY, &fehler);
    if (zip == nullptr) {
        // A failed zip_open_from_source leaves the source with the caller, so it is freed here
        // before returning.
        zip_source_free(quelle);
        return {};
    }
    std::string inhalt;
    zip_stat_t st;
    // st.size is the uncompressed size, which sizes the buffer; if zip_fread returns fewer bytes,
    // the partial content is cleared.
    if (zip_stat(zip, name.c_str(), 0, &st) == 0) {
        inhalt.resize(static_cast<std::size_t>(st.size));
        zip_file_t* datei = zip_fopen(zip, name.c_str(), 0);
        if (datei == nullptr ||
            zip_fread(datei, inhalt.data(), inhalt.size()) != static_cast<zip_int64_t>(st.size)) {
            inhalt.clear();
        }
        if (datei != nullptr) {
            zip_fclose(datei);
        }
    }
    // Closes the read-only archive without writing anything and releases the buffer source along
    // with it.
    zip_discard(zip);
    return inhalt;
}

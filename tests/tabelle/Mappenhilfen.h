#pragma once
// Small workbooks written part by part, for the cases a spreadsheet program writes that the
// export never does: the XML of each part as the test gives it, packed with libzip.

#include <string>
#include <utility>
#include <vector>

using TTeile = std::vector<std::pair<std::string, std::string>>; // name in the archive, bytes

// The parts in this order, deflated unless `gepackt` is false.
std::string ZipBauen(const TTeile& teile, bool gepackt = true);

// A cell of a row given as text: "#12.5" a number, "@1968-09-28" a date (a date cell of the
// format's own kind; in an .xlsx "@25109.5" is that serial number in the date format), anything
// else a text. An empty text is no cell.
struct TXlsxBlatt {
    std::string Name;
    std::string Zeilen;     // the content of <sheetData>
    std::string Dahinter{}; // after </sheetData>, e.g. <mergeCells>
};

// An .xlsx with these sheets; `texte` the <si> elements of the shared strings, `zahlformate`
// the <numFmt> elements, `zellformate` the <xf> elements of cellXfs (style 0 first). Style 1 of
// the default formats is the built-in date format 14. Parts deflated unless `gepackt` is false.
std::string XlsxBauen(const std::vector<TXlsxBlatt>& blaetter, const std::string& texte = {},
                      bool system1904 = false, const std::string& zahlformate = {},
                      const std::string& zellformate = "<xf numFmtId=\"0\"/><xf numFmtId=\"14\"/>",
                      bool gepackt = true);

// An .ods with these tables (name, the rows' XML); the namespaces office, table, text.
std::string OdsBauen(const std::vector<std::pair<std::string, std::string>>& tabellen);

// Rows from cells given as text (see above), starting at row `erste`, as each format writes
// them: typed cells, dates as date cells (xlsx: style 1).
std::string XlsxZeilen(const std::vector<std::vector<std::string>>& zeilen, std::size_t erste = 1);
std::string OdsZeilen(const std::vector<std::vector<std::string>>& zeilen);

// The part `name` of an archive, or empty when it has none.
std::string TeilLesen(const std::string& archiv, const std::string& name);

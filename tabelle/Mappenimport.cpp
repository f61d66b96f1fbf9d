/*
 * Recognises workbook files by their ending and puts a workbook through the same import as CSV.
 * The ending picks the .ods or .xlsx reader, and the sheets it returns become read tables that
 * carry the file's name. Those tables go to Einlesen. A reader's EMappenfehler becomes the only
 * problem, with neither line nor column.
 */
#include "Mappenimport.h"

#include <algorithm>
#include <cctype>

namespace tabelle {

namespace {

// Only the name's characters are lowered, so `endung` must be given in lower case; "A.XLSX"
// matches ".xlsx".
bool EndetAuf(std::string_view name, std::string_view endung) {
    return name.size() >= endung.size() &&
           std::equal(
               endung.begin(), endung.end(), name.end() - static_cast<long>(endung.size()),
               [](char e, char n) { return std::tolower(static_cast<unsigned char>(n)) == e; });
}

} // namespace

bool IstMappe(std::string_view name) {
    return EndetAuf(name, ".xlsx") || EndetAuf(name, ".ods");
}

TEinlesung MappeEinlesen(const TEingabedatei& mappe, int aktuellesJahr) {
    TMappenblaetter blaetter;
    try {
        blaetter = EndetAuf(mappe.Name, ".ods") ? OdsLesen(mappe.Inhalt) : XlsxLesen(mappe.Inhalt);
    } catch (const EMappenfehler& fehler) {
        TEinlesung einlesung;
        einlesung.Probleme.push_back({mappe.Name, 0, 0, fehler.what()});
        return einlesung;
    }
    const TGeleseneTabelle personen{mappe.Name, std::move(blaetter.Personen.Name),
                                    std::move(blaetter.Personen.Zeilen)};
    std::optional<TGeleseneTabelle> klausuren;
    if (blaetter.Klausuren) {
        klausuren = TGeleseneTabelle{mappe.Name, std::move(blaetter.Klausuren->Name),
                                     std::move(blaetter.Klausuren->Zeilen)};
    }
    // The exams table is optional and is passed as a pointer into the local optional only while
    // that optional holds a value.
    return Einlesen(personen, klausuren ? &*klausuren : nullptr, aktuellesJahr);
}

} // namespace tabelle

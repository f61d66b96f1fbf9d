#pragma once
// The import from a workbook (.xlsx, .ods): its sheets "Personen" and "Klausuren" read by
// their cells' types, then every row through the same checks as a CSV file's.

#include "Arbeitsmappe.h"
#include "Einlesen.h"

#include <string_view>

namespace tabelle {

// The sheets of a workbook; EMappenfehler when it cannot be read.
TMappenblaetter XlsxLesen(std::string_view bytes);
TMappenblaetter OdsLesen(std::string_view bytes);

// Whether a file of this name is read as a workbook: it ends in .xlsx or .ods.
bool IstMappe(std::string_view name);

// A workbook that cannot be read gives one problem without a line.
TEinlesung MappeEinlesen(const TEingabedatei& mappe, int aktuellesJahr);

} // namespace tabelle

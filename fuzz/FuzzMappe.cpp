// Feeds arbitrary bytes through the table program's import of a workbook, .xlsx or .ods (which
// one is decided when building: KARTEIWART_MAPPE_ODS). Any input must end in one of two ways:
// refused, with the problems named in the workbook (the archive as a whole, or a sheet's row
// or cell that a sheet can have); or accepted, and then the pair written loads with the
// program's own loader, its export as CSV imports to the same rows (so every row kept obeys
// the window's rules), and so does its export in the workbook's own format.
//
// Input: byte 0 even: the rest is the workbook's file as it stands. Byte 0 odd: the rest is
// the XML parts, separated by NUL bytes, in the order of Teile below; the target packs them
// into an archive first, so that the XML readers get inputs past the archive's checksums.

#include "Ausfuhr.h"
#include "Datentypen_Dateibild.h"
#include "Einlesen.h"
#include "Fuzzumgebung.h"
#include "Mappenimport.h"
#include "Paarlesen.h"
#include "Paarprobe.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"

#include <zip.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int AktuellesJahr = 2026;

#if KARTEIWART_MAPPE_ODS
const std::string Name = "kurs.ods";
const std::vector<std::string> Teile = {"content.xml", "META-INF/manifest.xml", "mimetype"};
#else
const std::string Name = "kurs.xlsx";
const std::vector<std::string> Teile = {"_rels/.rels",
                                        "xl/workbook.xml",
                                        "xl/_rels/workbook.xml.rels",
                                        "xl/worksheets/sheet1.xml",
                                        "xl/worksheets/sheet2.xml",
                                        "xl/sharedStrings.xml",
                                        "xl/styles.xml"};
#endif

using fuzz::GespeichertUndGelesen;
using fuzz::Meldungen;
using fuzz::Ordner;
using fuzz::Pruefen;
using fuzz::ZustandLeeren;

// The parts packed into an archive, stored as they are.
std::string Packen(std::string_view daten) {
    std::vector<std::string> teile(1);
    for (const char z : daten) {
        if (z == '\0' && teile.size() < Teile.size()) {
            teile.emplace_back();
        } else {
            teile.back().push_back(z);
        }
    }
    zip_error_t fehler;
    zip_error_init(&fehler);
    zip_source_t* puffer = zip_source_buffer_create(nullptr, 0, 0, &fehler);
    zip_source_keep(puffer);
    zip_t* zip = zip_open_from_source(puffer, ZIP_TRUNCATE, &fehler);
    Pruefen(zip != nullptr, "Archiv nicht angelegt");
    for (std::size_t i = 0; i < teile.size(); ++i) {
        zip_source_t* quelle = zip_source_buffer(zip, teile[i].data(), teile[i].size(), 0);
        const zip_int64_t index = zip_file_add(zip, Teile[i].c_str(), quelle, 0);
        Pruefen(index >= 0, "Teil nicht hinzugefügt");
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    Pruefen(zip_close(zip) == 0, "Archiv nicht geschrieben");
    zip_stat_t st;
    zip_stat_init(&st);
    Pruefen(zip_source_stat(puffer, &st) == 0 && zip_source_open(puffer) == 0, "Puffer");
    std::string bytes(static_cast<std::size_t>(st.size), '\0');
    Pruefen(zip_source_read(puffer, bytes.data(), bytes.size()) ==
                static_cast<zip_int64_t>(bytes.size()),
            "Puffer lesen");
    zip_source_close(puffer);
    zip_source_free(puffer);
    zip_error_fini(&fehler);
    return bytes;
}

template <std::size_t N> std::string Bytes(const std::array<unsigned char, N>& bild) {
    return {bild.begin(), bild.end()};
}

void GleicheZeilen(const tabelle::TEinlesung& a, const tabelle::TEinlesung& b, const char* was) {
    Pruefen(b.Probleme.empty(),
            std::string(was) + ": nicht wieder lesbar: " +
                (b.Probleme.empty() ? std::string() : tabelle::ProblemText(b.Probleme.front())));
    Pruefen(a.Personen.size() == b.Personen.size(), std::string(was) + ": Anzahl der Personen");
    for (std::size_t i = 0; i < a.Personen.size(); ++i) {
        Pruefen(Bytes(PersonBild(a.Personen[i])) == Bytes(PersonBild(b.Personen[i])),
                std::string(was) + ": Person " + std::to_string(i));
        Pruefen(a.Klausuren[i].size() == b.Klausuren[i].size(),
                std::string(was) + ": Anzahl der Klausuren");
        for (std::size_t k = 0; k < a.Klausuren[i].size(); ++k) {
            Pruefen(Bytes(KlausurBild(a.Klausuren[i][k])) == Bytes(KlausurBild(b.Klausuren[i][k])),
                    std::string(was) + ": Klausur");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UmgebungEinrichten();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    if (groesse < 1) {
        return 0;
    }
    const std::string_view rest(reinterpret_cast<const char*>(daten) + 1, groesse - 1);
    const tabelle::TEingabedatei mappe{Name,
                                       (daten[0] & 1) != 0 ? Packen(rest) : std::string(rest)};

    const auto einlesung = tabelle::MappeEinlesen(mappe, AktuellesJahr);
    if (!einlesung.Probleme.empty()) {
        for (const auto& problem : einlesung.Probleme) {
            Pruefen(problem.Datei == Name && !problem.Text.empty(), "Problem ohne Text");
            Pruefen(problem.Zeile == 0 || (!problem.Blatt.empty() &&
                                           problem.Zeile <= tabelle::BlattZeilenHoechstens &&
                                           problem.Spalte <= tabelle::BlattSpaltenHoechstens),
                    "Problem an einem Ort, den es nicht gibt: " + tabelle::ProblemText(problem));
        }
        Pruefen(einlesung.Probleme.size() == 1 || einlesung.Probleme.front().Zeile != 0,
                "Archivfehler neben anderen Problemen");
        return 0;
    }

    const auto paar = GespeichertUndGelesen(einlesung);
    if (!paar) {
        return 0;
    }

    const auto csv = tabelle::CsvAusfuhr(*paar, Ordner + "/aus.csv", ';');
    const tabelle::TEingabedatei p{"p.csv", csv[0].Inhalt};
    const tabelle::TEingabedatei k{"k.csv", csv[1].Inhalt};
    GleicheZeilen(einlesung, tabelle::Einlesen(p, &k, AktuellesJahr), "als CSV");

#if KARTEIWART_MAPPE_ODS
    const auto ausgabe = tabelle::OdsAusfuhr(*paar, Name);
#else
    const auto ausgabe = tabelle::XlsxAusfuhr(*paar, Name);
#endif
    GleicheZeilen(einlesung, tabelle::MappeEinlesen({Name, ausgabe.Inhalt}, AktuellesJahr),
                  "als Arbeitsmappe");
    ZustandLeeren();
    return 0;
}

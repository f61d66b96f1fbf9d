#include "Ausfuhr.h"
#include "Spalten.h"
#include "Werte.h"

#include "kern/SatzDatei.h"
#include "kern/Utf8.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <unistd.h>

namespace tabelle {

namespace {

namespace fs = std::filesystem;

// Day 61 is 1 March 1900, from which on a workbook's day number is ours. Before it, Excel's
// count holds a 29 February 1900 that never was and LibreOffice's does not, so the same cell
// shows different days; such dates go as text.
constexpr double ErsterTag = 61;

// A folder of our own for the library's file, removed however the export ends.
class TArbeitsordner {
public:
    TArbeitsordner() {
        std::string muster = (fs::temp_directory_path() / "karteiwart-tabelle-XXXXXX").string();
        if (::mkdtemp(muster.data()) == nullptr) {
            throw plattform::EEAFehler("kein Arbeitsordner für die Arbeitsmappe", errno);
        }
        pfad_ = muster;
    }
    ~TArbeitsordner() {
        std::error_code fehler;
        fs::remove_all(pfad_, fehler);
    }
    TArbeitsordner(const TArbeitsordner&) = delete;
    TArbeitsordner& operator=(const TArbeitsordner&) = delete;
    const std::string& Pfad() const { return pfad_; }

private:
    std::string pfad_;
};

struct TMappeSchliessen {
    void operator()(lxw_workbook* mappe) const { workbook_close(mappe); }
};

void Pruefen(lxw_error fehler) {
    if (fehler != LXW_NO_ERROR) {
        throw plattform::EEAFehler(std::string("Arbeitsmappe: ") + lxw_strerror(fehler));
    }
}

// A workbook reads "_xHHHH_" in a text as the character of that number; the library writes
// control characters that way. A text that holds such a sequence itself gets its "_" written
// as "_x005F_", so that it reads back as it stands.
std::string Maskiert(const std::string& text) {
    const auto hex = [](char z) { return std::isxdigit(static_cast<unsigned char>(z)) != 0; };
    std::string ergebnis;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && hex(text[i + 2]) &&
            hex(text[i + 3]) && hex(text[i + 4]) && hex(text[i + 5]) && text[i + 6] == '_') {
            ergebnis += "_x005F";
        }
        ergebnis.push_back(text[i]);
    }
    return ergebnis;
}

struct TFormate {
    lxw_format* kopf;
    lxw_format* datum;
};

void Blatt(lxw_workbook* mappe, const char* name, const TGelesenesPaar& paar,
           void (*zeilen)(const TGelesenesPaar&, const TZeilenziel&), const TFormate& formate) {
    // First the widths and the number of rows, because a sheet of constant memory is written
    // row by row.
    std::vector<std::size_t> breiten;
    std::size_t anzahl = 0;
    zeilen(paar, [&](std::span<const TWert> zeile) {
        breiten.resize(zeile.size(), 0);
        for (std::size_t s = 0; s < zeile.size(); ++s) {
            breiten[s] = std::max(breiten[s], plattform::Utf8Zeichenzahl(zeile[s].Text));
        }
        ++anzahl;
    });
    if (anzahl > LXW_ROW_MAX) {
        throw plattform::EEAFehler(std::string("das Blatt '") + name + "' hätte " +
                                   std::to_string(anzahl) + " Zeilen; ein Blatt faßt höchstens " +
                                   std::to_string(LXW_ROW_MAX));
    }
    lxw_worksheet* blatt = workbook_add_worksheet(mappe, name);
    if (blatt == nullptr) {
        throw plattform::EEAFehler("Arbeitsmappe: Blatt nicht angelegt");
    }
    for (std::size_t s = 0; s < breiten.size(); ++s) {
        const double breite = Spaltenbreite(breiten[s]);
        Pruefen(worksheet_set_column(blatt, static_cast<lxw_col_t>(s), static_cast<lxw_col_t>(s),
                                     breite, nullptr));
    }
    worksheet_freeze_panes(blatt, 1, 0);
    Pruefen(worksheet_autofilter(blatt, 0, 0, static_cast<lxw_row_t>(anzahl - 1),
                                 static_cast<lxw_col_t>(breiten.size() - 1)));

    lxw_row_t reihe = 0;
    lxw_error fehler = LXW_NO_ERROR;
    zeilen(paar, [&](std::span<const TWert> zeile) {
        for (std::size_t s = 0; s < zeile.size() && fehler == LXW_NO_ERROR; ++s) {
            const TWert& wert = zeile[s];
            const auto spalte = static_cast<lxw_col_t>(s);
            lxw_format* format = reihe == 0 ? formate.kopf : nullptr;
            if (wert.Art == TWertart::Zahl) {
                fehler = worksheet_write_number(blatt, reihe, spalte, wert.Zahl, format);
            } else if (wert.Art == TWertart::Datum && wert.Zahl >= ErsterTag) {
                fehler = worksheet_write_number(blatt, reihe, spalte, wert.Zahl, formate.datum);
            } else if (!wert.Text.empty()) {
                // Dates before 1900 and odd values go as their text.
                fehler = worksheet_write_string(blatt, reihe, spalte, Maskiert(wert.Text).c_str(),
                                                format);
            }
        }
        ++reihe;
    });
    Pruefen(fehler);
}

} // namespace

TAusgabe XlsxAusfuhr(const TGelesenesPaar& paar, const std::string& ziel) {
    const TArbeitsordner ordner;
    const std::string datei = ordner.Pfad() + "/mappe.xlsx";
    lxw_workbook_options optionen{};
    optionen.constant_memory = LXW_TRUE;
    optionen.tmpdir = const_cast<char*>(ordner.Pfad().c_str());
    std::unique_ptr<lxw_workbook, TMappeSchliessen> mappe(
        workbook_new_opt(datei.c_str(), &optionen));
    if (!mappe) {
        throw plattform::EEAFehler("Arbeitsmappe nicht angelegt");
    }
    TFormate formate{workbook_add_format(mappe.get()), workbook_add_format(mappe.get())};
    format_set_bold(formate.kopf);
    format_set_num_format(formate.datum, "dd.mm.yyyy");
    Blatt(mappe.get(), "Personen", paar, PersonenZeilen, formate);
    Blatt(mappe.get(), "Klausuren", paar, KlausurenZeilen, formate);
    Pruefen(workbook_close(mappe.release()));
    return {ziel, DateiLesen(datei)};
}

} // namespace tabelle

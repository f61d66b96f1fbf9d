/*
 * Turns the arguments after the program's name into a TAufruf, or into a German message about what
 * is wrong. The first word picks the command. The loop then sorts the remaining words into files
 * and options, recording what each option sets and whether -o and --trennzeichen were seen. The
 * switch after it checks what the chosen command allows: how many files, whether -o is required,
 * the output's ending and which options may go together.
 */
#include "Aufruf.h"

#include "Mappenimport.h"

#include <algorithm>
#include <cctype>

namespace tabelle {

// Its usage lines match the checks in AufrufLesen: one pair for export and pruefen, one workbook
// or one or two CSV files for import, and --trotz-sperre only beside --ueberschreiben.
const char* const Hilfetext =
    "Aufruf:\n"
    "  karteiwart-tabelle export PAAR.dat -o ZIEL.xlsx|ZIEL.ods [--ueberschreiben]\n"
    "  karteiwart-tabelle export PAAR.dat -o ZIEL.csv [--trennzeichen ;|,] [--ueberschreiben]\n"
    "  karteiwart-tabelle import MAPPE.xlsx|MAPPE.ods -o PAAR.dat [--ueberschreiben\n"
    "                     [--trotz-sperre]]\n"
    "  karteiwart-tabelle import PERSONEN.csv [KLAUSUREN.csv] -o PAAR.dat [--ueberschreiben\n"
    "                     [--trotz-sperre]]\n"
    "  karteiwart-tabelle pruefen PAAR.dat\n"
    "\n"
    "Karteiwarts Dateipaar (.dat und .kls) als Tabelle und zurück: hinaus und wieder\n"
    "herein als .xlsx, .ods oder CSV, was die Tabellenkalkulation gespeichert hat.\n"
    "\n"
    "  export   schreibt das Paar als Arbeitsmappe mit den Blättern \"Personen\" und\n"
    "           \"Klausuren\" (.xlsx oder .ods) oder als zwei CSV-Dateien\n"
    "           ZIEL-personen.csv und ZIEL-klausuren.csv (UTF-8, Trennzeichen \";\", mit\n"
    "           --trennzeichen auch \",\").\n"
    "  import   liest eine Arbeitsmappe (.xlsx, .ods: die Blätter \"Personen\" und\n"
    "           \"Klausuren\") oder die CSV-Dateien, prüft jede Zeile nach den Regeln des\n"
    "           Fensters und schreibt das Paar nur, wenn nichts zu beanstanden ist.\n"
    "  pruefen  listet, was das Fenster an einem Paar seltsam zeigen oder von sich aus\n"
    "           ändern würde, was ein Export und sein Import nicht wieder genau so\n"
    "           ergäben und was ein abgebrochenes Speichern daneben liegen ließ;\n"
    "           ändert nichts.\n"
    "\n"
    "  -o NAME            die Ausgabe\n"
    "  --trennzeichen Z   beim CSV-Export \";\" (vorgegeben) oder \",\"\n"
    "  --ueberschreiben   vorhandene Ausgabedateien ersetzen\n"
    "  --trotz-sperre     beim Import auch ein Paar ersetzen, das ein Fenster geöffnet hat\n"
    "  --help             diese Hilfe\n"
    "\n"
    "Rückgabewerte: 0 erledigt, 1 Befunde oder zurückgewiesene Eingabe, 2 Lesen oder\n"
    "Schreiben nicht möglich. Mehr in \"man karteiwart-tabelle\".\n";

namespace {

// Compares the ending without regard to ASCII case, so "Kurs.XLSX" ends in ".xlsx". A name shorter
// than the ending never matches, which also keeps the iterator arithmetic below inside the name.
bool EndetAuf(std::string_view name, std::string_view endung) {
    if (name.size() < endung.size()) {
        return false;
    }
    return std::equal(endung.begin(), endung.end(), name.end() - static_cast<long>(endung.size()),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

std::string Anzahl(std::size_t n) {
    return std::to_string(n);
}

} // namespace

std::variant<TAufruf, std::string> AufrufLesen(std::span<const std::string_view> argumente) {
    TAufruf aufruf;
    // An empty argument list is refused, not taken as a request for help.
    if (argumente.empty()) {
        return std::string("es fehlt der Befehl: export, import oder pruefen");
    }
    const std::string_view befehl = argumente.front();
    // Help as the first word returns the default TAufruf, whose Befehl is already Hilfe, without
    // looking at any later word.
    if (befehl == "--help" || befehl == "-h") {
        return aufruf;
    }
    if (befehl == "export") {
        aufruf.Befehl = TBefehl::Export;
    } else if (befehl == "import") {
        aufruf.Befehl = TBefehl::Import;
    } else if (befehl == "pruefen") {
        aufruf.Befehl = TBefehl::Pruefen;
    } else {
        return "unbekannter Befehl '" + std::string(befehl) + "': export, import oder pruefen";
    }

    bool ausgabeGesehen = false;
    bool trennzeichenGesehen = false;
    bool nurDateien = false;
    for (std::size_t i = 1; i < argumente.size(); ++i) {
        const std::string_view a = argumente[i];
        // A word is a file name when it does not start with '-', is empty, is the lone "-" or
        // comes after "--". So after "--" even "--ueberschreiben" is a name.
        if (nurDateien || a.empty() || a.front() != '-' || a == "-") {
            aufruf.Dateien.emplace_back(a);
        } else if (a == "--") {
            nurDateien = true;
        } else if (a == "--help" || a == "-h") {
            aufruf.Befehl = TBefehl::Hilfe;
            return aufruf;
        } else if (a == "--ueberschreiben") {
            aufruf.Ueberschreiben = true;
        } else if (a == "--trotz-sperre") {
            aufruf.TrotzSperre = true;
        } else if (a == "-o" || a.starts_with("--trennzeichen")) {
            const bool ausgabe = a == "-o";
            std::string_view wert;
            if (!ausgabe && a.starts_with("--trennzeichen=")) {
                wert = a.substr(a.find('=') + 1);
            } else if (!ausgabe && a != "--trennzeichen") {
                return "unbekannte Option '" + std::string(a) + "'";
            } else if (i + 1 < argumente.size()) {
                wert = argumente[++i];
            } else {
                return std::string(a) + " braucht einen Wert";
            }
            // Each option has one flag, chosen here by reference, so a second -o or --trennzeichen
            // is refused whatever its value.
            bool& gesehen = ausgabe ? ausgabeGesehen : trennzeichenGesehen;
            if (gesehen) {
                return std::string(ausgabe ? "-o" : "--trennzeichen") + " steht zweimal da";
            }
            gesehen = true;
            if (ausgabe) {
                if (wert.empty()) {
                    return std::string("-o braucht einen Namen");
                }
                aufruf.Ausgabe = wert;
            } else if (wert == ";" || wert == ",") {
                aufruf.Trennzeichen = wert.front();
            } else {
                return "--trennzeichen nimmt \";\" oder \",\", nicht '" + std::string(wert) + "'";
            }
        } else {
            return "unbekannte Option '" + std::string(a) + "'";
        }
    }

    // All words have been read by this point. Each case checks what its command allows and returns
    // the first violation it finds.
    const std::size_t n = aufruf.Dateien.size();
    switch (aufruf.Befehl) {
    case TBefehl::Export:
        if (aufruf.TrotzSperre) {
            return std::string("export liest das Paar nur; --trotz-sperre gilt für den Import");
        }
        if (n != 1) {
            return "export nimmt ein Paar (die .dat-Datei), nicht " + Anzahl(n) + " Dateien";
        }
        if (!ausgabeGesehen) {
            return std::string(
                "export braucht -o mit dem Namen der Ausgabe (.xlsx, .ods oder .csv)");
        }
        // The ending picks the format, ignoring case: ".csv" sets Csv, ".ods" sets Ods, and
        // ".xlsx" leaves both false, which means a workbook written as .xlsx. Any other ending is
        // refused.
        if (EndetAuf(aufruf.Ausgabe, ".csv")) {
            aufruf.Csv = true;
        } else if (EndetAuf(aufruf.Ausgabe, ".ods")) {
            aufruf.Ods = true;
        } else if (!EndetAuf(aufruf.Ausgabe, ".xlsx")) {
            return "die Ausgabe '" + aufruf.Ausgabe + "' endet nicht auf .xlsx, .ods oder .csv";
        }
        if (trennzeichenGesehen && !aufruf.Csv) {
            return std::string("--trennzeichen gilt nur für den Export als CSV");
        }
        break;
    case TBefehl::Import:
        if (n < 1 || n > 2) {
            return "import nimmt eine Personen- und eine Klausurdatei oder nur die "
                   "Personendatei, nicht " +
                   Anzahl(n) + " Dateien";
        }
        // A workbook holds both sheets itself, so when two files are given, neither may be one
        // that IstMappe accepts.
        if (n == 2 && std::any_of(aufruf.Dateien.begin(), aufruf.Dateien.end(),
                                  [](const std::string& d) { return IstMappe(d); })) {
            return std::string("import nimmt eine Arbeitsmappe allein: ihre Blätter "
                               "\"Personen\" und \"Klausuren\" sind beide Tabellen");
        }
        // Unlike export, the ending of the name after -o is not checked here.
        if (!ausgabeGesehen) {
            return std::string("import braucht -o mit dem Namen des Paares (.dat)");
        }
        if (trennzeichenGesehen) {
            return std::string("import findet das Trennzeichen selbst; --trennzeichen gilt nur "
                               "für den Export");
        }
        if (aufruf.TrotzSperre && !aufruf.Ueberschreiben) {
            return std::string("--trotz-sperre gilt nur mit --ueberschreiben: ein neues Paar "
                               "hat niemand geöffnet");
        }
        break;
    case TBefehl::Pruefen:
        if (n != 1) {
            return "pruefen nimmt ein Paar (die .dat-Datei), nicht " + Anzahl(n) + " Dateien";
        }
        if (ausgabeGesehen || trennzeichenGesehen || aufruf.Ueberschreiben || aufruf.TrotzSperre) {
            return std::string("pruefen schreibt nichts und nimmt keine Optionen");
        }
        break;
    // The loop returns at once on --help and the command word never sets Hilfe, so this case only
    // completes the switch over every TBefehl.
    case TBefehl::Hilfe:
        break;
    }
    return aufruf;
}

} // namespace tabelle

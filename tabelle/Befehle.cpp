/*
 * Runs a parsed TAufruf. BefehlAusfuehren dispatches to export, import or pruefen; each prints
 * what it produced or found on standard output and what stopped it on standard error, and returns
 * Erledigt, Zurueckgewiesen or NichtMoeglich. Export and import first compare their outputs with
 * existing files and with their own inputs. They then build everything in memory and hand it to a
 * writer that either replaces or only creates. A name that appears while they run is therefore
 * reported as already existing, not as a write failure. Pruefen only reads.
 */
#include "Befehle.h"

#include "Ausfuhr.h"
#include "Dateien.h"
#include "Einlesen.h"
#include "Mappenimport.h"
#include "Paarlesen.h"
#include "Pruefen.h"
#include "UKlausur.h"
#include "kern/Dateiersatz.h"
#include "kern/SatzDatei.h"
#include "kern/Sperre.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace tabelle {

namespace {

// With an error code, a failed call, for example when a name does not exist yet, yields false
// instead of throwing. So a new output never counts as an input.
bool DieselbeDatei(const std::string& a, const std::string& b) {
    std::error_code fehler;
    return std::filesystem::equivalent(a, b, fehler);
}

// Refuses outputs that exist already (without --ueberschreiben) and outputs that are one of
// the inputs; true when all may be written.
bool AusgabenErlaubt(const std::vector<std::string>& ausgaben,
                     const std::vector<std::string>& eingaben, bool ueberschreiben) {
    // Every output that is also an input is reported. Once anything has been refused, though,
    // later outputs are not checked for existing, so at most one "gibt es schon" message appears.
    bool erlaubt = true;
    for (const std::string& ausgabe : ausgaben) {
        for (const std::string& eingabe : eingaben) {
            if (DieselbeDatei(ausgabe, eingabe)) {
                std::cerr << ausgabe << ": ist zugleich eine Eingabe und wird nicht ersetzt\n";
                erlaubt = false;
            }
        }
        if (erlaubt && !ueberschreiben && NameBelegt(ausgabe)) {
            std::cerr << ausgabe << ": gibt es schon; --ueberschreiben ersetzt es\n";
            erlaubt = false;
        }
    }
    return erlaubt;
}

// Anzahl(1, "Person", "Personen") gives "1 Person"; 0 gives "0 Personen".
std::string Anzahl(std::size_t n, const char* einzahl, const char* mehrzahl) {
    return std::to_string(n) + " " + (n == 1 ? einzahl : mehrzahl);
}

int Export(const TAufruf& aufruf) {
    const std::string& paarName = aufruf.Dateien.front();
    const std::vector<std::string> ziele =
        aufruf.Csv ? CsvNamen(aufruf.Ausgabe) : std::vector<std::string>{aufruf.Ausgabe};
    // This runs before the pair is read. For CSV, both derived names are compared with the .dat
    // and the name KlsDateiname gives for it.
    if (!AusgabenErlaubt(ziele, {paarName, KlsDateiname(paarName)}, aufruf.Ueberschreiben)) {
        return Zurueckgewiesen;
    }
    TPaarfehlerbericht fehler;
    const std::optional<TGelesenesPaar> paar = PaarLesen(paarName, TLesart::WieLaden, &fehler);
    if (!paar) {
        std::cerr << paarName << ": " << PaarfehlerText(fehler) << '\n';
        return NichtMoeglich;
    }
    try {
        const std::vector<TAusgabe> ausgaben =
            aufruf.Csv   ? CsvAusfuhr(*paar, aufruf.Ausgabe, aufruf.Trennzeichen)
            : aufruf.Ods ? std::vector<TAusgabe>{OdsAusfuhr(*paar, aufruf.Ausgabe)}
                         : std::vector<TAusgabe>{XlsxAusfuhr(*paar, aufruf.Ausgabe)};
        // Every output is built before anything is written. Without --ueberschreiben, NurNeu is
        // passed instead of Ersetzen.
        DateienErsetzen(ausgaben, aufruf.Ueberschreiben ? plattform::TZielart::Ersetzen
                                                        : plattform::TZielart::NurNeu);
    } catch (const plattform::EEAFehler& fehler) {
        for (const std::string& ziel : ziele) {
            // EEXIST with a target now present is a refusal, not a write failure. Any other error
            // is reported under the -o name, even for CSV.
            if (!aufruf.Ueberschreiben && fehler.Fehlernummer() == EEXIST && NameBelegt(ziel)) {
                // Created while the export ran; it stays as it is.
                std::cerr << ziel << ": gibt es schon; --ueberschreiben ersetzt es\n";
                return Zurueckgewiesen;
            }
        }
        std::cerr << aufruf.Ausgabe << ": Schreiben nicht möglich: " << fehler.what() << '\n';
        return NichtMoeglich;
    }
    // Counts the exams of every person plus those in NachDemEnde.
    std::size_t klausuren = paar->NachDemEnde.size();
    for (const auto& p : paar->Personen) {
        klausuren += p.Klausuren.size();
    }
    for (const std::string& ziel : ziele) {
        std::cout << ziel << '\n';
    }
    std::cout << Anzahl(paar->Personen.size(), "Person", "Personen") << ", "
              << Anzahl(klausuren, "Klausur", "Klausuren") << '\n';
    return Erledigt;
}

int AktuellesJahr() {
    const std::time_t jetzt = std::time(nullptr);
    std::tm ortszeit{};
    // If the conversion fails, the year 2000 is used instead of stopping the import.
    if (::localtime_r(&jetzt, &ortszeit) == nullptr) {
        return 2000;
    }
    return ortszeit.tm_year + 1900;
}

int Import(const TAufruf& aufruf) {
    const std::string& ziel = aufruf.Ausgabe;
    // Here the pair is the output: the .dat and its .kls are compared with the input files.
    if (!AusgabenErlaubt({ziel, KlsDateiname(ziel)}, aufruf.Dateien, aufruf.Ueberschreiben)) {
        return Zurueckgewiesen;
    }
    std::vector<TEingabedatei> eingaben;
    // All inputs are read before any parsing. The first one that cannot be read ends the import
    // with NichtMoeglich.
    for (const std::string& name : aufruf.Dateien) {
        try {
            eingaben.push_back({name, DateiLesen(name)});
        } catch (const plattform::EEAFehler& fehler) {
            std::cerr << name << ": Lesen nicht möglich: " << fehler.what() << '\n';
            return NichtMoeglich;
        }
    }
    // The first file's name decides. A workbook is read alone; otherwise the first file goes to
    // Einlesen as the persons' CSV and the second, if present, as the exams'.
    const TEinlesung einlesung =
        IstMappe(eingaben.front().Name)
            ? MappeEinlesen(eingaben.front(), AktuellesJahr())
            : Einlesen(eingaben.front(), eingaben.size() > 1 ? &eingaben.back() : nullptr,
                       AktuellesJahr());
    // Any problem means nothing is written. The total adds WeitereProbleme to the listed ones: 20
    // listed and 5 more print "25 Probleme".
    if (!einlesung.Probleme.empty()) {
        for (const TProblem& problem : einlesung.Probleme) {
            std::cerr << ProblemText(problem) << '\n';
        }
        if (einlesung.WeitereProbleme > 0) {
            std::cerr << "und "
                      << Anzahl(einlesung.WeitereProbleme, "weiteres Problem", "weitere Probleme")
                      << '\n';
        }
        std::cerr << Anzahl(einlesung.Probleme.size() + einlesung.WeitereProbleme, "Problem",
                            "Probleme")
                  << "; nichts geschrieben\n";
        return Zurueckgewiesen;
    }
    // A window that has the pair open would later save over what is written now, or lose it.
    if (aufruf.Ueberschreiben && !aufruf.TrotzSperre) {
        // The lock is read only after the input has passed, just before writing, and only when
        // replacing.
        if (const auto vermerk = plattform::SperreLesen(ziel);
            vermerk && plattform::SperreGehalten(*vermerk)) {
            std::cerr << ziel << ": " << plattform::SperrSatz(ziel, *vermerk)
                      << " --trotz-sperre ersetzt es trotzdem; nichts geschrieben\n";
            return Zurueckgewiesen;
        }
    }
    const TSchreibbericht bericht = PaarSpeichern(
        einlesung, ziel,
        aufruf.Ueberschreiben ? plattform::TZielart::Ersetzen : plattform::TZielart::NurNeu);
    using TArt = TSchreibbericht::TArt;
    if (bericht.Art == TArt::Leer) {
        std::cerr << ziel << ": Liste ist leer!\n";
        return Zurueckgewiesen;
    }
    // Names the .dat when it exists and otherwise its .kls.
    if (bericht.Art == TArt::Vorhanden) {
        // Created while the import ran; it stays as it is.
        std::cerr << (NameBelegt(ziel) ? ziel : KlsDateiname(ziel))
                  << ": gibt es schon; --ueberschreiben ersetzt es\n";
        return Zurueckgewiesen;
    }
    // Any outcome other than Geschrieben is reported with its errno text, or with Grund when
    // Fehlernummer is 0.
    if (bericht.Art != TArt::Geschrieben) {
        std::cerr << ziel << ": Speichern fehlgeschlagen! ("
                  << (bericht.Fehlernummer != 0 ? std::strerror(bericht.Fehlernummer)
                                                : bericht.Grund.c_str())
                  << ")\n";
        return NichtMoeglich;
    }
    std::size_t klausuren = 0;
    for (const auto& k : einlesung.Klausuren) {
        klausuren += k.size();
    }
    std::cout << ziel << '\n'
              << KlsDateiname(ziel) << '\n'
              << Anzahl(einlesung.Personen.size(), "Person", "Personen") << ", "
              << Anzahl(klausuren, "Klausur", "Klausuren") << '\n';
    return Erledigt;
}

int Pruefen(const TAufruf& aufruf) {
    const std::string& paarName = aufruf.Dateien.front();
    // Reads only: a journal or leftovers of a stopped save are findings, not work to do.
    std::vector<std::string> befunde = Dateibefunde(paarName);
    // These findings are printed before the pair is read, so they appear even if reading then
    // fails with NichtMoeglich.
    for (const std::string& befund : befunde) {
        std::cout << befund << '\n';
    }
    TPaarfehlerbericht fehler;
    const std::optional<TGelesenesPaar> paar = PaarLesen(paarName, TLesart::NurLesen, &fehler);
    if (!paar) {
        std::cerr << paarName << ": " << PaarfehlerText(fehler) << '\n';
        return NichtMoeglich;
    }
    const TBefunde saetze = Befunde(*paar);
    for (const std::string& befund : saetze.Zeilen) {
        std::cout << befund << '\n';
    }
    if (saetze.Weitere > 0) {
        std::cout << "und " << Anzahl(saetze.Weitere, "weiterer Befund", "weitere Befunde") << '\n';
    }
    // Findings of either kind return Zurueckgewiesen, the same code as refused input; only a pair
    // with none returns Erledigt.
    if (befunde.empty() && saetze.Leer()) {
        std::cout << paarName << ": nichts Auffälliges\n";
        return Erledigt;
    }
    std::cout << Anzahl(befunde.size() + saetze.Anzahl(), "Befund", "Befunde") << '\n';
    return Zurueckgewiesen;
}

} // namespace

int BefehlAusfuehren(const TAufruf& aufruf) {
    switch (aufruf.Befehl) {
    case TBefehl::Hilfe:
        std::cout << Hilfetext;
        return Erledigt;
    case TBefehl::Export:
        return Export(aufruf);
    case TBefehl::Import:
        return Import(aufruf);
    case TBefehl::Pruefen:
        return Pruefen(aufruf);
    }
    // Reached only with a TBefehl value outside its four enumerators.
    return NichtMoeglich;
}

} // namespace tabelle

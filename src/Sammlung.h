#pragma once
// Collections (TSammlung, in Datentypen.h) as values: released with their owner, built in a
// given order. Storage and the table program work on such values and never on the window's
// working state, which holds one collection of its own.

#include "Datentypen.h"
#include "Datentypen_Dateibild.h"
#include "kern/Dateiersatz.h"

#include <cstddef>
#include <string>
#include <utility>

// Releases every person of the collection with its exams, without counting them; the
// collection is empty afterwards and keeps its pair.
void SammlungFreigeben(TSammlung& sammlung) noexcept;
// The persons of the list.
std::size_t Personenzahl(const TSammlung& sammlung);

// A collection that releases its nodes with it: the table program's, a load's before the
// window takes it over, the tests'.
class TEigeneSammlung {
public:
    TEigeneSammlung() = default;
    ~TEigeneSammlung() { SammlungFreigeben(sammlung_); }
    TEigeneSammlung(TEigeneSammlung&& andere) noexcept
        : sammlung_(std::exchange(andere.sammlung_, {})) {}
    TEigeneSammlung& operator=(TEigeneSammlung&& andere) noexcept {
        if (this != &andere) {
            SammlungFreigeben(sammlung_);
            sammlung_ = std::exchange(andere.sammlung_, {});
        }
        return *this;
    }
    TEigeneSammlung(const TEigeneSammlung&) = delete;
    TEigeneSammlung& operator=(const TEigeneSammlung&) = delete;

    TSammlung& operator*() { return sammlung_; }
    const TSammlung& operator*() const { return sammlung_; }
    TSammlung* operator->() { return &sammlung_; }
    const TSammlung* operator->() const { return &sammlung_; }

    // Hands the collection over; its nodes are the caller's to release now.
    TSammlung Loslassen() { return std::exchange(sammlung_, {}); }

private:
    TSammlung sammlung_;
};

// Builds a collection in a given order: each person goes behind the one before, each exam
// behind the one before in its person's chain.
class TSammlungsaufbau {
public:
    explicit TSammlungsaufbau(TEigeneSammlung& ziel)
        : ziel_(ziel) {}
    void PersonAnhaengen(const TPerson& person);
    // To the person appended last.
    void KlausurAnhaengen(const TKlausur& klausur);

private:
    TEigeneSammlung& ziel_;
    TPersonKnoten* letztePerson_ = nullptr;
    TKlausurKnoten* letzteKlausur_ = nullptr;
};

// How a pair is read.
enum class TZugriff {
    // As the window loads: both files opened for reading and writing (so a write-protected
    // pair is not taken for editing), a stopped save of the pair completed first and old
    // leftovers of saves removed.
    Bearbeiten,
    // Only read: both files opened read-only; nothing is written, renamed or removed. Where a
    // stopped save's journal lies beside the pair, the files it would put in place are read.
    NurLesen,
};

// The names to read a pair from, after its preparation.
struct TLesenamen {
    std::string Personen;
    std::string Klausuren;
};

// Waits while another program saves the pair (at most plattform::Speicherwartezeit);
// plattform::EEAFehler when it still does then.
void LaufendesSpeichernAbwarten(const std::string& personDatei);

// Before a pair is read or replaced: waits while another program saves it (at most
// plattform::Speicherwartezeit); then, for Bearbeiten, completes a save of it that ended
// between its renames and removes what saves killed earlier left beside its files, or, for
// NurLesen, finds the files such a completion would put in place. plattform::EEAFehler when
// the pair cannot be read as a whole (a save still running, a completion that cannot be done).
TLesenamen PaarVorbereiten(const std::string& personDatei, TZugriff zugriff);

// Opens the pair's files through `leser` as the loader does; the failure, if any, with where
// and why.
TPaarfehlerbericht PaarOeffnen(TPaarleser& leser, const TLesenamen& namen, bool nurLesen);
TPaarfehlerbericht FehlerberichtVon(const plattform::EEAFehler& fehler);

// The result of reading a pair.
struct TLesebericht {
    TPaarfehlerbericht Fehler;
    // Persons made while reading; on a failure they have been released again.
    std::size_t Personen = 0;
    // As a load through the exam cursor leaves it: the last exam read (in the order of the
    // files; null when there was none) and the last record read, the last end record.
    TKlausurKnoten* LetzteKlausur = nullptr;
    TKlausur LetzterSatz{};
};

// Reads the pair of `personDatei` into `ziel` (replacing what it held) in the order the
// insertion rule gives, the first person current, with the pair's identity. On a failure
// `ziel` is unchanged.
TLesebericht SammlungLesen(const std::string& personDatei, TEigeneSammlung& ziel, TZugriff zugriff);

// The result of writing a pair.
struct TSchreibbericht {
    enum class TArt {
        Geschrieben,
        Leer,           // a collection without persons is never written
        Vorhanden,      // TZielart::NurNeu, and a file of the pair exists (or appeared)
        Fehlgeschlagen, // the pair on disk is as it was
    };
    TArt Art = TArt::Fehlgeschlagen;
    int Fehlernummer = 0;
    std::string Grund;

    explicit operator bool() const { return Art == TArt::Geschrieben; }
};

// Writes the collection, from its first person on, to fresh files and puts them in place of
// the pair of `personDatei` only when both are complete; the collection's pair is then this
// one, with the identity of the bytes written. Nothing of the collection changes otherwise.
TSchreibbericht SammlungSchreiben(TSammlung& sammlung, const std::string& personDatei,
                                  plattform::TZielart art = plattform::TZielart::Ersetzen);

// Whether `personDatei` names the pair a collection came from or last went to (the same path,
// links resolved, or the same file under another name).
bool DasselbePaar(const TPaarkennung& paar, const std::string& personDatei);
// Whether the content of that pair on disk differs from what the collection read or wrote: a
// file missing, another size or another checksum. Reads both files.
bool PaarGeaendert(const TPaarkennung& paar);

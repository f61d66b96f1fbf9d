#pragma once
// Replacing files so that a failure loses nothing: each new file is written under a fresh
// name beside its target, and only when all of them are complete and on the device are they
// renamed onto their targets together. If anything fails, every target is as it was before
// and no fresh file is left behind.

#include "SatzDatei.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace plattform {

// Whether a target that exists may be replaced. Without, the fresh file is put in place by a
// rename that cannot replace, so that a file created there meanwhile stays as it is.
enum class TZielart { Ersetzen, NurNeu };

class TDateiersatz {
public:
    // `datei` is the record file to write through; `ziel` the name of the file to replace.
    TDateiersatz(TSatzDatei& datei, std::string ziel, TZielart art = TZielart::Ersetzen);
    // Unless it was put in place: closes the file quietly and removes the fresh file.
    ~TDateiersatz();
    TDateiersatz(const TDateiersatz&) = delete;
    TDateiersatz& operator=(const TDateiersatz&) = delete;

    // Checks the target and creates the fresh file beside it, open for writing.
    // A target that exists must be a file that we may write: a write-protected file stays
    // protected, and a folder or a device is never replaced. A symbolic link is followed,
    // so the file it names is replaced, not the link. An existing target passes its
    // permission bits on to its replacement. With TZielart::NurNeu a target that exists
    // fails with EEXIST.
    void Anlegen(std::size_t satzgroesse);

    // The target as an absolute path with its links resolved; set by Anlegen.
    const std::string& Ziel() const { return ziel_; }

private:
    friend void Einsetzen(std::span<TDateiersatz* const> ersaetze);

    void Zuruecklegen() noexcept;

    TSatzDatei& datei_;
    std::string name_;
    TZielart art_;
    std::string ziel_;
    std::string neu_;       // the fresh file while it is not in place
    std::string sicherung_; // the old target under a second name while Einsetzen runs
    bool zielVorhanden_ = false;
    bool verschoben_ = false; // the old target was moved to sicherung_, not linked
    bool eingesetzt_ = false; // the fresh file has been renamed onto the target
};

// Flushes, syncs and closes every fresh file, then renames each onto its target and syncs
// the folders. On a failure every target already replaced is put back and the old files
// stay byte for byte as they were; the failure is passed on. Targets must be distinct.
//
// The renames of several files cannot happen at once, so while they run a journal beside the
// last target names every fresh file and its target. A crash in between leaves the journal;
// Nachholen with the name of the last target then completes the replacement, so that the
// files are all new, never part old and part new.
void Einsetzen(std::span<TDateiersatz* const> ersaetze);

// Completes a replacement that ended between its renames, if the journal beside `ziel` says
// so: puts the remaining fresh files onto their targets, then removes the journal and the
// old files kept under second names. Does nothing when there is no journal, or when it is
// not one of ours. A file that has since appeared under a target that had none is not
// replaced: nothing is changed, and it fails with EEXIST. Call it before reading or
// replacing the files.
//
// A replacement still running is never completed by another: while it runs its writer holds
// the journal locked (an open file description lock), and Nachholen waits for it as
// SpeichernAbwarten does, failing with EBUSY when it still runs then. Nachholen itself holds
// the journal while it completes it, so that two never complete one at once.
void Nachholen(const std::string& ziel);

// How long a reader waits for a replacement of the files it wants to read to finish.
inline constexpr std::chrono::milliseconds Speicherwartezeit{5000};
// Whether a replacement of the files beside `ziel` is running now: its journal is there and
// held by its writer. Where the file system cannot tell (no locks), a journal that changed
// within Ueberbleibselalter counts as running, as a leftover would.
bool SpeichernLaeuft(const std::string& ziel);
// Waits while such a replacement runs, at most Speicherwartezeit; false when it still runs then.
bool SpeichernAbwarten(const std::string& ziel);
// Test seam: the wait that counts instead of Speicherwartezeit; std::nullopt restores it.
void SpeicherwartezeitSetzen(std::optional<std::chrono::milliseconds> zeit);

// A fresh file that a journal names and that is still waiting to be put on its target.
struct TEinzusetzen {
    std::string Neu;
    std::string Ziel;
    // The target had no file when the replacement began: completing never replaces one.
    bool OhneAlteDatei = false;
};

// A journal beside `ziel`, as found, without changing anything.
struct TProtokollbefund {
    std::string Protokoll;          // its name
    bool Eigenes = false;           // whole, of ours and for `ziel`: Nachholen follows it
    std::vector<std::string> Ziele; // every target it names
    // What Nachholen would rename (fresh file onto target) and remove (old files' second names).
    std::vector<TEinzusetzen> Einsetzen;
    std::vector<std::string> Entfernen;
    // Targets that had no file then and have one now, which is no file of the replacement's:
    // Nachholen then changes nothing and fails.
    std::vector<std::string> Besetzt;
};
std::optional<TProtokollbefund> ProtokollFinden(const std::string& ziel);

// Hidden files of ours beside `ziel` that a replacement killed before its journal left behind:
// fresh files (a whole copy of the new content), drafts of a journal, and second names of the
// old file. Found without changing anything; fresh files first, then drafts, then second names.
struct TUeberbleibsel {
    enum class TArt { Neu, Protokollentwurf, Alt };
    std::string Name;
    TArt Art;
    // Changed within Ueberbleibselalter: another process may still be working on it.
    bool Jung = false;
    // A second name that is not one of the target's file: an old file kept only there.
    bool EinzigeKopie = false;
    // What UeberbleibselEntfernen removes.
    bool Entfernbar() const { return !Jung && !EinzigeKopie; }
};
std::vector<TUeberbleibsel> UeberbleibselFinden(const std::string& ziel);
// Removes what UeberbleibselFinden calls removable beside each of `ziele`, unless a journal
// lies beside the last of them (where a replacement of them all puts it). Never fails: what
// cannot be removed stays.
void UeberbleibselEntfernen(std::span<const std::string> ziele);

// How long a leftover must have stayed unchanged before it is removed: another process saving
// the same files may still be working on its own. Its times of change (content and entry)
// count, so a file just renamed or linked is young again.
inline constexpr std::chrono::seconds Ueberbleibselalter{600};
// Test seam: the age that counts instead; std::nullopt restores Ueberbleibselalter.
void UeberbleibselalterSetzen(std::optional<std::chrono::seconds> alter);

} // namespace plattform

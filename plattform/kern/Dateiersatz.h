#pragma once
// Replacing files so that a failure loses nothing: each new file is written under a fresh
// name beside its target, and only when all of them are complete and on the device are they
// renamed onto their targets together. If anything fails, every target is as it was before
// and no fresh file is left behind.

#include "SatzDatei.h"

#include <cstddef>
#include <span>
#include <string>

namespace plattform {

class TDateiersatz {
public:
    // `datei` is the record file to write through; `ziel` the name of the file to replace.
    TDateiersatz(TSatzDatei& datei, std::string ziel);
    // Unless it was put in place: closes the file quietly and removes the fresh file.
    ~TDateiersatz();
    TDateiersatz(const TDateiersatz&) = delete;
    TDateiersatz& operator=(const TDateiersatz&) = delete;

    // Checks the target and creates the fresh file beside it, open for writing.
    // A target that exists must be a file that we may write: a write-protected file stays
    // protected, and a folder or a device is never replaced. A symbolic link is followed,
    // so the file it names is replaced, not the link. An existing target passes its
    // permission bits on to its replacement.
    void Anlegen(std::size_t satzgroesse);

    // The target as an absolute path with its links resolved; set by Anlegen.
    const std::string& Ziel() const { return ziel_; }

private:
    friend void Einsetzen(std::span<TDateiersatz* const> ersaetze);

    void Zuruecklegen() noexcept;

    TSatzDatei& datei_;
    std::string name_;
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
// not one of ours. Call it before reading or replacing the files.
void Nachholen(const std::string& ziel);

} // namespace plattform

#pragma once
// Record-oriented file access over POSIX: files of fixed-size records, opened, created,
// read and written one whole record at a time. Every failure is the one input/output
// failure, EEAFehler, which is the only kind the loading and saving code catches.

#include "Dateikennung.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace plattform {

class EEAFehler : public std::runtime_error {
public:
    explicit EEAFehler(const std::string& text, int fehlernummer = 0, std::string datei = {})
        : std::runtime_error(text)
        , fehlernummer_(fehlernummer)
        , datei_(std::move(datei)) {}
    // The system's errno, 0 when the failure did not come from the system.
    int Fehlernummer() const { return fehlernummer_; }
    // The file the failure concerns, where one does; empty otherwise.
    const std::string& Datei() const { return datei_; }

private:
    int fehlernummer_;
    std::string datei_;
};

class TSatzDatei {
public:
    TSatzDatei() = default;
    ~TSatzDatei(); // closes quietly, without writing what is still buffered
    TSatzDatei(const TSatzDatei&) = delete;
    TSatzDatei& operator=(const TSatzDatei&) = delete;

    // Binds the file to a name; the name is used by the next Oeffnen or Anlegen.
    void Zuordnen(std::string name);
    const std::string& Name() const { return name_; }
    bool Offen() const { return fd_ >= 0; }

    // Opens the existing file for reading and writing, so a write-protected file fails too.
    void Oeffnen(std::size_t satzgroesse);
    // Opens the existing file for reading only: what is only read is never opened for writing.
    void OeffnenZumLesen(std::size_t satzgroesse);
    // Creates the file or truncates an existing one to zero length.
    void Anlegen(std::size_t satzgroesse);
    // Creates the file; fails when the name exists already. `modus` as for open(2).
    void NeuAnlegen(std::size_t satzgroesse, unsigned modus);

    // Transfers exactly one record; `satz` must be one record long. Reading fails when
    // fewer bytes remain. Records are read ahead in blocks, so a record costs no system call.
    void Lesen(std::span<unsigned char> satz);
    // The next record where it lies in the read-ahead buffer, without a copy; valid until the
    // next call on this file. Counted and failing as the copying Lesen.
    std::span<const unsigned char> Lesen();
    // Written records are buffered; Leeren, Synchronisieren and Schliessen pass them on.
    void Schreiben(std::span<const unsigned char> satz);

    // True when no byte is left to read.
    bool Ende();
    // Size in whole records of the record size used at opening.
    std::int64_t Groesse();
    // The file's size in bytes when it was opened, -1 when closed or unknown: a hint for what
    // to make room for, taken with the opening and not counted by the test seam.
    std::int64_t BytesBeimOeffnen() const { return bytesBeimOeffnen_; }

    // From now on, every byte read from or written to the file passes into a checksum; call it
    // right after opening or creating, so that it covers the file from its start.
    void PruefsummeMitfuehren();
    // Reads on to the end of the file (its bytes pass into the checksum, nothing is handed
    // out), so that the checksum covers the whole file.
    void BisZumEndeLesen();
    // The file's identity with the checksum of the bytes that passed: while it is open as it
    // is now, after closing as it was then.
    TDateikennung Kennung() const;

    // Holds a write lock of the whole file for as long as it is open (an open file description
    // lock, which other processes can test); false where the file system cannot lock.
    bool Sperren() noexcept;

    // Passes every buffered record to the system and checks that all of it was taken.
    void Leeren();
    // Leeren, then has the system put the file's data on the device.
    void Synchronisieren();
    // Sets the permission bits of the open file.
    void RechteSetzen(unsigned modus);
    // Writes what is buffered and closes. The file is closed afterwards even when this fails.
    void Schliessen();
    // Closes without writing what is buffered and without failing; for clean-up after a
    // failure. Not counted by the test seam.
    void Verwerfen() noexcept;

private:
    void OeffnenMit(int flags, unsigned modus, std::size_t satzgroesse, const char* was);
    // Lesen with every check, reading ahead where the buffer holds no whole record.
    std::span<const unsigned char> LesenGeprueft();
    std::span<const unsigned char> Aushaendigen() {
        const unsigned char* satz = lesepuffer_.data() + gelesenImPuffer_;
        gelesenImPuffer_ += satzgroesse_;
        return {satz, satzgroesse_};
    }
    void PufferSchreiben();
    // Reads the next block ahead behind what is left unread; false at the end of the file.
    bool Nachlesen();
    // Gives back what was read ahead, so that writing starts at the logical position.
    void VorausGelesenesZurueckgeben();
    void NichtOffen(const char* was) const;

    std::string name_;
    int fd_ = -1;
    std::size_t satzgroesse_ = 1;
    std::vector<unsigned char> puffer_;     // written, not yet passed on
    std::vector<unsigned char> lesepuffer_; // read ahead
    std::size_t gelesenImPuffer_ = 0;       // of lesepuffer_, already handed out
    std::size_t gelesenBis_ = 0;            // of lesepuffer_, read from the file
    std::int64_t bytesBeimOeffnen_ = -1;
    std::unique_ptr<TPruefsumme> pruefsumme_; // while PruefsummeMitfuehren holds
    TDateikennung kennungBeimSchliessen_;
};

// True when `name` denotes an existing file, not a folder or other kind of node.
bool DateiVorhanden(const std::string& name);

// Renames `alt` to `neu`, replacing `neu` if it exists.
void Umbenennen(const std::string& alt, const std::string& neu);
// Renames `alt` to `neu` only when `neu` does not exist, in one step, so that a file created
// there meanwhile is never replaced: EEAFehler with EEXIST then. Where the file system knows
// no such rename, `neu` becomes a second name of the file and `alt` is removed.
void UmbenennenOhneErsetzen(const std::string& alt, const std::string& neu);
// Gives the file `alt` the further name `neu`, which must not exist.
void Verknuepfen(const std::string& alt, const std::string& neu);
// Has the system put the folder's entries on the device.
void OrdnerSynchronisieren(const std::string& ordner);
// Removes the name; false when that failed. For clean-up; not counted by the test seam.
bool Entfernen(const std::string& name) noexcept;
// Renames without failing and without being counted; for putting things back after a failure.
bool ZurueckUmbenennen(const std::string& alt, const std::string& neu) noexcept;

// Test seam. Every operation above that can fail counts as one position, in the order of
// the calls: opening and creating, each record read or written, each end-of-file test and
// size query, each flush, sync, change of rights and close, each rename, link and folder
// sync. Clean-up after a failure is not counted.
//
// From the call on, the operations are counted and the `position`-th of them fails with
// EEAFehler before it does anything; with `dauerhaft`, every later one fails too. Position 0
// only counts. Each call starts counting afresh; EAEinspeisungBeenden stops it all.
void EAFehlerEinspeisen(std::int64_t position, bool dauerhaft = false);
void EAEinspeisungBeenden();
// Like EAFehlerEinspeisen, but at the `position`-th operation the process ends at once with
// EAAbbruchStatus, leaving the files as a crash there would. For child processes.
void EAAbbruchEinspeisen(std::int64_t position);
inline constexpr int EAAbbruchStatus = 86;
// Like EAFehlerEinspeisen(0), but before the `position`-th operation acts, `eingriff` runs
// once, for example to create a file at a chosen moment of a save.
void EAEingriffEinspeisen(std::int64_t position, std::function<void()> eingriff);
namespace detail {
// Whether the seam counts; read inline, since every record read passes a checkpoint.
inline bool einspeisungAktiv = false;
void EAPruefpunktZaehlen(const char* art);
} // namespace detail

// Called by every counted operation of this layer before it acts.
inline void EAPruefpunkt(const char* art) {
    if (detail::einspeisungAktiv) [[unlikely]] {
        detail::EAPruefpunktZaehlen(art);
    }
}
// The kind of each operation counted so far, in order ("anlegen", "schreiben", "leeren",
// "umbenennen", ...).
std::vector<std::string> EAOperationen();

// A load reads a million records and more: one whole in the buffer, with nothing written
// pending and nothing counted, is handed out without a call.
inline std::span<const unsigned char> TSatzDatei::Lesen() {
    if (fd_ >= 0 && !detail::einspeisungAktiv && puffer_.empty() &&
        gelesenBis_ - gelesenImPuffer_ >= satzgroesse_) [[likely]] {
        return Aushaendigen();
    }
    return LesenGeprueft();
}

} // namespace plattform

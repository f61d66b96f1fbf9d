#pragma once
// The lock of a pair: a small hidden file beside the person file (".kurs.dat.sperre") that says
// who has the pair open in a window, on which machine, in which process and since when. It is
// a note, not a lock of the file system, so it holds on every file system a folder may be
// shared through; whoever reads it decides what it means (SperreGehalten).

#include <cstdint>
#include <optional>
#include <string>

namespace plattform {

struct TSperrvermerk {
    std::string Benutzer;
    std::string Rechner;     // the host name, as shown
    std::string Maschine;    // /etc/machine-id: which machine, whatever it is called
    std::string Systemstart; // the kernel's boot id: a process number holds until the next boot
    std::int64_t Prozess = 0;
    std::uint64_t Prozessstart = 0; // in clock ticks after boot: a process number is reused
    std::int64_t Seit = 0;          // seconds since 1970 (UTC): when the pair was loaded
    // False for a lock file that is not one of ours or is damaged; then only Seit is known
    // (the file's time of change).
    bool Lesbar = true;
};

// The lock file's name for the pair of `personDatei`: hidden, beside the file a link points to.
std::string Sperrdateiname(const std::string& personDatei);

// This process's note, loaded at `seit`.
TSperrvermerk EigenerVermerk(std::int64_t seit);

// The lock beside the pair as it stands; nothing when there is none. A file there that cannot
// be read exactly gives a note that is not Lesbar.
std::optional<TSperrvermerk> SperreLesen(const std::string& personDatei);

// Whether the note is this very process's.
bool VonDiesemProzess(const TSperrvermerk& vermerk);

// Whether someone else may still have the pair open: a process on another machine, another
// process of this machine that still runs, or a note that cannot be read. A process of this
// machine that is gone (killed, or before the last boot) holds nothing.
bool SperreGehalten(const TSperrvermerk& vermerk);

// Puts this process's note beside the pair, written under a fresh name and renamed into place.
// EEAFehler when that is impossible (a folder we may not write).
void SperreSetzen(const std::string& personDatei, std::int64_t seit);

// Removes the lock beside the pair if it is this process's; never fails.
void SperreAufheben(const std::string& personDatei) noexcept;

// The sentence a user reads: Die Datei "kurs.dat" wird seit 10:02 Uhr von anna auf
// sekretariat-pc bearbeitet. (With the date when the note is not from today.)
std::string SperrSatz(const std::string& personDatei, const TSperrvermerk& vermerk);

} // namespace plattform

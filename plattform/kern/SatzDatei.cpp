/*
 * Implements a file of fixed-size records on POSIX descriptors, with a write buffer, a read-ahead
 * buffer and an optional running checksum, plus file helpers and a fault injection for tests. Most
 * operations first pass a named checkpoint; while injection is active, the checkpoints are
 * numbered and logged, and the chosen one can throw, end the process or run a hook. Writes collect
 * in `puffer_` and reach the file before any read, size query, sync or close. Reads fill
 * `lesepuffer_` ahead, and a write first seeks back over the unread read-ahead, so it lands behind
 * the records handed out. Errors become `EEAFehler` carrying the error number.
 */
#include "SatzDatei.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plattform {

namespace {

// Written records are passed on in blocks of this size at the latest.
constexpr std::size_t Puffergroesse = 64 * 1024;

// State of the test injection: `position` is the 1-based number of the checkpoint to act on, and
// `protokoll` names each checkpoint passed since the injection began.
struct TEinspeisung {
    std::int64_t position = 0;
    bool dauerhaft = false;
    bool abbruch = false;           // the process ends there, as if killed
    std::function<void()> eingriff; // runs before the operation at `position`
    std::vector<const char*> protokoll;
};

TEinspeisung& Einspeisung() {
    static TEinspeisung einspeisung;
    return einspeisung;
}

// Builds the message from the operation, the quoted name and the system's text for the error
// number, and keeps the number and the name in the exception.
[[noreturn]] void Fehler(const char* was, const std::string& name, int fehlernummer) {
    throw EEAFehler(std::string(was) + " '" + name + "': " + std::strerror(fehlernummer),
                    fehlernummer, name);
}

} // namespace

// Sets `detail::einspeisungAktiv` and restarts the log, so `position` counts from the first
// checkpoint after this call. Example: position 3 fails only the third checkpoint, or the third
// and every later one when `dauerhaft` is set.
void EAFehlerEinspeisen(std::int64_t position, bool dauerhaft) {
    auto& e = Einspeisung();
    detail::einspeisungAktiv = true;
    e.position = position;
    e.dauerhaft = dauerhaft;
    e.protokoll.clear();
}

void EAAbbruchEinspeisen(std::int64_t position) {
    EAFehlerEinspeisen(position);
    Einspeisung().abbruch = true;
}

// Starts the injection with position 0, which never throws, and then sets the position for the
// hook alone.
void EAEingriffEinspeisen(std::int64_t position, std::function<void()> eingriff) {
    EAFehlerEinspeisen(0);
    Einspeisung().position = position;
    Einspeisung().eingriff = std::move(eingriff);
}

// Resets every field, including a pending hook and the abort flag.
void EAEinspeisungBeenden() {
    detail::einspeisungAktiv = false;
    Einspeisung() = TEinspeisung{};
}

std::vector<std::string> EAOperationen() {
    const auto& protokoll = Einspeisung().protokoll;
    return {protokoll.begin(), protokoll.end()};
}

// The checks run in this order: abort first, then the one-shot hook, then the error. `n` is the
// 1-based number of this checkpoint.
void detail::EAPruefpunktZaehlen(const char* art) {
    auto& e = Einspeisung();
    e.protokoll.push_back(art);
    const auto n = static_cast<std::int64_t>(e.protokoll.size());
    if (e.abbruch && n == e.position) {
        std::_Exit(EAAbbruchStatus);
    }
    if (e.eingriff && n == e.position) {
        // The hook is taken out before it runs, so it runs only once, and a checkpoint passed
        // inside the hook cannot fire it again. At the hook's own position no error is thrown.
        std::exchange(e.eingriff, {})();
        return;
    }
    // A position of 0 or less never throws.
    if (e.position > 0 && (n == e.position || (e.dauerhaft && n > e.position))) {
        throw EEAFehler(std::string("eingespeister Fehler bei ") + art);
    }
}

TSatzDatei::~TSatzDatei() {
    Verwerfen();
}

void TSatzDatei::Zuordnen(std::string name) {
    name_ = std::move(name);
}

void TSatzDatei::NichtOffen(const char* was) const {
    throw EEAFehler(std::string(was) + " '" + name_ + "': Datei nicht geöffnet", EBADF);
}

// The common opening path. A record size of zero is refused before any file is touched.
void TSatzDatei::OeffnenMit(int flags, unsigned modus, std::size_t satzgroesse, const char* was) {
    if (satzgroesse == 0) {
        throw std::invalid_argument("Satzgröße 0");
    }
    // A file opened before is dropped without writing its buffer.
    Verwerfen();
    EAPruefpunkt(was);
    if (name_.empty()) {
        Fehler(was, name_, ENOENT);
    }
    // Not blocking: a name that turns out to be a pipe or a device must not hang the program.
    const int fd = ::open(name_.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                          static_cast<mode_t>(modus));
    // O_CLOEXEC keeps the descriptor out of started programs; O_NOCTTY stops a terminal from
    // becoming the controlling one.
    if (fd < 0) {
        Fehler(was, name_, errno);
    }
    // A new file starts with no checksum, no remembered identity and an empty read-ahead.
    fd_ = fd;
    satzgroesse_ = satzgroesse;
    pruefsumme_.reset();
    kennungBeimSchliessen_ = {};
    gelesenImPuffer_ = 0;
    gelesenBis_ = 0;
    struct stat st {};
    // The size is -1 when it cannot be read.
    bytesBeimOeffnen_ = ::fstat(fd, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
}

void TSatzDatei::Oeffnen(std::size_t satzgroesse) {
    OeffnenMit(O_RDWR, 0, satzgroesse, "oeffnen");
}

void TSatzDatei::OeffnenZumLesen(std::size_t satzgroesse) {
    OeffnenMit(O_RDONLY, 0, satzgroesse, "oeffnen");
}

void TSatzDatei::Anlegen(std::size_t satzgroesse) {
    // `Anlegen` empties an existing file, while `NeuAnlegen` fails with EEXIST when the name
    // exists. The mode is reduced by the process umask.
    OeffnenMit(O_RDWR | O_CREAT | O_TRUNC, 0666, satzgroesse, "anlegen");
}

void TSatzDatei::NeuAnlegen(std::size_t satzgroesse, unsigned modus) {
    OeffnenMit(O_RDWR | O_CREAT | O_EXCL, modus, satzgroesse, "anlegen");
}

std::span<const unsigned char> TSatzDatei::LesenGeprueft() {
    if (!Offen()) {
        NichtOffen("lesen");
    }
    EAPruefpunkt("lesen");
    // Pending writes reach the file first, so the read sees them and starts at the right offset.
    PufferSchreiben();
    // Reads until a whole record lies in the buffer. An end of file before a whole record throws,
    // even when no byte of the record was read.
    while (gelesenBis_ - gelesenImPuffer_ < satzgroesse_) {
        if (!Nachlesen()) {
            throw EEAFehler("lesen '" + name_ + "': Dateiende mitten im Satz", 0, name_);
        }
    }
    return Aushaendigen();
}

// The caller's buffer must have exactly the record size. The record is copied from what the
// parameterless `Lesen` returns.
void TSatzDatei::Lesen(std::span<unsigned char> satz) {
    if (satz.size() != satzgroesse_) {
        throw std::invalid_argument("Satz hat nicht die Satzgröße der Datei");
    }
    const auto gelesen = Lesen();
    std::memcpy(satz.data(), gelesen.data(), gelesen.size());
}

// Returns false only at end of file. On a read error it drops the buffered bytes and throws.
bool TSatzDatei::Nachlesen() {
    // The start of a record not yet whole moves to the front, so that every record lies whole
    // in the buffer and is handed out where it lies.
    const std::size_t rest = gelesenBis_ - gelesenImPuffer_;
    // The buffer holds the unread rest plus one block, or one record when a record is larger than
    // a block. Example: records of 100 bytes with 40 bytes left gives 40 + 65536.
    if (lesepuffer_.size() < rest + std::max(Puffergroesse, satzgroesse_)) {
        lesepuffer_.resize(rest + std::max(Puffergroesse, satzgroesse_));
    }
    std::memmove(lesepuffer_.data(), lesepuffer_.data() + gelesenImPuffer_, rest);
    gelesenImPuffer_ = 0;
    gelesenBis_ = rest;
    for (;;) {
        // EINTR repeats the read. Only the bytes actually read go into the checksum.
        const ssize_t n = ::read(fd_, lesepuffer_.data() + rest, lesepuffer_.size() - rest);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            gelesenBis_ = 0;
            Fehler("lesen", name_, errno);
        }
        if (pruefsumme_) {
            pruefsumme_->Hinzufuegen({lesepuffer_.data() + rest, static_cast<std::size_t>(n)});
        }
        gelesenBis_ += static_cast<std::size_t>(n);
        // One read per call; the callers loop until they have enough.
        return n > 0;
    }
}

// Example: with 65536 bytes read ahead and one 100-byte record handed out, 65436 bytes remain, and
// the seek puts the file position back at byte 100, where the next write belongs.
void TSatzDatei::VorausGelesenesZurueckgeben() {
    const auto voraus = static_cast<off_t>(gelesenBis_ - gelesenImPuffer_);
    gelesenImPuffer_ = 0;
    gelesenBis_ = 0;
    // A failed seek is reported as a write error, since only `Schreiben` calls this.
    if (voraus > 0 && ::lseek(fd_, -voraus, SEEK_CUR) < 0) {
        Fehler("schreiben", name_, errno);
    }
}

void TSatzDatei::Schreiben(std::span<const unsigned char> satz) {
    if (satz.size() != satzgroesse_) {
        throw std::invalid_argument("Satz hat nicht die Satzgröße der Datei");
    }
    if (!Offen()) {
        NichtOffen("schreiben");
    }
    EAPruefpunkt("schreiben");
    // This must come before buffering, so the buffered record is written at the logical position
    // and not behind the read-ahead.
    VorausGelesenesZurueckgeben();
    puffer_.insert(puffer_.end(), satz.begin(), satz.end());
    // Records are passed on once 64 KiB have collected.
    if (puffer_.size() >= Puffergroesse) {
        PufferSchreiben();
    }
}

// Loops over short writes; the checksum takes exactly the bytes written.
void TSatzDatei::PufferSchreiben() {
    std::size_t geschrieben = 0;
    while (geschrieben < puffer_.size()) {
        const ssize_t n = ::write(fd_, puffer_.data() + geschrieben, puffer_.size() - geschrieben);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A write that returns 0 bytes counts as a full device (ENOSPC).
        if (n <= 0) {
            // What did not reach the file is lost; the file is in error from now on.
            const int fehlernummer = n < 0 ? errno : ENOSPC;
            puffer_.clear();
            Fehler("schreiben", name_, fehlernummer);
        }
        if (pruefsumme_) {
            pruefsumme_->Hinzufuegen({puffer_.data() + geschrieben, static_cast<std::size_t>(n)});
        }
        geschrieben += static_cast<std::size_t>(n);
    }
    puffer_.clear();
}

// The checksum covers only what is read or written from now on. Bytes already in the read-ahead
// are not in it.
void TSatzDatei::PruefsummeMitfuehren() {
    if (!Offen()) {
        NichtOffen("pruefsumme");
    }
    pruefsumme_ = std::make_unique<TPruefsumme>();
}

// Takes a write lock on the whole file (length 0), held by this open file description. F_OFD_SETLK
// does not wait, so false means that another open holds the lock or that the file is closed.
bool TSatzDatei::Sperren() noexcept {
    if (!Offen()) {
        return false;
    }
    struct flock sperre {};
    sperre.l_type = F_WRLCK;
    sperre.l_whence = SEEK_SET;
    return ::fcntl(fd_, F_OFD_SETLK, &sperre) == 0;
}

// Marks everything buffered as read and reads the rest of the file to its end, so a running
// checksum covers it. No read-ahead remains for a later write to seek back over.
void TSatzDatei::BisZumEndeLesen() {
    if (!Offen()) {
        NichtOffen("lesen");
    }
    EAPruefpunkt("lesen");
    PufferSchreiben();
    gelesenImPuffer_ = gelesenBis_;
    while (Nachlesen()) {
        gelesenImPuffer_ = gelesenBis_;
    }
}

// When closed, it returns the identity taken at closing, which is empty unless a checksum was
// kept. When open without a checksum, an empty checksum is passed.
TDateikennung TSatzDatei::Kennung() const {
    if (!Offen()) {
        return kennungBeimSchliessen_;
    }
    if (pruefsumme_) {
        return KennungVon(fd_, name_, *pruefsumme_);
    }
    return KennungVon(fd_, name_, TPruefsumme{});
}

// False as soon as unread bytes are buffered. Otherwise one more read decides, and what it brings
// stays buffered for the next record.
bool TSatzDatei::Ende() {
    if (!Offen()) {
        NichtOffen("dateiende");
    }
    EAPruefpunkt("dateiende");
    PufferSchreiben();
    if (gelesenImPuffer_ < gelesenBis_) {
        return false;
    }
    return !Nachlesen();
}

// Counts whole records and ignores a trailing partial one: 250 bytes at a record size of 100 give
// 2.
std::int64_t TSatzDatei::Groesse() {
    if (!Offen()) {
        NichtOffen("groesse");
    }
    EAPruefpunkt("groesse");
    PufferSchreiben();
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        Fehler("groesse", name_, errno);
    }
    return st.st_size / static_cast<std::int64_t>(satzgroesse_);
}

// Only passes the buffered writes to the file; there is no fsync.
void TSatzDatei::Leeren() {
    if (!Offen()) {
        NichtOffen("leeren");
    }
    EAPruefpunkt("leeren");
    PufferSchreiben();
}

void TSatzDatei::Synchronisieren() {
    if (!Offen()) {
        NichtOffen("synchronisieren");
    }
    EAPruefpunkt("synchronisieren");
    PufferSchreiben();
    if (::fsync(fd_) != 0) {
        Fehler("synchronisieren", name_, errno);
    }
}

void TSatzDatei::RechteSetzen(unsigned modus) {
    if (!Offen()) {
        NichtOffen("rechte");
    }
    EAPruefpunkt("rechte");
    if (::fchmod(fd_, static_cast<mode_t>(modus)) != 0) {
        Fehler("rechte", name_, errno);
    }
}

// Keeps the first error but still releases the descriptor, then rethrows that error. A failed
// flush prevents the identity from being taken.
void TSatzDatei::Schliessen() {
    if (!Offen()) {
        return;
    }
    std::exception_ptr fehler;
    try {
        EAPruefpunkt("schliessen");
        PufferSchreiben();
    } catch (...) {
        fehler = std::current_exception();
    }
    if (!fehler && pruefsumme_) {
        try {
            kennungBeimSchliessen_ = KennungVon(fd_, name_, *pruefsumme_);
        } catch (...) {
            fehler = std::current_exception();
        }
    }
    // The descriptor is taken out before `close`, so the object counts as closed even when `close`
    // fails.
    const int fd = std::exchange(fd_, -1);
    puffer_.clear();
    gelesenImPuffer_ = 0;
    gelesenBis_ = 0;
    bytesBeimOeffnen_ = -1;
    // The descriptor is released whatever close reports; EINTR does not mean a loss.
    if (::close(fd) != 0 && errno != EINTR && !fehler) {
        fehler = std::make_exception_ptr(
            EEAFehler("schliessen '" + name_ + "': " + std::strerror(errno), errno));
    }
    if (fehler) {
        std::rethrow_exception(fehler);
    }
}

// Closes without flushing and without reporting. The destructor uses it, so buffered records are
// lost unless `Schliessen` ran first.
void TSatzDatei::Verwerfen() noexcept {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    puffer_.clear();
    gelesenImPuffer_ = 0;
    gelesenBis_ = 0;
    bytesBeimOeffnen_ = -1;
}

// True only for an existing regular file; folders, devices and an empty name give false.
bool DateiVorhanden(const std::string& name) {
    struct stat st {};
    return !name.empty() && ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void Umbenennen(const std::string& alt, const std::string& neu) {
    EAPruefpunkt("umbenennen");
    if (::rename(alt.c_str(), neu.c_str()) != 0) {
        Fehler("umbenennen", alt + "' -> '" + neu, errno);
    }
}

// Fails with EEXIST when `neu` exists, instead of replacing it.
void UmbenennenOhneErsetzen(const std::string& alt, const std::string& neu) {
    EAPruefpunkt("umbenennen-ohne-ersetzen");
    if (::renameat2(AT_FDCWD, alt.c_str(), AT_FDCWD, neu.c_str(), RENAME_NOREPLACE) == 0) {
        return;
    }
    // EINVAL or ENOSYS means that the flag is not supported here; any other error is final.
    if (errno != EINVAL && errno != ENOSYS) {
        Fehler("umbenennen", alt + "' -> '" + neu, errno);
    }
    // A file system without that rename: a second name, which cannot replace either.
    if (::link(alt.c_str(), neu.c_str()) != 0) {
        Fehler("umbenennen", alt + "' -> '" + neu, errno);
    }
    ::unlink(alt.c_str());
}

void Verknuepfen(const std::string& alt, const std::string& neu) {
    EAPruefpunkt("verknuepfen");
    if (::link(alt.c_str(), neu.c_str()) != 0) {
        Fehler("verknuepfen", alt + "' -> '" + neu, errno);
    }
}

// Syncs the folder itself, so that renames and new names in it reach the disk.
void OrdnerSynchronisieren(const std::string& ordner) {
    EAPruefpunkt("ordner-synchronisieren");
    const int fd = ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        Fehler("ordner-synchronisieren", ordner, errno);
    }
    // EINVAL: the file system keeps no folder data of its own to sync.
    const int fehlernummer = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    if (fehlernummer != 0) {
        Fehler("ordner-synchronisieren", ordner, fehlernummer);
    }
}

// Neither passes a checkpoint nor throws; the result only tells whether the unlink succeeded.
bool Entfernen(const std::string& name) noexcept {
    return ::unlink(name.c_str()) == 0;
}

// Replaces an existing `neu` as `Umbenennen` does, but passes no checkpoint and only reports
// success.
bool ZurueckUmbenennen(const std::string& alt, const std::string& neu) noexcept {
    return ::rename(alt.c_str(), neu.c_str()) == 0;
}

} // namespace plattform

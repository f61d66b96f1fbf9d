/*
 * Writes, reads and judges the lock note that lies beside a person file. SperreSetzen builds this
 * process's note with EigenerVermerk and serialises it with VermerkSchreiben. It writes the note
 * under a fresh random name, syncs it to the device and renames it into place. SperreLesen accepts
 * a note only when VermerkLesen parses it exactly; any other file at the lock name becomes a note
 * that is not Lesbar and carries the file's time of change. SperreGehalten then decides whether
 * the note still holds, using the machine id, the boot id and the process start time from /proc,
 * and SperreAufheben removes only this process's own note.
 */
#include "Sperre.h"

#include "SatzDatei.h"
#include "Utf8.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string_view>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plattform {

namespace {

namespace fs = std::filesystem;

// The first line of every note; VermerkLesen rejects a file whose first line differs from it in
// any byte.
constexpr std::string_view Kopf = "Karteiwart-Sperre 1";
// A note is a few lines; anything larger is not one of ours.
constexpr std::size_t Hoechstgroesse = 4096;
// Counted in bytes, not characters: Zeigbar accepts a name of 255 bytes and rejects one of 256.
constexpr std::size_t LaengsterName = 255;

// Makes the path absolute and resolves the links of its existing part, so that two names of the
// same file lead to one lock file; on an error it keeps the name as given.
fs::path Pfad(const std::string& personDatei) {
    std::error_code fehler;
    fs::path pfad = fs::weakly_canonical(fs::absolute(personDatei, fehler), fehler);
    return fehler ? fs::path(personDatei) : pfad;
}

// The first line of a small file of the system, without its line end; empty when unreadable.
std::string ErsteZeile(const char* name) {
    // A missing or unreadable file leaves the stream failed, and getline then leaves the line
    // empty.
    std::ifstream datei(name);
    std::string zeile;
    std::getline(datei, zeile);
    return zeile;
}

std::string Benutzername() {
    // The strings of the passwd entry go into this buffer; if it is too small, the call fails and
    // the effective uid is used instead.
    std::array<char, 4096> puffer{};
    passwd eintrag{};
    passwd* gefunden = nullptr;
    if (::getpwuid_r(::geteuid(), &eintrag, puffer.data(), puffer.size(), &gefunden) == 0 &&
        gefunden != nullptr && gefunden->pw_name != nullptr) {
        return gefunden->pw_name;
    }
    // Without an entry the name is the numeric effective uid, for example "1000".
    return std::to_string(::geteuid());
}

std::string Rechnername() {
    std::array<char, 256> name{};
    // The array is zeroed and one byte is kept back, so the name stays terminated even when
    // gethostname truncates it without a terminator.
    if (::gethostname(name.data(), name.size() - 1) != 0) {
        return {};
    }
    return name.data();
}

std::string Maschinenkennung() {
    // Empty when neither file can be read; DieseMaschine then compares host names.
    std::string kennung = ErsteZeile("/etc/machine-id");
    if (kennung.empty()) {
        kennung = ErsteZeile("/var/lib/dbus/machine-id");
    }
    return kennung;
}

// When process `prozess` started, in clock ticks after boot (field 22 of /proc/PID/stat);
// nothing when there is no such process or /proc cannot tell.
std::optional<std::uint64_t> Startzeit(std::int64_t prozess) {
    std::ifstream datei("/proc/" + std::to_string(prozess) + "/stat");
    std::string zeile;
    // A process that is gone has no stat file, so the first read fails.
    if (!std::getline(datei, zeile)) {
        return std::nullopt;
    }
    // The command's name may hold anything, also ")": the fields follow its last ")".
    const std::size_t klammer = zeile.rfind(')');
    if (klammer == std::string::npos) {
        return std::nullopt;
    }
    std::string_view rest(zeile);
    rest.remove_prefix(klammer + 1);
    // Field 3 (the state) follows the name; field 22 is 19 fields later.
    for (int feld = 3; feld < 22; ++feld) {
        const std::size_t anfang = rest.find_first_not_of(' ');
        const std::size_t ende = rest.find(' ', anfang);
        if (anfang == std::string_view::npos || ende == std::string_view::npos) {
            return std::nullopt;
        }
        rest.remove_prefix(ende);
    }
    // The min keeps npos from reaching remove_prefix when only spaces are left.
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    std::uint64_t start = 0;
    const auto [ende, fehler] = std::from_chars(rest.data(), rest.data() + rest.size(), start);
    // from_chars stops at the space after the field; an empty field or a non-digit gives nothing.
    if (fehler != std::errc{} || ende == rest.data()) {
        return std::nullopt;
    }
    return start;
}

// The whole text must be digits. A leading sign is rejected, so "-5" is no process number even
// though from_chars would take it.
bool ZahlLesen(std::string_view text, std::int64_t& zahl) {
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), zahl);
    return fehler == std::errc{} && ende == text.data() + text.size() && !text.empty() &&
           text.front() != '-' && text.front() != '+';
}

// from_chars itself rejects a minus sign for unsigned types, so no sign check is needed here.
bool ZahlLesen(std::string_view text, std::uint64_t& zahl) {
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), zahl);
    return fehler == std::errc{} && ende == text.data() + text.size() && !text.empty();
}

// A name as it may stand in a note and in a sentence shown to a user: well-formed UTF-8 of a
// sensible length without control characters.
bool Zeigbar(std::string_view text) {
    // The length is checked first, then well-formedness; only then does Utf8Zerlegen below surely
    // succeed, which lets it be dereferenced.
    if (text.size() > LaengsterName || Utf8Fehlerstelle(text) != std::string_view::npos) {
        return false;
    }
    const auto zeichen = Utf8Zerlegen(text);
    for (const char32_t z : *zeichen) {
        // This rejects the C0 controls, including newline, which would break the line format, and
        // also DEL and the C1 range 0x7F to 0x9F.
        if (z < 0x20 || (z >= 0x7f && z < 0xa0)) {
            return false;
        }
    }
    return true;
}

// The note in `bytes`, read exactly: the header, then each field once, nothing else.
std::optional<TSperrvermerk> VermerkLesen(std::string_view bytes) {
    // This rejects an empty input as well. Because the last byte is a newline, each find below
    // finds one; for example "a\nb\n" splits into "a" and "b".
    if (!bytes.ends_with('\n')) {
        return std::nullopt;
    }
    std::vector<std::string_view> zeilen;
    while (!bytes.empty()) {
        const std::size_t ende = bytes.find('\n');
        zeilen.push_back(bytes.substr(0, ende));
        bytes.remove_prefix(ende + 1);
    }
    if (zeilen.empty() || zeilen.front() != Kopf) {
        return std::nullopt;
    }
    TSperrvermerk v;
    // One bit for each of the seven keys; a key that appears a second time fails through its bit.
    unsigned gesehen = 0;
    for (std::size_t i = 1; i < zeilen.size(); ++i) {
        const std::size_t gleich = zeilen[i].find('=');
        if (gleich == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view schluessel = zeilen[i].substr(0, gleich);
        const std::string_view wert = zeilen[i].substr(gleich + 1);
        // Text values must be Zeigbar, and an empty value passes, so a note may carry an empty
        // maschine or systemstart.
        const auto text = [&](unsigned bit, std::string& ziel) {
            if ((gesehen & bit) != 0 || !Zeigbar(wert)) {
                return false;
            }
            ziel = wert;
            gesehen |= bit;
            return true;
        };
        // Through `auto&`, the ZahlLesen chosen fits the field: signed for prozess and seit,
        // unsigned for prozessstart.
        const auto zahl = [&](unsigned bit, auto& ziel) {
            if ((gesehen & bit) != 0 || !ZahlLesen(wert, ziel)) {
                return false;
            }
            gesehen |= bit;
            return true;
        };
        // An unknown key, or a line with a bad value, rejects the whole note.
        const bool gut = schluessel == "benutzer"       ? text(1, v.Benutzer)
                         : schluessel == "rechner"      ? text(2, v.Rechner)
                         : schluessel == "maschine"     ? text(4, v.Maschine)
                         : schluessel == "systemstart"  ? text(8, v.Systemstart)
                         : schluessel == "prozess"      ? zahl(16, v.Prozess)
                         : schluessel == "prozessstart" ? zahl(32, v.Prozessstart)
                         : schluessel == "seit"         ? zahl(64, v.Seit)
                                                        : false;
        if (!gut) {
            return std::nullopt;
        }
    }
    // 127 means all seven bits are set, so every key appeared once. A note with prozess=0, or with
    // an empty benutzer or rechner, is still rejected.
    if (gesehen != 127 || v.Benutzer.empty() || v.Rechner.empty() || v.Prozess <= 0) {
        return std::nullopt;
    }
    return v;
}

// The fields are written in a fixed order, although VermerkLesen accepts any order. EigenerVermerk
// makes the values Zeigbar, so what is written here reads back.
std::string VermerkSchreiben(const TSperrvermerk& v) {
    std::string text(Kopf);
    text += "\nbenutzer=" + v.Benutzer + "\nrechner=" + v.Rechner + "\nmaschine=" + v.Maschine +
            "\nsystemstart=" + v.Systemstart + "\nprozess=" + std::to_string(v.Prozess) +
            "\nprozessstart=" + std::to_string(v.Prozessstart) +
            "\nseit=" + std::to_string(v.Seit) + "\n";
    return text;
}

// The machine ids are compared when both are known; if either is empty, the host names are
// compared instead.
bool DieseMaschine(const TSperrvermerk& v) {
    const std::string maschine = Maschinenkennung();
    if (!v.Maschine.empty() && !maschine.empty()) {
        return v.Maschine == maschine;
    }
    return v.Rechner == Rechnername();
}

// A process of this machine, known by its number and start, still runs.
bool ProzessLebt(const TSperrvermerk& v) {
    // A different boot id means the process of the note ran before the last boot.
    const std::string systemstart = ErsteZeile("/proc/sys/kernel/random/boot_id");
    if (!v.Systemstart.empty() && !systemstart.empty() && v.Systemstart != systemstart) {
        return false; // started before the last boot
    }
    // A number beyond pid_t cannot belong to a running process, and this check also keeps the cast
    // below in range.
    if (v.Prozess > std::numeric_limits<pid_t>::max()) {
        return false;
    }
    // The same number with another start time means the number has been reused. When /proc cannot
    // tell, kill with signal 0 tests the number alone, and EPERM still means that the process
    // exists.
    if (const auto start = Startzeit(v.Prozess)) {
        return *start == v.Prozessstart;
    }
    // Without /proc: the number alone.
    return ::kill(static_cast<pid_t>(v.Prozess), 0) == 0 || errno == EPERM;
}

} // namespace

// For example, "/home/a/kurs.dat" gives "/home/a/.kurs.dat.sperre"; a link's target decides the
// folder.
std::string Sperrdateiname(const std::string& personDatei) {
    const fs::path pfad = Pfad(personDatei);
    return (pfad.parent_path() / ("." + pfad.filename().string() + ".sperre")).string();
}

TSperrvermerk EigenerVermerk(std::int64_t seit) {
    TSperrvermerk v;
    v.Benutzer = Benutzername();
    v.Rechner = Rechnername();
    v.Maschine = Maschinenkennung();
    v.Systemstart = ErsteZeile("/proc/sys/kernel/random/boot_id");
    v.Prozess = ::getpid();
    // The start time is 0 when /proc cannot tell; VonDiesemProzess falls back to 0 in the same
    // way, so the two still agree.
    v.Prozessstart = Startzeit(::getpid()).value_or(0);
    v.Seit = seit;
    // A name the note could not carry exactly is shown as what it stands for.
    if (!Zeigbar(v.Benutzer) || v.Benutzer.empty()) {
        v.Benutzer = std::to_string(::geteuid());
    }
    if (!Zeigbar(v.Rechner) || v.Rechner.empty()) {
        // "unbekannt" keeps Rechner non-empty, which VermerkLesen requires.
        v.Rechner = "unbekannt";
    }
    if (!Zeigbar(v.Maschine)) {
        // An empty Maschine makes DieseMaschine compare host names; an empty Systemstart skips the
        // boot check in ProzessLebt.
        v.Maschine.clear();
    }
    if (!Zeigbar(v.Systemstart)) {
        v.Systemstart.clear();
    }
    return v;
}

std::optional<TSperrvermerk> SperreLesen(const std::string& personDatei) {
    const std::string name = Sperrdateiname(personDatei);
    // O_NOFOLLOW makes a link at the lock name fail, and that failure is then treated as an
    // unreadable note. O_NONBLOCK keeps the open from waiting on a FIFO.
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) {
        // Only a missing name, or a path part that is not a folder, counts as no lock.
        if (errno == ENOENT || errno == ENOTDIR) {
            return std::nullopt;
        }
        // There, but not for us to read: someone's, honoured as unreadable.
        TSperrvermerk v;
        // Any other failure, such as a denied read or a link, gives an unreadable note.
        // SperreGehalten counts such a note as held. Seit stays 0 if lstat fails too.
        v.Lesbar = false;
        struct stat st {};
        if (::lstat(name.c_str(), &st) == 0) {
            v.Seit = st.st_mtim.tv_sec;
        }
        return v;
    }
    TSperrvermerk unlesbar;
    unlesbar.Lesbar = false;
    struct stat st {};
    // A file that is not regular, or is larger than 4096 bytes, is no note. If fstat failed, st is
    // still zeroed, so Seit is 0.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uint64_t>(st.st_size) > Hoechstgroesse) {
        unlesbar.Seit = st.st_mtim.tv_sec;
        ::close(fd);
        return unlesbar;
    }
    unlesbar.Seit = st.st_mtim.tv_sec;
    // The buffer is one byte beyond the cap, which bounds the read even if the file grew after
    // fstat.
    std::string bytes(Hoechstgroesse + 1, '\0');
    std::size_t gelesen = 0;
    while (gelesen < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + gelesen, bytes.size() - gelesen);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A read error or the end of the file stops the loop; what was read so far then goes to
        // the parser.
        if (n <= 0) {
            break;
        }
        gelesen += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(gelesen);
    if (auto v = VermerkLesen(bytes)) {
        return v;
    }
    return unlesbar;
}

// A note is this process's only when the process number, the machine, the process start time and
// the boot id all match the running process.
bool VonDiesemProzess(const TSperrvermerk& vermerk) {
    if (!vermerk.Lesbar || vermerk.Prozess != ::getpid() || !DieseMaschine(vermerk)) {
        return false;
    }
    return vermerk.Prozessstart == Startzeit(::getpid()).value_or(0) &&
           vermerk.Systemstart == ErsteZeile("/proc/sys/kernel/random/boot_id");
}

// The checks run in this order: an unreadable note holds, this process's own note does not, a note
// from another machine holds, and on this machine the process must still be running.
bool SperreGehalten(const TSperrvermerk& vermerk) {
    if (!vermerk.Lesbar) {
        return true;
    }
    if (VonDiesemProzess(vermerk)) {
        return false;
    }
    if (!DieseMaschine(vermerk)) {
        return true; // nobody here can tell whether that process still runs
    }
    return ProzessLebt(vermerk);
}

void SperreSetzen(const std::string& personDatei, std::int64_t seit) {
    const std::string ziel = Sperrdateiname(personDatei);
    const std::string text = VermerkSchreiben(EigenerVermerk(seit));
    // The generator is seeded once per process, with the pid in the high 32 bits, so that two
    // processes seeded alike still draw different names.
    static std::mt19937_64 zufall{std::random_device{}() ^
                                  (static_cast<std::uint64_t>(::getpid()) << 32)};
    std::string neu;
    int fd = -1;
    // There are at most 100 tries: EEXIST draws a new name, and any other error throws at once.
    for (int versuch = 0; versuch < 100 && fd < 0; ++versuch) {
        char zusatz[24];
        // For example, the suffix ".1a2b3c4d.neu" gives ".kurs.dat.sperre.1a2b3c4d.neu".
        std::snprintf(zusatz, sizeof zusatz, ".%08llx.neu",
                      static_cast<unsigned long long>(zufall() & 0xffffffffu));
        neu = ziel + zusatz;
        // Readable by all who may read the folder: colleagues must see who has the pair.
        fd = ::open(neu.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST) {
            throw EEAFehler("Sperre '" + ziel + "': " + std::strerror(errno), errno);
        }
    }
    if (fd < 0) {
        throw EEAFehler("Sperre '" + ziel + "': kein freier Name", EEXIST);
    }
    std::size_t geschrieben = 0;
    int fehler = 0;
    while (geschrieben < text.size() && fehler == 0) {
        const ssize_t n = ::write(fd, text.data() + geschrieben, text.size() - geschrieben);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A write that takes no byte counts as a full device, so the loop cannot spin.
            fehler = n < 0 ? errno : ENOSPC;
        } else {
            geschrieben += static_cast<std::size_t>(n);
        }
    }
    // On the device before its name: after a crash a note is whole or not there.
    if (fehler == 0 && ::fsync(fd) != 0) {
        fehler = errno;
    }
    // A failed close counts, except when it was interrupted.
    if (::close(fd) != 0 && fehler == 0 && errno != EINTR) {
        fehler = errno;
    }
    // rename replaces whatever note stands at the lock name in one step, so a reader sees either
    // the old note or the new one, whole.
    if (fehler == 0 && ::rename(neu.c_str(), ziel.c_str()) != 0) {
        fehler = errno;
    }
    // On any failure the temporary file is removed, and the first error is thrown.
    if (fehler != 0) {
        ::unlink(neu.c_str());
        throw EEAFehler("Sperre '" + ziel + "': " + std::strerror(fehler), fehler);
    }
}

void SperreAufheben(const std::string& personDatei) noexcept {
    try {
        const auto vermerk = SperreLesen(personDatei);
        // A missing note, an unreadable one, or another process's note is left in place.
        if (vermerk && VonDiesemProzess(*vermerk)) {
            ::unlink(Sperrdateiname(personDatei).c_str());
        }
    } catch (...) {
        // What cannot be removed stays; the next window of this machine takes it over.
    }
}

std::string SperrSatz(const std::string& personDatei, const TSperrvermerk& vermerk) {
    const std::string datei = fs::path(personDatei).filename().string();
    const std::time_t seit = static_cast<std::time_t>(vermerk.Seit);
    const std::time_t jetzt = std::time(nullptr);
    std::tm dann{};
    std::tm heute{};
    std::string zeit;
    if (::localtime_r(&seit, &dann) != nullptr && ::localtime_r(&jetzt, &heute) != nullptr) {
        char puffer[64];
        // On the same local calendar day only the time is shown; otherwise the date comes first,
        // for example "seit dem 03.02.2024, 09:15 Uhr".
        const bool heutig = dann.tm_year == heute.tm_year && dann.tm_yday == heute.tm_yday;
        std::strftime(puffer, sizeof puffer,
                      heutig ? "seit %H:%M Uhr" : "seit dem %d.%m.%Y, %H:%M Uhr", &dann);
        zeit = puffer;
    }
    // An unreadable note has no names, so the sentence names no person.
    const std::string wer = vermerk.Lesbar ? "von " + vermerk.Benutzer + " auf " + vermerk.Rechner
                                           : std::string("von einem unbekannten Programm");
    // If localtime_r fails, the sentence omits the time.
    return "Die Datei \"" + datei + "\" wird " + (zeit.empty() ? "" : zeit + " ") + wer +
           " bearbeitet.";
}

} // namespace plattform

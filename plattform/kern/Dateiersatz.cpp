#include "Dateiersatz.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <string_view>
#include <system_error>
#include <thread>
#include <tuple>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plattform {

namespace {

namespace fs = std::filesystem;

constexpr int Versuche = 100;

// How every name of ours beside `ziel` begins: hidden, with the target's name (cut, so that
// the whole name stays within the usual limit of 255 bytes) and a dot.
std::string EigenerAnfang(const fs::path& ziel) {
    std::string anfang(1, '.');
    anfang.append(ziel.filename().string(), 0, 200);
    anfang.push_back('.');
    return anfang;
}

// A name beside `ziel` that does not exist yet. Hidden, and recognisably ours.
std::string FreierName(const fs::path& ziel, const char* endung) {
    static std::mt19937_64 zufall{std::random_device{}() ^
                                  (static_cast<std::uint64_t>(::getpid()) << 32)};
    const std::string anfang = EigenerAnfang(ziel);
    for (int versuch = 0; versuch < Versuche; ++versuch) {
        char zusatz[17];
        std::snprintf(zusatz, sizeof zusatz, "%08llx",
                      static_cast<unsigned long long>(zufall() & 0xffffffffu));
        const fs::path kandidat = ziel.parent_path() / (anfang + zusatz + endung);
        struct stat st {};
        if (::lstat(kandidat.c_str(), &st) != 0 && errno == ENOENT) {
            return kandidat.string();
        }
    }
    throw EEAFehler("kein freier Name neben '" + ziel.string() + "'", EEXIST);
}

// The journal of a replacement of several files: a header, then for each file its target,
// its fresh file and the old file's second name (empty when there was no old file), each
// ended by a NUL, which no path contains; then an end mark, so that a journal cut short is
// never taken for one.
constexpr std::string_view Protokollkopf{"Karteiwart-Ersatz 1\0", 20};
constexpr std::string_view Protokollende{"Ende\0", 5};
constexpr std::int64_t Protokollgrenze = 64 * 1024;

struct TProtokolleintrag {
    std::string ziel;
    std::string neu;
    std::string sicherung;
};

std::string Protokollname(const fs::path& ziel) {
    return (ziel.parent_path() / (EigenerAnfang(ziel) + "ersatz")).string();
}

std::optional<std::vector<TProtokolleintrag>> ProtokollLesen(std::string_view bytes) {
    if (!bytes.starts_with(Protokollkopf) || !bytes.ends_with(Protokollende)) {
        return std::nullopt;
    }
    bytes.remove_prefix(Protokollkopf.size());
    bytes.remove_suffix(Protokollende.size());
    std::vector<std::string> teile;
    while (!bytes.empty()) {
        const std::size_t ende = bytes.find('\0');
        if (ende == std::string_view::npos) {
            return std::nullopt;
        }
        teile.emplace_back(bytes.substr(0, ende));
        bytes.remove_prefix(ende + 1);
    }
    if (teile.empty() || teile.size() % 3 != 0) {
        return std::nullopt;
    }
    std::vector<TProtokolleintrag> eintraege;
    for (std::size_t i = 0; i < teile.size(); i += 3) {
        eintraege.push_back({teile[i], teile[i + 1], teile[i + 2]});
    }
    return eintraege;
}

// True when `datei` is a name FreierName gives beside `ziel` with `endung`: only files the
// replacement made itself are ever renamed or removed on a journal's word.
bool EigenerName(const std::string& datei, const fs::path& ziel, std::string_view endung) {
    const fs::path pfad(datei);
    if (!ziel.is_absolute() || pfad.parent_path() != ziel.parent_path()) {
        return false;
    }
    const std::string name = pfad.filename().string();
    const std::string anfang = EigenerAnfang(ziel);
    constexpr std::size_t Ziffern = 8;
    if (name.size() != anfang.size() + Ziffern + endung.size() || !name.starts_with(anfang) ||
        !name.ends_with(endung)) {
        return false;
    }
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(anfang.size()),
                       name.begin() + static_cast<std::ptrdiff_t>(anfang.size() + Ziffern),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool RegulaereDatei(const std::string& name) {
    struct stat st {};
    return ::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void OrdnerDerZieleSynchronisieren(const std::vector<std::string>& ziele) {
    std::set<std::string> ordner;
    for (const std::string& z : ziele) {
        ordner.insert(fs::path(z).parent_path().string());
    }
    for (const std::string& o : ordner) {
        OrdnerSynchronisieren(o);
    }
}

} // namespace

TDateiersatz::TDateiersatz(TSatzDatei& datei, std::string ziel, TZielart art)
    : datei_(datei)
    , name_(std::move(ziel))
    , art_(art) {}

TDateiersatz::~TDateiersatz() {
    if (!neu_.empty()) {
        datei_.Verwerfen();
        Entfernen(neu_);
    }
}

void TDateiersatz::Anlegen(std::size_t satzgroesse) {
    EAPruefpunkt("pruefen");
    if (name_.empty()) {
        throw EEAFehler("kein Dateiname", ENOENT);
    }
    std::error_code fehler;
    const fs::path pfad = fs::weakly_canonical(fs::absolute(name_, fehler), fehler);
    if (fehler) {
        throw EEAFehler("'" + name_ + "': " + fehler.message(), fehler.value());
    }
    ziel_ = pfad.string();

    unsigned modus = 0666;
    struct stat st {};
    if (::stat(ziel_.c_str(), &st) == 0) {
        if (art_ == TZielart::NurNeu) {
            throw EEAFehler("'" + ziel_ + "' gibt es schon", EEXIST);
        }
        if (!S_ISREG(st.st_mode)) {
            throw EEAFehler("'" + ziel_ + "' ist keine Datei", EINVAL);
        }
        if (::faccessat(AT_FDCWD, ziel_.c_str(), W_OK, AT_EACCESS) != 0) {
            throw EEAFehler("'" + ziel_ + "' ist schreibgeschützt", errno);
        }
        zielVorhanden_ = true;
        modus = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        throw EEAFehler("'" + ziel_ + "' nicht prüfbar", errno);
    }

    for (int versuch = 1;; ++versuch) {
        neu_ = FreierName(pfad, ".neu");
        datei_.Zuordnen(neu_);
        try {
            datei_.NeuAnlegen(satzgroesse, 0666);
            break;
        } catch (const EEAFehler& e) {
            neu_.clear();
            if (e.Fehlernummer() != EEXIST || versuch >= Versuche) {
                throw;
            }
        }
    }
    if (zielVorhanden_) {
        datei_.RechteSetzen(modus);
    }
}

void TDateiersatz::Zuruecklegen() noexcept {
    if (!sicherung_.empty()) {
        if (eingesetzt_ || verschoben_) {
            // If even this fails, the old file stays under its second name: nothing is lost.
            if (ZurueckUmbenennen(sicherung_, ziel_)) {
                sicherung_.clear();
            }
        } else {
            Entfernen(sicherung_);
            sicherung_.clear();
        }
    } else if (eingesetzt_) {
        Entfernen(ziel_); // there was no old file
    }
    eingesetzt_ = false;
    verschoben_ = false;
}

namespace {

// Keeps the old target under a second name, so that it can be put back. `sicherung` is set
// only once that name holds the old file.
void Sichern(const std::string& ziel, std::string& sicherung, bool& verschoben) {
    for (int versuch = 1;; ++versuch) {
        const std::string name = FreierName(ziel, ".alt");
        try {
            Verknuepfen(ziel, name);
            sicherung = name;
            return;
        } catch (const EEAFehler& e) {
            if (e.Fehlernummer() == EEXIST && versuch < Versuche) {
                continue;
            }
        }
        // No second link possible (for example a file system without hard links): move the
        // old file aside instead.
        Umbenennen(ziel, name);
        sicherung = name;
        verschoben = true;
        return;
    }
}

} // namespace

namespace {

// Writes the journal under a fresh name, puts it in place beside the last target and syncs
// the targets' folders, so that journal and second names are on the device before the first
// rename. `protokoll` is set as soon as the journal is in place. `datei` stays open and holds
// the journal locked, which tells every reader that this replacement is still running.
void ProtokollAnlegen(const std::vector<TProtokolleintrag>& eintraege,
                      const std::vector<std::string>& ziele, std::string& protokoll,
                      TSatzDatei& datei) {
    std::string bytes(Protokollkopf);
    for (const TProtokolleintrag& e : eintraege) {
        for (const std::string* teil : {&e.ziel, &e.neu, &e.sicherung}) {
            bytes += *teil;
            bytes += '\0';
        }
    }
    bytes += Protokollende;

    const fs::path letztesZiel(eintraege.back().ziel);
    const std::string name = Protokollname(letztesZiel);
    const std::string neu = FreierName(letztesZiel, ".ersatz-neu");
    datei.Zuordnen(neu);
    try {
        datei.NeuAnlegen(bytes.size(), 0600);
        // Locked before it has its name: no reader ever sees it unheld while this runs.
        datei.Sperren();
        datei.Schreiben({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
        datei.Leeren();
        datei.Synchronisieren();
        Umbenennen(neu, name);
    } catch (...) {
        datei.Verwerfen();
        Entfernen(neu);
        throw;
    }
    protokoll = name;
    OrdnerDerZieleSynchronisieren(ziele);
}

} // namespace

void Einsetzen(std::span<TDateiersatz* const> ersaetze) {
    for (std::size_t i = 0; i < ersaetze.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (ersaetze[i]->ziel_ == ersaetze[j]->ziel_) {
                throw EEAFehler("'" + ersaetze[i]->ziel_ + "' ist zweimal Ziel", EINVAL);
            }
        }
    }
    for (TDateiersatz* e : ersaetze) {
        e->datei_.Leeren();
        e->datei_.Synchronisieren();
        e->datei_.Schliessen();
    }
    std::vector<std::string> ziele;
    for (const TDateiersatz* e : ersaetze) {
        ziele.push_back(e->ziel_);
    }
    std::string protokoll;
    // Open and locked from before the journal has its name until after it is gone.
    TSatzDatei protokolldatei;
    try {
        for (TDateiersatz* e : ersaetze) {
            if (e->zielVorhanden_) {
                Sichern(e->ziel_, e->sicherung_, e->verschoben_);
            }
        }
        if (ersaetze.size() > 1) {
            std::vector<TProtokolleintrag> eintraege;
            for (const TDateiersatz* e : ersaetze) {
                eintraege.push_back({e->ziel_, e->neu_, e->sicherung_});
            }
            ProtokollAnlegen(eintraege, ziele, protokoll, protokolldatei);
        }
        for (TDateiersatz* e : ersaetze) {
            if (e->art_ == TZielart::NurNeu) {
                UmbenennenOhneErsetzen(e->neu_, e->ziel_);
            } else {
                Umbenennen(e->neu_, e->ziel_);
            }
            e->neu_.clear();
            e->eingesetzt_ = true;
        }
        OrdnerDerZieleSynchronisieren(ziele);
    } catch (...) {
        // The journal goes first: what it names is about to be put back.
        if (!protokoll.empty()) {
            Entfernen(protokoll);
        }
        for (auto e = ersaetze.rbegin(); e != ersaetze.rend(); ++e) {
            (*e)->Zuruecklegen();
        }
        throw;
    }
    // The journal last: a stop before it is completed again, which then only tidies up.
    for (TDateiersatz* e : ersaetze) {
        if (!e->sicherung_.empty()) {
            Entfernen(e->sicherung_);
            e->sicherung_.clear();
        }
    }
    if (!protokoll.empty()) {
        Entfernen(protokoll);
    }
    protokolldatei.Verwerfen();
}

namespace {

std::chrono::milliseconds wartezeit = Speicherwartezeit;
constexpr std::chrono::milliseconds Nachsehabstand{20};

bool Jung(const struct stat& st);

// Whether the writer of the journal open as `fd` still holds it. Where the file system cannot
// say, its age decides.
bool Gehalten(int fd) {
    struct flock sperre {};
    sperre.l_type = F_WRLCK;
    sperre.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_GETLK, &sperre) == 0) {
        return sperre.l_type != F_UNLCK;
    }
    struct stat st {};
    return ::fstat(fd, &st) != 0 || Jung(st);
}

// The journal beside the target `pfad`, held for completing it: nobody else completes it
// meanwhile. Empty when there is none. Waits while its writer holds it; EBUSY when the writer
// still holds it after the wait.
class TProtokollhalter {
public:
    explicit TProtokollhalter(const std::string& protokoll) {
        const auto ende = std::chrono::steady_clock::now() + wartezeit;
        for (;;) {
            if (Versuchen(protokoll)) {
                return;
            }
            if (std::chrono::steady_clock::now() >= ende) {
                throw EEAFehler("'" + protokoll + "' gehört zu einem Speichern, das noch läuft",
                                EBUSY);
            }
            std::this_thread::sleep_for(Nachsehabstand);
        }
    }
    ~TProtokollhalter() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    TProtokollhalter(const TProtokollhalter&) = delete;
    TProtokollhalter& operator=(const TProtokollhalter&) = delete;

private:
    // True when the journal is gone or now ours to complete.
    bool Versuchen(const std::string& protokoll) {
        const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
        bool schreibend = true;
        int fd = ::open(protokoll.c_str(), O_RDWR | flags);
        if (fd < 0 && errno == EACCES) {
            schreibend = false;
            fd = ::open(protokoll.c_str(), O_RDONLY | flags);
        }
        if (fd < 0) {
            if (errno == ENOENT) {
                return true;
            }
            throw EEAFehler("'" + protokoll + "' nicht lesbar", errno);
        }
        struct flock sperre {};
        sperre.l_type = schreibend ? F_WRLCK : F_RDLCK;
        sperre.l_whence = SEEK_SET;
        bool frei = false;
        if (::fcntl(fd, F_OFD_SETLK, &sperre) == 0) {
            // The name may have gone to another file meanwhile (the writer's end, a new save).
            struct stat offen {};
            struct stat benannt {};
            frei = ::fstat(fd, &offen) == 0 && ::lstat(protokoll.c_str(), &benannt) == 0 &&
                   offen.st_dev == benannt.st_dev && offen.st_ino == benannt.st_ino;
        } else if (errno != EAGAIN && errno != EACCES) {
            frei = !Gehalten(fd); // no locks here: by age
        }
        if (frei) {
            fd_ = fd;
            return true;
        }
        ::close(fd);
        return false;
    }

    int fd_ = -1;
};

// The journal beside `ziel` and what it says; nothing when there is none.
std::optional<TProtokollbefund> ProtokollAuswerten(const std::string& ziel) {
    if (ziel.empty()) {
        return std::nullopt;
    }
    std::error_code fehler;
    const fs::path pfad = fs::weakly_canonical(fs::absolute(ziel, fehler), fehler);
    if (fehler) {
        return std::nullopt;
    }
    TProtokollbefund befund;
    befund.Protokoll = Protokollname(pfad);
    struct stat st {};
    if (::lstat(befund.Protokoll.c_str(), &st) != 0) {
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode) || st.st_size <= 0 || st.st_size > Protokollgrenze) {
        return befund;
    }
    EAPruefpunkt("lesen");
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    // Read only: the record file opens for writing too, which a journal does not need.
    const int fd = ::open(befund.Protokoll.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        throw EEAFehler("'" + befund.Protokoll + "' nicht lesbar", errno);
    }
    std::size_t gelesen = 0;
    while (gelesen < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + gelesen, bytes.size() - gelesen);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            const int nummer = n < 0 ? errno : EIO;
            ::close(fd);
            throw EEAFehler("'" + befund.Protokoll + "' nicht lesbar", nummer);
        }
        gelesen += static_cast<std::size_t>(n);
    }
    ::close(fd);

    const auto eintraege = ProtokollLesen(bytes);
    if (!eintraege || eintraege->back().ziel != pfad.string()) {
        return befund;
    }
    for (const TProtokolleintrag& e : *eintraege) {
        if (!EigenerName(e.neu, e.ziel, ".neu") ||
            (!e.sicherung.empty() && !EigenerName(e.sicherung, e.ziel, ".alt"))) {
            return befund;
        }
    }
    befund.Eigenes = true;
    for (const TProtokolleintrag& e : *eintraege) {
        befund.Ziele.push_back(e.ziel);
        struct stat neu {};
        if (::lstat(e.neu.c_str(), &neu) == 0 && S_ISREG(neu.st_mode)) {
            const bool ohneAlteDatei = e.sicherung.empty();
            struct stat ziel {};
            if (ohneAlteDatei && ::lstat(e.ziel.c_str(), &ziel) == 0) {
                if (neu.st_dev == ziel.st_dev && neu.st_ino == ziel.st_ino) {
                    // Put in place by a second name, the first not yet removed.
                    befund.Entfernen.push_back(e.neu);
                    continue;
                }
                befund.Besetzt.push_back(e.ziel);
            }
            befund.Einsetzen.push_back({e.neu, e.ziel, ohneAlteDatei});
        }
        if (!e.sicherung.empty()) {
            befund.Entfernen.push_back(e.sicherung);
        }
    }
    return befund;
}

} // namespace

std::optional<TProtokollbefund> ProtokollFinden(const std::string& ziel) {
    return ProtokollAuswerten(ziel);
}

void Nachholen(const std::string& ziel) {
    const auto pfad = [&]() -> std::optional<fs::path> {
        std::error_code fehler;
        fs::path p = fs::weakly_canonical(fs::absolute(ziel, fehler), fehler);
        return fehler || ziel.empty() ? std::nullopt : std::optional(p);
    }();
    if (!pfad) {
        return;
    }
    // Another's running save is waited for, never completed.
    const TProtokollhalter halter(Protokollname(*pfad));
    const auto befund = ProtokollAuswerten(ziel);
    if (!befund || !befund->Eigenes) {
        return;
    }
    if (!befund->Besetzt.empty()) {
        throw EEAFehler("'" + befund->Besetzt.front() +
                            "' ist seit dem abgebrochenen Speichern entstanden und bleibt",
                        EEXIST);
    }
    for (const TEinzusetzen& e : befund->Einsetzen) {
        // Also between the look above and now, a file that appears there stays.
        if (e.OhneAlteDatei) {
            UmbenennenOhneErsetzen(e.Neu, e.Ziel);
        } else {
            Umbenennen(e.Neu, e.Ziel);
        }
    }
    OrdnerDerZieleSynchronisieren(befund->Ziele);
    for (const std::string& alt : befund->Entfernen) {
        Entfernen(alt);
    }
    Entfernen(befund->Protokoll);
}

namespace {

std::int64_t alterInSekunden = Ueberbleibselalter.count();

// Changed within the age of a leftover: the newer of the content's and the entry's time, since
// a link or a rename counts as a change.
bool Jung(const struct stat& st) {
    const std::time_t geaendert = std::max(st.st_mtim.tv_sec, st.st_ctim.tv_sec);
    // Not time(): its coarse second can lag a file's fine stamp, making a file from the future.
    timespec jetzt{};
    ::clock_gettime(CLOCK_REALTIME, &jetzt);
    return jetzt.tv_sec - geaendert < alterInSekunden;
}

// Hidden names of ours beside `ziel`, with what they are.
std::vector<TUeberbleibsel> UeberbleibselAuflisten(const fs::path& ziel) {
    std::vector<TUeberbleibsel> gefunden;
    DIR* ordner = ::opendir(ziel.parent_path().c_str());
    if (ordner == nullptr) {
        return gefunden;
    }
    constexpr std::pair<std::string_view, TUeberbleibsel::TArt> arten[] = {
        {".neu", TUeberbleibsel::TArt::Neu},
        {".ersatz-neu", TUeberbleibsel::TArt::Protokollentwurf},
        {".alt", TUeberbleibsel::TArt::Alt}};
    const std::string anfang = EigenerAnfang(ziel);
    while (const dirent* eintrag = ::readdir(ordner)) {
        const std::string_view name(eintrag->d_name);
        if (!name.starts_with(anfang)) {
            continue;
        }
        const std::string pfad = (ziel.parent_path() / std::string(name)).string();
        for (const auto& [endung, art] : arten) {
            if (EigenerName(pfad, ziel, endung) && RegulaereDatei(pfad)) {
                gefunden.push_back({pfad, art});
                break;
            }
        }
    }
    ::closedir(ordner);
    std::sort(gefunden.begin(), gefunden.end(), [](const auto& a, const auto& b) {
        return std::tie(a.Art, a.Name) < std::tie(b.Art, b.Name);
    });
    return gefunden;
}

void Einordnen(TUeberbleibsel& u, const fs::path& ziel) {
    struct stat st {};
    if (::lstat(u.Name.c_str(), &st) != 0) {
        u.Jung = true; // gone or changing: not ours to touch now
        return;
    }
    u.Jung = Jung(st);
    if (u.Art == TUeberbleibsel::TArt::Alt) {
        struct stat z {};
        u.EinzigeKopie =
            ::stat(ziel.c_str(), &z) != 0 || z.st_dev != st.st_dev || z.st_ino != st.st_ino;
    }
}

std::optional<fs::path> Absolut(const std::string& ziel) {
    if (ziel.empty()) {
        return std::nullopt;
    }
    std::error_code fehler;
    fs::path pfad = fs::weakly_canonical(fs::absolute(ziel, fehler), fehler);
    if (fehler) {
        return std::nullopt;
    }
    return pfad;
}

} // namespace

std::vector<TUeberbleibsel> UeberbleibselFinden(const std::string& ziel) {
    const auto pfad = Absolut(ziel);
    if (!pfad) {
        return {};
    }
    std::vector<TUeberbleibsel> gefunden = UeberbleibselAuflisten(*pfad);
    for (TUeberbleibsel& u : gefunden) {
        Einordnen(u, *pfad);
    }
    return gefunden;
}

void UeberbleibselEntfernen(std::span<const std::string> ziele) {
    if (ziele.empty()) {
        return;
    }
    try {
        const auto letztes = Absolut(ziele.back());
        struct stat st {};
        if (!letztes || ::lstat(Protokollname(*letztes).c_str(), &st) == 0) {
            return; // a journal that was not completed: everything stays for a look
        }
        for (const std::string& ziel : ziele) {
            for (const TUeberbleibsel& u : UeberbleibselFinden(ziel)) {
                if (u.Entfernbar()) {
                    Entfernen(u.Name);
                }
            }
        }
    } catch (const std::exception&) {
        // Tidying up is no reason to fail a load or a save.
    }
}

void UeberbleibselalterSetzen(std::optional<std::chrono::seconds> alter) {
    alterInSekunden = alter.value_or(Ueberbleibselalter).count();
}

bool SpeichernLaeuft(const std::string& ziel) {
    const auto pfad = Absolut(ziel);
    if (!pfad) {
        return false;
    }
    const std::string protokoll = Protokollname(*pfad);
    const int fd =
        ::open(protokoll.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        struct stat st {};
        // Another's journal that we may not open: its age tells.
        return errno != ENOENT && ::lstat(protokoll.c_str(), &st) == 0 && Jung(st);
    }
    const bool laeuft = Gehalten(fd);
    ::close(fd);
    return laeuft;
}

bool SpeichernAbwarten(const std::string& ziel) {
    const auto ende = std::chrono::steady_clock::now() + wartezeit;
    while (SpeichernLaeuft(ziel)) {
        if (std::chrono::steady_clock::now() >= ende) {
            return false;
        }
        std::this_thread::sleep_for(Nachsehabstand);
    }
    return true;
}

void SpeicherwartezeitSetzen(std::optional<std::chrono::milliseconds> zeit) {
    wartezeit = zeit.value_or(Speicherwartezeit);
}

} // namespace plattform

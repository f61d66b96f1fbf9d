#include "Dateiersatz.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plattform {

namespace {

namespace fs = std::filesystem;

constexpr int Versuche = 100;

// A name beside `ziel` that does not exist yet. Hidden, and recognisably ours.
std::string FreierName(const fs::path& ziel, const char* endung) {
    static std::mt19937_64 zufall{std::random_device{}() ^
                                  (static_cast<std::uint64_t>(::getpid()) << 32)};
    // Keep the name within the usual limit of 255 bytes.
    const std::string basis = ziel.filename().string().substr(0, 200);
    for (int versuch = 0; versuch < Versuche; ++versuch) {
        char zusatz[17];
        std::snprintf(zusatz, sizeof zusatz, "%08llx",
                      static_cast<unsigned long long>(zufall() & 0xffffffffu));
        const fs::path kandidat = ziel.parent_path() / ("." + basis + "." + zusatz + endung);
        struct stat st {};
        if (::lstat(kandidat.c_str(), &st) != 0 && errno == ENOENT) {
            return kandidat.string();
        }
    }
    throw EEAFehler("kein freier Name neben '" + ziel.string() + "'", EEXIST);
}

} // namespace

TDateiersatz::TDateiersatz(TSatzDatei& datei, std::string ziel)
    : datei_(datei)
    , name_(std::move(ziel)) {}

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
    try {
        for (TDateiersatz* e : ersaetze) {
            if (e->zielVorhanden_) {
                Sichern(e->ziel_, e->sicherung_, e->verschoben_);
            }
        }
        for (TDateiersatz* e : ersaetze) {
            Umbenennen(e->neu_, e->ziel_);
            e->neu_.clear();
            e->eingesetzt_ = true;
        }
        std::set<std::string> ordner;
        for (TDateiersatz* e : ersaetze) {
            ordner.insert(fs::path(e->ziel_).parent_path().string());
        }
        for (const std::string& o : ordner) {
            OrdnerSynchronisieren(o);
        }
    } catch (...) {
        for (auto e = ersaetze.rbegin(); e != ersaetze.rend(); ++e) {
            (*e)->Zuruecklegen();
        }
        throw;
    }
    for (TDateiersatz* e : ersaetze) {
        if (!e->sicherung_.empty()) {
            Entfernen(e->sicherung_);
            e->sicherung_.clear();
        }
    }
}

} // namespace plattform

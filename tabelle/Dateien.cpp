#include "Dateien.h"

#include "kern/Dateiersatz.h"
#include "kern/SatzDatei.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tabelle {

std::string DateiLesen(const std::string& name) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw plattform::EEAFehler("'" + name + "': " + std::strerror(errno), errno);
    }
    const auto fehler = [&](int nummer) {
        ::close(fd);
        throw plattform::EEAFehler("'" + name + "': " + std::strerror(nummer), nummer);
    };
    // Read into room of the file's size, so that a large file is not copied as it grows.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        fehler(errno);
    }
    std::string inhalt(S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) : 0, '\0');
    std::size_t gelesen = 0;
    for (;;) {
        if (gelesen == inhalt.size()) {
            // A file that grew since, or one whose size the system does not tell.
            inhalt.resize(std::max<std::size_t>(2 * inhalt.size(), 1 << 16));
        }
        const ssize_t n = ::read(fd, inhalt.data() + gelesen, inhalt.size() - gelesen);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            fehler(errno);
        }
        gelesen += static_cast<std::size_t>(n);
    }
    ::close(fd);
    inhalt.resize(gelesen);
    return inhalt;
}

bool NameBelegt(const std::string& name) {
    struct stat st {};
    // What cannot be looked at counts as taken; a name whose folder is missing is free, and
    // writing it fails later with its own message.
    return ::lstat(name.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

void DateienErsetzen(std::span<const TAusgabe> ausgaben, plattform::TZielart art) {
    if (ausgaben.empty()) {
        return;
    }
    // A replacement that ended between its renames is completed first; its journal lies
    // beside the last target. Then what stopped replacements left is cleared away.
    plattform::Nachholen(ausgaben.back().Name);
    std::vector<std::string> namen;
    for (const TAusgabe& ausgabe : ausgaben) {
        namen.push_back(ausgabe.Name);
    }
    plattform::UeberbleibselEntfernen(namen);
    std::vector<std::unique_ptr<plattform::TSatzDatei>> dateien;
    std::vector<std::unique_ptr<plattform::TDateiersatz>> ersaetze;
    std::vector<plattform::TDateiersatz*> zeiger;
    for (const TAusgabe& ausgabe : ausgaben) {
        dateien.push_back(std::make_unique<plattform::TSatzDatei>());
        ersaetze.push_back(
            std::make_unique<plattform::TDateiersatz>(*dateien.back(), ausgabe.Name, art));
        zeiger.push_back(ersaetze.back().get());
        // The whole content is one record.
        ersaetze.back()->Anlegen(std::max<std::size_t>(ausgabe.Inhalt.size(), 1));
        if (!ausgabe.Inhalt.empty()) {
            dateien.back()->Schreiben(
                std::span(reinterpret_cast<const unsigned char*>(ausgabe.Inhalt.data()),
                          ausgabe.Inhalt.size()));
        }
    }
    plattform::Einsetzen(zeiger);
}

} // namespace tabelle

/*
 * Works out a file's identity. TPruefsumme keeps an XXH3 64-bit streaming state in a heap-held
 * struct and counts the bytes it is fed. DateikennungLesen opens the file read-only, reads it
 * through such a checksum in 64 KiB blocks, and then lets KennungVon add fstat's device, inode and
 * time. A missing path or a file that is not a regular file gives an identity with Vorhanden
 * false. A failing open, fstat or read throws EEAFehler with errno and the name.
 */
#include "Dateikennung.h"

#include "SatzDatei.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

namespace plattform {

// Keeps XXH3_state_t out of the header, which only declares this struct.
struct TPruefsumme::TZustand {
    XXH3_state_t* zustand = nullptr;
};

TPruefsumme::TPruefsumme()
    : zustand_(std::make_unique<TZustand>()) {
    // XXH3_createState returns null when it cannot allocate, which is turned into std::bad_alloc.
    // The reset must come before the first update.
    zustand_->zustand = XXH3_createState();
    if (zustand_->zustand == nullptr) {
        throw std::bad_alloc();
    }
    XXH3_64bits_reset(zustand_->zustand);
}

TPruefsumme::~TPruefsumme() {
    // A moved-from object has no zustand_, so its state is not freed a second time.
    if (zustand_) {
        XXH3_freeState(zustand_->zustand);
    }
}

TPruefsumme::TPruefsumme(TPruefsumme&&) noexcept = default;
// The own state is freed before the other's is taken. Afterwards andere has no state left and may
// only be destroyed or assigned to.
TPruefsumme& TPruefsumme::operator=(TPruefsumme&& andere) noexcept {
    if (this != &andere) {
        if (zustand_) {
            XXH3_freeState(zustand_->zustand);
        }
        zustand_ = std::move(andere.zustand_);
        bytes_ = andere.bytes_;
    }
    return *this;
}

void TPruefsumme::Hinzufuegen(std::span<const unsigned char> bytes) {
    XXH3_64bits_update(zustand_->zustand, bytes.data(), bytes.size());
    // The running count of bytes fed. KennungVon reports it as the size.
    bytes_ += bytes.size();
}

std::uint64_t TPruefsumme::Wert() const {
    // Taking the digest leaves the stream open, so more bytes may still be added afterwards.
    return XXH3_64bits_digest(zustand_->zustand);
}

namespace {

TDateikennung AusStat(const struct stat& st) {
    TDateikennung kennung;
    // Only a regular file counts as there. The other fields are filled whatever the type.
    kennung.Vorhanden = S_ISREG(st.st_mode);
    kennung.Geraet = static_cast<std::uint64_t>(st.st_dev);
    kennung.Inode = static_cast<std::uint64_t>(st.st_ino);
    kennung.Groesse = static_cast<std::int64_t>(st.st_size);
    kennung.GeaendertSekunden = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    kennung.GeaendertNanosekunden = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    return kennung;
}

[[noreturn]] void Fehler(const std::string& name, int nummer) {
    throw EEAFehler("lesen '" + name + "': " + std::strerror(nummer), nummer, name);
}

} // namespace

TDateikennung KennungVon(int fd, const std::string& name, const TPruefsumme& pruefsumme) {
    struct stat st {};
    // The stat comes from the same descriptor the bytes were read from, so a rename of the path
    // meanwhile cannot mix two files.
    if (::fstat(fd, &st) != 0) {
        Fehler(name, errno);
    }
    TDateikennung kennung = AusStat(st);
    kennung.Pruefsumme = pruefsumme.Wert();
    // What passed is what counts: a file that grew or shrank meanwhile has another content.
    kennung.Groesse = static_cast<std::int64_t>(pruefsumme.Bytes());
    return kennung;
}

TDateikennung DateikennungLesen(const std::string& name) {
    // O_NONBLOCK keeps opening a FIFO from waiting for a writer, and O_NOCTTY keeps a terminal
    // from becoming the controlling one. The regular-file check below skips both kinds anyway.
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // The file is missing, or a part of the path is not a folder: an empty identity, not a
        // failure.
        if (errno == ENOENT || errno == ENOTDIR) {
            return {};
        }
        Fehler(name, errno);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // errno is saved first, since close may change it.
        const int nummer = errno;
        ::close(fd);
        Fehler(name, nummer);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return {};
    }
    TPruefsumme pruefsumme;
    std::array<unsigned char, 64 * 1024> puffer{};
    for (;;) {
        const ssize_t n = ::read(fd, puffer.data(), puffer.size());
        // A read interrupted by a signal is simply repeated.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            const int nummer = errno;
            ::close(fd);
            Fehler(name, nummer);
        }
        if (n == 0) {
            break;
        }
        pruefsumme.Hinzufuegen({puffer.data(), static_cast<std::size_t>(n)});
    }
    TDateikennung kennung;
    // KennungVon may throw, so the descriptor is closed before the failure is passed on.
    try {
        kennung = KennungVon(fd, name, pruefsumme);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    return kennung;
}

} // namespace plattform

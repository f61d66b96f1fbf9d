// A library for LD_PRELOAD that writes every call of the program to the file system functions
// that matter for durability into the file named by KARTEIWART_AUFRUFPROTOKOLL, one line per
// call, tab-separated: the function, the descriptor, the result, then the paths (absolute).
// The calls themselves go on to the C library unchanged.

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

namespace {

// RTLD_NEXT finds the next definition after this library in the lookup order, normally the C
// library's, so calling it does not re-enter these wrappers.
template <typename F> F Echt(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

using TWrite = ssize_t (*)(int, const void*, size_t);
using TOpenat = int (*)(int, const char*, int, ...);

// Cached once in a function-local static; Schreiben sends its own lines through this pointer, so
// logging bypasses the write wrapper and cannot recurse into it.
TWrite echtesWrite() {
    static const TWrite f = Echt<TWrite>("write");
    return f;
}

// -2 means not yet tried. Afterwards fd holds the log descriptor, or -1 when the variable is unset
// or the open failed, and -1 is kept, so no further attempt is made. The real openat is used so
// that opening the log is not logged itself.
int Protokoll() {
    static int fd = -2;
    if (fd == -2) {
        const char* name = std::getenv("KARTEIWART_AUFRUFPROTOKOLL");
        static const TOpenat oeffnen = Echt<TOpenat>("openat");
        fd = name != nullptr
                 ? oeffnen(AT_FDCWD, name, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600)
                 : -1;
    }
    return fd;
}

// `pfad` as an absolute path: relative ones against `ordnerFd` or the current folder.
void Absolut(int ordnerFd, const char* pfad, char* ziel, std::size_t groesse) {
    // A missing path prints as -, so every line keeps all its columns.
    if (pfad == nullptr) {
        std::snprintf(ziel, groesse, "-");
        return;
    }
    if (pfad[0] == '/') {
        std::snprintf(ziel, groesse, "%s", pfad);
        return;
    }
    char ordner[PATH_MAX] = "?";
    if (ordnerFd == AT_FDCWD) {
        // getcwd leaves no usable text on failure, so the folder is reset to ?.
        if (::getcwd(ordner, sizeof ordner) == nullptr) {
            std::snprintf(ordner, sizeof ordner, "?");
        }
    } else {
        // The folder of a directory descriptor comes from its /proc/self/fd link. readlink does
        // not terminate the text, so its count places the terminator, and a failure gives an empty
        // folder. For example, descriptor 5 linked to /tmp/x with a.txt gives /tmp/x/a.txt, or
        // /a.txt if the lookup failed.
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", ordnerFd);
        const ssize_t n = ::readlink(link, ordner, sizeof ordner - 1);
        ordner[n > 0 ? n : 0] = '\0';
    }
    std::snprintf(ziel, groesse, "%s/%s", ordner, pfad);
}

void Schreiben(const char* art, long fd, long ergebnis, int ordnerA = AT_FDCWD,
               const char* a = nullptr, int ordnerB = AT_FDCWD, const char* b = nullptr,
               long flags = 0) {
    const int protokoll = Protokoll();
    if (protokoll < 0) {
        return;
    }
    // errno is saved first and restored last because getcwd, readlink and snprintf may change it,
    // while the caller of the wrapped function must see the errno of its own call.
    const int fehler = errno;
    char pa[PATH_MAX + 8];
    char pb[PATH_MAX + 8];
    Absolut(ordnerA, a, pa, sizeof pa);
    Absolut(ordnerB, b, pb, sizeof pb);
    char zeile[3 * PATH_MAX];
    // Columns are tag, descriptor, result, flags (0 when none were passed), first path and second
    // path.
    const int n = std::snprintf(zeile, sizeof zeile, "%s\t%ld\t%ld\t%ld\t%s\t%s\n", art, fd,
                                ergebnis, flags, pa, pb);
    if (n > 0) {
        echtesWrite()(protokoll, zeile, static_cast<std::size_t>(n));
    }
    errno = fehler;
}

// The mode argument is present only when O_CREAT or O_TMPFILE is set; it is read as int because a
// variadic mode_t is promoted, and 0 is passed on otherwise.
mode_t Modus(int flags, va_list& args) {
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

} // namespace

extern "C" {

int openat(int ordner, const char* pfad, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t modus = Modus(flags, args);
    va_end(args);
    static const TOpenat f = Echt<TOpenat>("openat");
    const int fd = f(ordner, pfad, flags, modus);
    // The descriptor also serves as the result, so a failed open shows -1 in both columns next to
    // its flags and resolved path.
    Schreiben("open", fd, fd, ordner, pfad, AT_FDCWD, nullptr, flags);
    return fd;
}

int openat64(int ordner, const char* pfad, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t modus = Modus(flags, args);
    va_end(args);
    static const TOpenat f = Echt<TOpenat>("openat64");
    const int fd = f(ordner, pfad, flags, modus);
    Schreiben("open", fd, fd, ordner, pfad, AT_FDCWD, nullptr, flags);
    return fd;
}

int open(const char* pfad, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t modus = Modus(flags, args);
    va_end(args);
    using TOpen = int (*)(const char*, int, ...);
    static const TOpen f = Echt<TOpen>("open");
    const int fd = f(pfad, flags, modus);
    Schreiben("open", fd, fd, AT_FDCWD, pfad, AT_FDCWD, nullptr, flags);
    return fd;
}

int open64(const char* pfad, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t modus = Modus(flags, args);
    va_end(args);
    using TOpen = int (*)(const char*, int, ...);
    static const TOpen f = Echt<TOpen>("open64");
    const int fd = f(pfad, flags, modus);
    Schreiben("open", fd, fd, AT_FDCWD, pfad, AT_FDCWD, nullptr, flags);
    return fd;
}

// glibc's fortified open entry points take no mode; they are logged under the same open tag.
int __open_2(const char* pfad, int flags) {
    using TOpen2 = int (*)(const char*, int);
    static const TOpen2 f = Echt<TOpen2>("__open_2");
    const int fd = f(pfad, flags);
    Schreiben("open", fd, fd, AT_FDCWD, pfad, AT_FDCWD, nullptr, flags);
    return fd;
}

int __open64_2(const char* pfad, int flags) {
    using TOpen2 = int (*)(const char*, int);
    static const TOpen2 f = Echt<TOpen2>("__open64_2");
    const int fd = f(pfad, flags);
    Schreiben("open", fd, fd, AT_FDCWD, pfad, AT_FDCWD, nullptr, flags);
    return fd;
}

ssize_t write(int fd, const void* daten, size_t n) {
    // Logs after the real write, so the result column shows the bytes written or -1.
    const ssize_t ergebnis = echtesWrite()(fd, daten, n);
    Schreiben("write", fd, static_cast<long>(ergebnis));
    return ergebnis;
}

int fsync(int fd) {
    using TF = int (*)(int);
    static const TF f = Echt<TF>("fsync");
    const int ergebnis = f(fd);
    Schreiben("fsync", fd, ergebnis);
    return ergebnis;
}

int fdatasync(int fd) {
    using TF = int (*)(int);
    static const TF f = Echt<TF>("fdatasync");
    const int ergebnis = f(fd);
    // fdatasync is logged under the fsync tag, so the log does not tell the two apart.
    Schreiben("fsync", fd, ergebnis);
    return ergebnis;
}

int close(int fd) {
    using TF = int (*)(int);
    static const TF f = Echt<TF>("close");
    Schreiben("close", fd, 0); // before: the descriptor may be reused at once
    return f(fd);
}

int rename(const char* alt, const char* neu) {
    using TF = int (*)(const char*, const char*);
    static const TF f = Echt<TF>("rename");
    const int ergebnis = f(alt, neu);
    // rename has no descriptor, so that column is -1, and both paths are resolved against the
    // current folder.
    Schreiben("rename", -1, ergebnis, AT_FDCWD, alt, AT_FDCWD, neu);
    return ergebnis;
}

int renameat(int ordnerA, const char* alt, int ordnerB, const char* neu) {
    using TF = int (*)(int, const char*, int, const char*);
    static const TF f = Echt<TF>("renameat");
    const int ergebnis = f(ordnerA, alt, ordnerB, neu);
    Schreiben("rename", -1, ergebnis, ordnerA, alt, ordnerB, neu);
    return ergebnis;
}

int renameat2(int ordnerA, const char* alt, int ordnerB, const char* neu, unsigned flags) {
    using TF = int (*)(int, const char*, int, const char*, unsigned);
    static const TF f = Echt<TF>("renameat2");
    const int ergebnis = f(ordnerA, alt, ordnerB, neu, flags);
    // The renameat2 flags fill the flags column.
    Schreiben("rename", -1, ergebnis, ordnerA, alt, ordnerB, neu, static_cast<long>(flags));
    return ergebnis;
}

int link(const char* alt, const char* neu) {
    using TF = int (*)(const char*, const char*);
    static const TF f = Echt<TF>("link");
    const int ergebnis = f(alt, neu);
    Schreiben("link", -1, ergebnis, AT_FDCWD, alt, AT_FDCWD, neu);
    return ergebnis;
}

int linkat(int ordnerA, const char* alt, int ordnerB, const char* neu, int flags) {
    using TF = int (*)(int, const char*, int, const char*, int);
    static const TF f = Echt<TF>("linkat");
    const int ergebnis = f(ordnerA, alt, ordnerB, neu, flags);
    Schreiben("link", -1, ergebnis, ordnerA, alt, ordnerB, neu, flags);
    return ergebnis;
}

int unlink(const char* pfad) {
    using TF = int (*)(const char*);
    static const TF f = Echt<TF>("unlink");
    const int ergebnis = f(pfad);
    Schreiben("unlink", -1, ergebnis, AT_FDCWD, pfad);
    return ergebnis;
}

int unlinkat(int ordner, const char* pfad, int flags) {
    using TF = int (*)(int, const char*, int);
    static const TF f = Echt<TF>("unlinkat");
    const int ergebnis = f(ordner, pfad, flags);
    // The unlinkat flags go into the flags column, and the second path prints as -.
    Schreiben("unlink", -1, ergebnis, ordner, pfad, AT_FDCWD, nullptr, flags);
    return ergebnis;
}

} // extern "C"

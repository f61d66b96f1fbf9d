#pragma once
// What a file was when it was read or written: where it lived (device and inode), its size and
// time of change, and a 64-bit checksum of its bytes. Two identities name the same content
// when both files exist with the same size and checksum; device, inode and time alone cannot
// say so, since a rewrite in place may keep them and a network share may change them.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace plattform {

// A running checksum (XXH3, 64 bits) over bytes as they pass.
class TPruefsumme {
public:
    TPruefsumme();
    ~TPruefsumme();
    TPruefsumme(TPruefsumme&&) noexcept;
    TPruefsumme& operator=(TPruefsumme&&) noexcept;
    TPruefsumme(const TPruefsumme&) = delete;
    TPruefsumme& operator=(const TPruefsumme&) = delete;

    void Hinzufuegen(std::span<const unsigned char> bytes);
    std::uint64_t Wert() const;
    std::uint64_t Bytes() const { return bytes_; }

private:
    struct TZustand;
    std::unique_ptr<TZustand> zustand_;
    std::uint64_t bytes_ = 0;
};

struct TDateikennung {
    bool Vorhanden = false; // a regular file was there
    std::uint64_t Geraet = 0;
    std::uint64_t Inode = 0;
    std::int64_t Groesse = 0;
    std::int64_t GeaendertSekunden = 0;
    std::int64_t GeaendertNanosekunden = 0;
    std::uint64_t Pruefsumme = 0;

    // The same content: both there, same size and checksum.
    bool GleicherInhalt(const TDateikennung& andere) const {
        return Vorhanden && andere.Vorhanden && Groesse == andere.Groesse &&
               Pruefsumme == andere.Pruefsumme;
    }
    // The same file: the same inode of the same device.
    bool GleicheDatei(const TDateikennung& andere) const {
        return Vorhanden && andere.Vorhanden && Geraet == andere.Geraet && Inode == andere.Inode;
    }
};

// The identity of the file open as `fd` (device, inode, size, time) with the checksum of the
// bytes that passed; EEAFehler when fstat fails.
TDateikennung KennungVon(int fd, const std::string& name, const TPruefsumme& pruefsumme);

// Reads the file `name` once, read-only, for its identity; not there (or not a regular file):
// Vorhanden false. EEAFehler when it is there but cannot be read.
TDateikennung DateikennungLesen(const std::string& name);

} // namespace plattform

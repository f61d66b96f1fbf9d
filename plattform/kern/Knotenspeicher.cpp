#include "Knotenspeicher.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#define KARTEIWART_VALGRIND_BEKANNT 1
#endif

namespace plattform {

bool SpeicherpruefungAktiv() {
    if constexpr (AdressSanitizer) {
        return true;
    }
#if defined(KARTEIWART_VALGRIND_BEKANNT)
    return RUNNING_ON_VALGRIND != 0;
#else
    return false;
#endif
}

bool TKnotenspeicher::Einzeln() const {
    return art_ == TArt::UnterPruefung && SpeicherpruefungAktiv();
}

TKnotenspeicher::~TKnotenspeicher() {
    // Every other block still holds a node.
    if (reserve_ != nullptr) {
        ::munmap(reserve_, Blockgroesse);
    }
}

void* TKnotenspeicher::AnfordernOhnePlatz() {
    if (!entschieden_) {
        einzeln_ = Einzeln();
        entschieden_ = true;
    }
    if (einzeln_) {
        void* k = ::operator new(knotengroesse_);
        ++lebend_;
        return k;
    }
    BlockNehmen();
    return Anfordern();
}

namespace {

// How much of a block made present in steps each step makes present.
constexpr std::size_t Schritt = std::size_t{64} << 10;

} // namespace

void TKnotenspeicher::Gefuellt(TBlock* b) {
    const std::size_t vorhanden = static_cast<std::size_t>(b->grenze - Anfang(b));
    if (vorhanden < ende_) {
        Vorbereiten(b, std::max<std::size_t>(1, std::min(Schritt, ende_ - vorhanden) / platz_));
        return;
    }
    Aushaengen(mitPlatz_, b);
    b->zustand = TZustand::Voll;
    wachsend_ = true;
}

// Makes the next `knoten` nodes behind the present ones present in one step.
void TKnotenspeicher::Vorbereiten(TBlock* b, std::size_t knoten) {
    unsigned char* const bis = b->grenze + knoten * platz_;
    // Whole pages, from the one the first new node starts in.
    const auto seite = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto von = reinterpret_cast<std::uintptr_t>(b->grenze) & ~(seite - 1);
    const auto ende = reinterpret_cast<std::uintptr_t>(bis);
#if defined(MADV_POPULATE_WRITE)
    ::madvise(reinterpret_cast<void*>(von), ende - von, MADV_POPULATE_WRITE);
#endif
    b->grenze = bis;
}

void TKnotenspeicher::Umordnen(TBlock* b) noexcept {
    if (b->lebend == 0) {
        if (b->zustand == TZustand::MitPlatz) {
            Aushaengen(mitPlatz_, b);
        } else if (b->zustand == TZustand::Beiseite) {
            Aushaengen(beiseite_, b);
        }
        // One empty block is kept, so that a single node put in and taken out again at the
        // edge of a block does not map and unmap a block each time.
        if (reserve_ == nullptr) {
            b->zustand = TZustand::Reserve;
            reserve_ = b;
        } else {
            ::munmap(b, Blockgroesse);
            --bloecke_;
        }
        if (lebend_ == 0) {
            wachsend_ = false;
        }
        return;
    }
    // The gap goes to the next node, unless a list is being built in blocks of its own.
    if (b->zustand == TZustand::Voll && eigeneBloecke_ > 0) {
        b->zustand = TZustand::Beiseite;
        Einhaengen(beiseite_, b);
    } else if (b->zustand == TZustand::Voll) {
        b->zustand = TZustand::MitPlatz;
        Einhaengen(mitPlatz_, b);
    } else if (b->zustand == TZustand::MitPlatz) {
        Aushaengen(mitPlatz_, b);
        Einhaengen(mitPlatz_, b);
    }
}

void TKnotenspeicher::BlockNehmen() {
    TBlock* b = reserve_;
    if (b != nullptr) {
        reserve_ = nullptr;
    } else {
        const bool vorab = wachsend_;
        b = BlockAbbilden(vorab);
        ++bloecke_;
        b->grenze = Anfang(b) + (vorab ? ende_ : erster_);
        if (!vorab) {
            Vorbereiten(b, std::max<std::size_t>(1, (Schritt - erster_) / platz_));
        }
    }
    b->frei = nullptr;
    b->neu = Anfang(b) + erster_;
    b->lebend = 0;
    b->zustand = TZustand::MitPlatz;
    Einhaengen(mitPlatz_, b);
}

TKnotenspeicher::TBlock* TKnotenspeicher::BlockAbbilden(bool vorab) {
    // Twice the size, so that a block aligned to its size lies inside; the rest goes back.
    void* roh = ::mmap(nullptr, 2 * Blockgroesse, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (roh == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto anfang = reinterpret_cast<std::uintptr_t>(roh);
    const std::uintptr_t block = (anfang + Blockgroesse - 1) & ~(Blockgroesse - 1);
    if (block > anfang) {
        ::munmap(roh, block - anfang);
    }
    if (block + Blockgroesse < anfang + 2 * Blockgroesse) {
        ::munmap(reinterpret_cast<void*>(block + Blockgroesse),
                 anfang + 2 * Blockgroesse - (block + Blockgroesse));
    }
    void* b = reinterpret_cast<void*>(block);
    if (vorab) {
        // One large page where the kernel offers them, and the whole block present now
        // rather than by a fault every few nodes. Where either is not offered, the block
        // works all the same, with faults as usual.
        ::madvise(b, Blockgroesse, MADV_HUGEPAGE);
#if defined(MADV_POPULATE_WRITE)
        ::madvise(b, Blockgroesse, MADV_POPULATE_WRITE);
#endif
    } else {
        // Small pages, also where the kernel would give large ones unasked: a small
        // collection takes only the pages it uses.
        ::madvise(b, Blockgroesse, MADV_NOHUGEPAGE);
    }
    return static_cast<TBlock*>(b);
}

void TKnotenspeicher::Einhaengen(TBlock*& liste, TBlock* b) {
    b->voriger = nullptr;
    b->naechster = liste;
    if (liste != nullptr) {
        liste->voriger = b;
    }
    liste = b;
}

void TKnotenspeicher::Aushaengen(TBlock*& liste, TBlock* b) {
    if (b->voriger != nullptr) {
        b->voriger->naechster = b->naechster;
    } else {
        liste = b->naechster;
    }
    if (b->naechster != nullptr) {
        b->naechster->voriger = b->voriger;
    }
}

TKnotenspeicher::TEigeneBloecke::TEigeneBloecke(TKnotenspeicher& speicher)
    : speicher_(speicher) {
    if (speicher_.eigeneBloecke_++ > 0) {
        return;
    }
    while (TBlock* b = speicher_.mitPlatz_) {
        Aushaengen(speicher_.mitPlatz_, b);
        b->zustand = TZustand::Beiseite;
        Einhaengen(speicher_.beiseite_, b);
    }
    speicher_.wachsend_ = false;
}

TKnotenspeicher::TEigeneBloecke::~TEigeneBloecke() {
    if (--speicher_.eigeneBloecke_ > 0) {
        return;
    }
    // Behind the blocks that hand out now, so that the list just built goes on in its own.
    TBlock* letzter = speicher_.mitPlatz_;
    while (letzter != nullptr && letzter->naechster != nullptr) {
        letzter = letzter->naechster;
    }
    while (TBlock* b = speicher_.beiseite_) {
        Aushaengen(speicher_.beiseite_, b);
        b->zustand = TZustand::MitPlatz;
        if (letzter == nullptr) {
            Einhaengen(speicher_.mitPlatz_, b);
        } else {
            b->voriger = letzter;
            b->naechster = nullptr;
            letzter->naechster = b;
        }
        letzter = b;
    }
}

} // namespace plattform

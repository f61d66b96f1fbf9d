#include "Knotenspeicher.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace plattform {

namespace {

// How much of a block made present in steps each step makes present.
constexpr std::size_t Schritt = std::size_t{64} << 10;

// From Linux 5.14 on; a kernel before answers EINVAL, whatever the headers say.
#if defined(MADV_POPULATE_WRITE)
constexpr int FaultsVorab = MADV_POPULATE_WRITE;
#else
constexpr int FaultsVorab = 23;
#endif

TKnotenspeicher::TVorhandenMachen vorhandenMachen = TKnotenspeicher::TVorhandenMachen::Ungeklaert;

std::size_t Seitengroesse() {
    static const auto seite = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return seite;
}

// Pages behind the nodes handed out: never handed out, so a zero written there changes
// nothing, but the sanitizer build has them poisoned.
__attribute__((no_sanitize("address"))) void SeitenBeschreiben(unsigned char* von,
                                                               unsigned char* bis) {
    for (unsigned char* p = von; p < bis; p += Seitengroesse()) {
        *static_cast<volatile unsigned char*>(p) = 0;
    }
}

// Makes the pages from `von` (at a page's start) to `bis` present.
void Vorhanden(unsigned char* von, unsigned char* bis) {
    using enum TKnotenspeicher::TVorhandenMachen;
    if (bis <= von) {
        return;
    }
    if (vorhandenMachen != Beschreiben) {
        if (::madvise(von, static_cast<std::size_t>(bis - von), FaultsVorab) == 0) {
            vorhandenMachen = Kernel;
            return;
        }
        // Any other failure: the pages come by faults as usual.
        if (errno != EINVAL || vorhandenMachen == Kernel) {
            return;
        }
        vorhandenMachen = Beschreiben;
    }
    // memcheck has these pages as not accessible; the writes are the storage's own.
    VALGRIND_DISABLE_ERROR_REPORTING;
    SeitenBeschreiben(von, bis);
    VALGRIND_ENABLE_ERROR_REPORTING;
}

unsigned char* SeiteAufrunden(unsigned char* p) {
    const std::size_t seite = Seitengroesse();
    return reinterpret_cast<unsigned char*>((reinterpret_cast<std::uintptr_t>(p) + seite - 1) &
                                            ~(seite - 1));
}

} // namespace

TKnotenspeicher::TVorhandenMachen TKnotenspeicher::VorhandenMachen() {
    return vorhandenMachen;
}

void TKnotenspeicher::VorhandenMachenErzwingen(TVorhandenMachen art) {
    vorhandenMachen = art;
}

TKnotenspeicher::~TKnotenspeicher() {
    // Every other block still holds a node, which memcheck reports if nothing points to it.
    if (reserve_ != nullptr) {
        BlockAbgeben(reserve_);
    }
    if (bloecke_ == 0) {
        delete[] eigene_;
        if (pool_) {
            VALGRIND_DESTROY_MEMPOOL(this);
        }
    }
}

void* TKnotenspeicher::AnfordernOhnePlatz() {
    BlockNehmen();
    return Anfordern();
}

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
    // The page the first new node starts in is present when a node before it shares it.
    Vorhanden(SeiteAufrunden(b->grenze), bis);
    b->grenze = bis;
}

std::size_t TKnotenspeicher::Anhang() const {
    return Aufrunden((KnotenJeBlock() + 63) / 64 * sizeof(std::uint64_t), Seitengroesse());
}

bool TKnotenspeicher::Eigener(TBlock* b) const {
    return std::binary_search(eigene_, eigene_ + eigeneZahl_, b);
}

void TKnotenspeicher::BlockPruefen(unsigned char* k) noexcept {
    TBlock* b = BlockVon(k);
    if (!Eigener(b)) {
        Verwerfen(k);
    }
    geprueft_ = b;
}

void TKnotenspeicher::Verwerfen(unsigned char* k) noexcept {
    TBlock* b = BlockVon(k);
    const char* grund = "schon freigegeben";
    if (!Eigener(b)) {
        grund = "nicht aus diesem Speicher";
    } else if (const auto versatz = static_cast<std::size_t>(k - Anfang(b));
               versatz < erster_ || versatz >= ende_ || (versatz - erster_) % platz_ != 0) {
        grund = "nicht am Anfang eines Knotens";
    } else if (k >= b->neu) {
        grund = "nie vergeben";
    }
    std::fprintf(stderr, "Knotenspeicher: %p ist kein lebender Knoten (%s), Freigabe abgebrochen\n",
                 static_cast<void*>(k), grund);
    std::fflush(stderr);
#if KARTEIWART_ADRESSPRUEFUNG
    // A released node or one never handed out is poisoned: AddressSanitizer reports the
    // access, with the stack of the release.
    if (__asan_address_is_poisoned(k) != 0) {
        __asan_report_error(__builtin_return_address(0), __builtin_frame_address(0),
                            __builtin_frame_address(0), k, 1, 1);
    }
#endif
    std::abort();
}

void TKnotenspeicher::Zurueckstellen(TBlock* b, unsigned char* k) noexcept {
    ASAN_POISON_MEMORY_REGION(k, knotengroesse_);
    if (b->lebend == b->wartend + 1) {
        // The last live node of its block: the block empties, the waiting ones with it.
        for (unsigned char*& w : warten_) {
            if (w != nullptr && BlockVon(w) == b) {
                unsigned char* const alt = w;
                w = nullptr;
                --b->wartend;
                Einreihen(b, alt);
            }
        }
        Einreihen(b, k);
        return;
    }
    unsigned char* const alt = warten_[wartenAb_];
    warten_[wartenAb_] = k;
    wartenAb_ = (wartenAb_ + 1) % (sizeof warten_ / sizeof warten_[0]);
    ++b->wartend;
    if (alt != nullptr) {
        TBlock* const ab = BlockVon(alt);
        --ab->wartend;
        Einreihen(ab, alt);
    }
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
            BlockAbgeben(b);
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
    b->wartend = 0;
    b->zustand = TZustand::MitPlatz;
    Einhaengen(mitPlatz_, b);
    // Nothing behind the header is handed out yet.
    ASAN_POISON_MEMORY_REGION(Anfang(b) + sizeof(TBlock), Blockgroesse - sizeof(TBlock));
    if (!pool_) {
        VALGRIND_CREATE_MEMPOOL(this, 0, 0);
        pool_ = true;
    }
    VALGRIND_MAKE_MEM_NOACCESS(Anfang(b) + sizeof(TBlock), Blockgroesse - sizeof(TBlock));
}

TKnotenspeicher::TBlock* TKnotenspeicher::BlockAbbilden(bool vorab) {
    // Twice the size, so that a block aligned to its size lies inside, with the bits of its
    // live nodes behind it; the rest goes back.
    const std::size_t anhang = Anhang();
    const std::size_t roh = 2 * Blockgroesse + anhang;
    void* anfang = ::mmap(nullptr, roh, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (anfang == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto a = reinterpret_cast<std::uintptr_t>(anfang);
    const std::uintptr_t block = (a + Blockgroesse - 1) & ~(Blockgroesse - 1);
    if (block > a) {
        ::munmap(anfang, block - a);
    }
    const std::uintptr_t hinten = block + Blockgroesse + anhang;
    if (hinten < a + roh) {
        ::munmap(reinterpret_cast<void*>(hinten), a + roh - hinten);
    }
    auto* b = reinterpret_cast<unsigned char*>(block);
    ASAN_UNPOISON_MEMORY_REGION(b, Blockgroesse + anhang);
    if (eigeneZahl_ == eigeneRaum_) {
        const std::size_t raum = std::max<std::size_t>(16, 2 * eigeneRaum_);
        auto* neu = new (std::nothrow) TBlock*[raum];
        if (neu == nullptr) {
            ::munmap(b, Blockgroesse + anhang);
            throw std::bad_alloc();
        }
        std::copy(eigene_, eigene_ + eigeneZahl_, neu);
        delete[] eigene_;
        eigene_ = neu;
        eigeneRaum_ = raum;
    }
    TBlock** const stelle = std::lower_bound(eigene_, eigene_ + eigeneZahl_, BlockVon(b));
    std::copy_backward(stelle, eigene_ + eigeneZahl_, eigene_ + eigeneZahl_ + 1);
    *stelle = BlockVon(b);
    ++eigeneZahl_;
    if (vorab) {
        // One large page where the kernel offers them, and the whole block present now
        // rather than by a fault every few nodes. Where the kernel offers no large pages,
        // the block is made present in small ones.
        ::madvise(b, Blockgroesse, MADV_HUGEPAGE);
        Vorhanden(b, b + Blockgroesse);
    } else {
        // Small pages, also where the kernel would give large ones unasked: a small
        // collection takes only the pages it uses.
        ::madvise(b, Blockgroesse, MADV_NOHUGEPAGE);
    }
    return BlockVon(b);
}

void TKnotenspeicher::BlockAbgeben(TBlock* b) noexcept {
    // AddressSanitizer keeps what it knows of an address beyond the unmapping.
    ASAN_UNPOISON_MEMORY_REGION(b, Blockgroesse);
    TBlock** const stelle = std::lower_bound(eigene_, eigene_ + eigeneZahl_, b);
    std::copy(stelle + 1, eigene_ + eigeneZahl_, stelle);
    --eigeneZahl_;
    if (geprueft_ == b) {
        geprueft_ = nullptr;
    }
    ::munmap(b, Blockgroesse + Anhang());
    --bloecke_;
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

#pragma once
// Storage for the many small nodes of one size: handed out from large blocks of memory that
// the kernel makes present in one step, instead of one heap request and a few page faults per
// node. A released node's place goes to the next node; a block whose last node is released
// goes back to the kernel.
//
// The memory checkers see every node as they see heap blocks: under AddressSanitizer what is
// not handed out is poisoned, every node is followed by a poisoned redzone and a released
// node waits in a short quarantine before it is handed out again; for valgrind's memcheck
// the storage is a memory pool whose chunks are the nodes. Outside valgrind its requests
// are a few instructions that do nothing.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
#define KARTEIWART_ADRESSPRUEFUNG 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KARTEIWART_ADRESSPRUEFUNG 1
#endif
#endif
#if !defined(KARTEIWART_ADRESSPRUEFUNG)
#define KARTEIWART_ADRESSPRUEFUNG 0
#endif

#if KARTEIWART_ADRESSPRUEFUNG
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(adresse, groesse) ((void)(adresse), (void)(groesse))
#define ASAN_UNPOISON_MEMORY_REGION(adresse, groesse) ((void)(adresse), (void)(groesse))
#endif

#if __has_include(<valgrind/memcheck.h>)
#include <valgrind/memcheck.h>
#else
#define VALGRIND_CREATE_MEMPOOL(pool, rotzone, genullt)
#define VALGRIND_DESTROY_MEMPOOL(pool)
#define VALGRIND_MEMPOOL_ALLOC(pool, adresse, groesse)
#define VALGRIND_MEMPOOL_FREE(pool, adresse)
#define VALGRIND_MAKE_MEM_NOACCESS(adresse, groesse)
#define VALGRIND_MAKE_MEM_DEFINED(adresse, groesse)
#define VALGRIND_MAKE_MEM_UNDEFINED(adresse, groesse)
#define VALGRIND_DISABLE_ERROR_REPORTING
#define VALGRIND_ENABLE_ERROR_REPORTING
#endif

namespace plattform {

// Built with AddressSanitizer.
inline constexpr bool AdressSanitizer = KARTEIWART_ADRESSPRUEFUNG != 0;

class TKnotenspeicher {
public:
    // Blocks are this large and aligned to their size, so that a node finds the header of its
    // block by masking its address; it is also the size of a large page.
    static constexpr std::size_t Blockgroesse = std::size_t{2} << 20;
    // The largest alignment a node can ask for: the smallest page.
    static constexpr std::size_t HoechsteAusrichtung = 4096;
    // Poisoned bytes behind every node, and released nodes that wait before they are handed
    // out again, in the sanitizer build only; elsewhere nodes lie side by side.
    static constexpr std::size_t Rotzone = AdressSanitizer ? 16 : 0;
    static constexpr std::size_t Quarantaene = AdressSanitizer ? 256 : 0;

    // Nodes of `knotengroesse` bytes, each at a multiple of `ausrichtung`: a power of two up
    // to HoechsteAusrichtung, and a block must hold at least two nodes. Anything else is
    // refused: in a constant expression (a constinit storage) as a compile error, at run time
    // with std::invalid_argument.
    constexpr TKnotenspeicher(std::size_t knotengroesse, std::size_t ausrichtung)
        : knotengroesse_(Geprueft(knotengroesse, ausrichtung))
        , platz_(Abstand(knotengroesse, ausrichtung))
        , erster_(ErsterKnoten(ausrichtung))
        , ende_(erster_ + (Blockgroesse - erster_) / platz_ * platz_)
        , kehrwert_(((std::size_t{1} << Kehrwertbits) + platz_ - 1) / platz_) {}
    TKnotenspeicher(const TKnotenspeicher&) = delete;
    TKnotenspeicher& operator=(const TKnotenspeicher&) = delete;
    // Gives the empty block kept in reserve back. Blocks with nodes still in use at the end
    // of the process stay where they are.
    ~TKnotenspeicher();

    // Room for one node; std::bad_alloc when the kernel has no more memory.
    void* Anfordern() {
        TBlock* b = mitPlatz_;
        if (b == nullptr) [[unlikely]] {
            return AnfordernOhnePlatz();
        }
        unsigned char* k = b->frei;
        if (k != nullptr) {
            ASAN_UNPOISON_MEMORY_REGION(k, knotengroesse_);
            VALGRIND_MAKE_MEM_DEFINED(k, sizeof b->frei);
            std::memcpy(&b->frei, k, sizeof b->frei);
            VALGRIND_MAKE_MEM_NOACCESS(k, sizeof b->frei);
        } else {
            k = b->neu;
            b->neu += platz_;
            ASAN_UNPOISON_MEMORY_REGION(k, knotengroesse_);
        }
        const std::size_t i = Nummer(b, k);
        Lebendig(b)[i / 64] |= std::uint64_t{1} << (i % 64);
        ++b->lebend;
        ++lebend_;
        if (b->frei == nullptr && b->neu == b->grenze) [[unlikely]] {
            Gefuellt(b);
        }
        VALGRIND_MEMPOOL_ALLOC(this, k, knotengroesse_);
        return k;
    }

    // Releases a node that Anfordern handed out; nothing for nullptr. Its place is the next
    // one handed out. Anything else (a node released before, an address that is no node of
    // this storage) ends the program with a message, before it can hand a live node out twice.
    void Freigeben(void* knoten) noexcept {
        if (knoten == nullptr) {
            return;
        }
        auto* k = static_cast<unsigned char*>(knoten);
        TBlock* b = BlockVon(k);
        if (b != geprueft_) [[unlikely]] {
            BlockPruefen(k);
        }
        // Behind the header, before the end, at a node's start, and live.
        const std::size_t versatz = static_cast<std::size_t>(k - Anfang(b)) - erster_;
        if (versatz >= ende_ - erster_) [[unlikely]] {
            Verwerfen(k);
        }
        const std::size_t i = versatz * kehrwert_ >> Kehrwertbits;
        std::uint64_t& wort = Lebendig(b)[i / 64];
        const std::uint64_t bit = std::uint64_t{1} << (i % 64);
        if (i * platz_ != versatz || (wort & bit) == 0) [[unlikely]] {
            Verwerfen(k);
        }
        wort &= ~bit;
        --lebend_;
        if constexpr (Quarantaene > 0) {
            Zurueckstellen(b, k);
        } else {
            Einreihen(b, k);
        }
    }

    // While it lives, the blocks that have room now hand out nothing: a list built meanwhile
    // gets blocks of its own and does not settle in the gaps of the list it is to replace,
    // whose blocks can then go back to the kernel whole. Afterwards they hand out again.
    class TEigeneBloecke {
    public:
        explicit TEigeneBloecke(TKnotenspeicher& speicher);
        ~TEigeneBloecke();
        TEigeneBloecke(const TEigeneBloecke&) = delete;
        TEigeneBloecke& operator=(const TEigeneBloecke&) = delete;

    private:
        TKnotenspeicher& speicher_;
    };

    // The list about to be built is to take about `knoten` nodes. More than a block holds, and
    // its blocks come whole (a large page, made present at once) from the first, as they do
    // otherwise from the second: a first block made present 64 KiB at a time in small pages is
    // dear where each small page costs a trap to the host.
    void Vorsehen(std::size_t knoten) {
        if (knoten > KnotenJeBlock()) {
            wachsend_ = true;
        }
    }

    // Nodes handed out and not yet released.
    std::size_t Lebend() const { return lebend_; }
    // Blocks held from the kernel, the empty one kept in reserve included.
    std::size_t Bloecke() const { return bloecke_; }
    // Nodes that one block holds.
    std::size_t KnotenJeBlock() const { return (ende_ - erster_) / platz_; }

    // How a block is made present: the kernel faults the range in on request
    // (MADV_POPULATE_WRITE, Linux 5.14 and later), or else every page is written once. Which
    // one works is asked of the running kernel at the first block.
    enum class TVorhandenMachen { Ungeklaert, Kernel, Beschreiben };
    static TVorhandenMachen VorhandenMachen();
    // For tests: a kernel without MADV_POPULATE_WRITE, or the question asked anew.
    static void VorhandenMachenErzwingen(TVorhandenMachen art);

private:
    enum class TZustand : unsigned char {
        MitPlatz, // in the list of blocks that hand out
        Voll,     // every node handed out
        Beiseite, // has room, but hands out nothing while a TEigeneBloecke lives
        Reserve   // empty, kept for the next block needed
    };

    // At the start of every block; one bit per node for the nodes that are live lies just
    // behind the block.
    struct TBlock {
        TBlock* naechster; // in the list of its state
        TBlock* voriger;
        unsigned char* frei;   // released nodes, each holding the address of the next one
        unsigned char* neu;    // the first node never handed out
        unsigned char* grenze; // nodes up to here are present
        std::uint32_t lebend;  // handed out and not back in `frei`
        std::uint32_t wartend; // of them, released and in the quarantine
        TZustand zustand;
    };

    // A node's number in its block is its offset times this, shifted right: exact for
    // offsets below a block and distances up to half a block, and cheaper than a division.
    static constexpr int Kehrwertbits = 42;

    static constexpr std::size_t Aufrunden(std::size_t n, std::size_t ausrichtung) {
        return (n + ausrichtung - 1) / ausrichtung * ausrichtung;
    }
    static constexpr std::size_t Abstand(std::size_t groesse, std::size_t ausrichtung) {
        const std::size_t nutz = groesse > sizeof(void*) ? groesse : sizeof(void*);
        // A poisoned range starts at a multiple of 8 for AddressSanitizer.
        return AdressSanitizer ? Aufrunden(nutz + Rotzone, ausrichtung > 8 ? ausrichtung : 8)
                               : Aufrunden(nutz, ausrichtung);
    }
    static constexpr std::size_t ErsterKnoten(std::size_t ausrichtung) {
        return Aufrunden(sizeof(TBlock) + Rotzone, ausrichtung > 64 ? ausrichtung : 64);
    }
    static constexpr std::size_t Geprueft(std::size_t groesse, std::size_t ausrichtung) {
        if (ausrichtung == 0 || (ausrichtung & (ausrichtung - 1)) != 0 ||
            ausrichtung > HoechsteAusrichtung) {
            throw std::invalid_argument("Knotenspeicher: Ausrichtung keine Zweierpotenz bis "
                                        "zu einer Seite");
        }
        if (groesse == 0 || groesse > Blockgroesse / 2 ||
            (Blockgroesse - ErsterKnoten(ausrichtung)) / Abstand(groesse, ausrichtung) < 2) {
            throw std::invalid_argument("Knotenspeicher: Knotengroesse 0 oder weniger als zwei "
                                        "Knoten je Block");
        }
        return groesse;
    }

    static unsigned char* Anfang(TBlock* b) { return reinterpret_cast<unsigned char*>(b); }
    static TBlock* BlockVon(void* k) {
        return reinterpret_cast<TBlock*>(reinterpret_cast<std::uintptr_t>(k) & ~(Blockgroesse - 1));
    }
    static std::uint64_t* Lebendig(TBlock* b) {
        return reinterpret_cast<std::uint64_t*>(Anfang(b) + Blockgroesse);
    }
    std::size_t Nummer(TBlock* b, unsigned char* k) const {
        return (static_cast<std::size_t>(k - Anfang(b)) - erster_) * kehrwert_ >> Kehrwertbits;
    }

    // Puts a released node back into its block's list.
    void Einreihen(TBlock* b, unsigned char* k) noexcept {
        // The node is poisoned in the sanitizer build, and for memcheck no longer a chunk (the
        // address may be longer than a node).
        VALGRIND_MEMPOOL_FREE(this, k);
        ASAN_UNPOISON_MEMORY_REGION(k, sizeof b->frei);
        VALGRIND_MAKE_MEM_UNDEFINED(k, sizeof b->frei);
        std::memcpy(k, &b->frei, sizeof b->frei);
        ASAN_POISON_MEMORY_REGION(k, sizeof b->frei);
        VALGRIND_MAKE_MEM_NOACCESS(k, sizeof b->frei);
        b->frei = k;
        if (--b->lebend == 0 || b != mitPlatz_) [[unlikely]] {
            Umordnen(b);
        }
    }

    void* AnfordernOhnePlatz();
    void Gefuellt(TBlock* b);
    void Vorbereiten(TBlock* b, std::size_t knoten);
    void Umordnen(TBlock* b) noexcept;
    void BlockNehmen();
    TBlock* BlockAbbilden(bool vorab);
    void BlockAbgeben(TBlock* b) noexcept;
    std::size_t Anhang() const;
    bool Eigener(TBlock* b) const;
    void BlockPruefen(unsigned char* k) noexcept;
    [[noreturn]] void Verwerfen(unsigned char* k) noexcept;
    void Zurueckstellen(TBlock* b, unsigned char* k) noexcept;
    static void Einhaengen(TBlock*& liste, TBlock* b);
    static void Aushaengen(TBlock*& liste, TBlock* b);

    std::size_t knotengroesse_;
    std::size_t platz_;  // distance of the nodes in a block
    std::size_t erster_; // offset of the first node in a block
    std::size_t ende_;   // offset behind the last node
    std::size_t kehrwert_;
    // The next new block is made present at once: the one before it filled up, so the
    // collection is growing. The first block of a list is made present 64 KiB at a time, so
    // that a small collection takes little more than the pages it uses.
    bool wachsend_ = false;
    bool pool_ = false;          // announced to memcheck
    TBlock* mitPlatz_ = nullptr; // handed out from first
    TBlock* beiseite_ = nullptr;
    TBlock* reserve_ = nullptr;
    TBlock* geprueft_ = nullptr; // the block of the last release, known to be one of these
    // Every block held, sorted; on the heap, and kept as long as a block is held, also past
    // the end of the process (memcheck looks at pool chunks only while some heap block lives).
    TBlock** eigene_ = nullptr;
    std::size_t eigeneZahl_ = 0;
    std::size_t eigeneRaum_ = 0;
    int eigeneBloecke_ = 0; // TEigeneBloecke alive
    std::size_t lebend_ = 0;
    std::size_t bloecke_ = 0;
    // Released nodes waiting, the oldest at `wartenAb_` (sanitizer build only).
    unsigned char* warten_[Quarantaene > 0 ? Quarantaene : 1] = {};
    std::size_t wartenAb_ = 0;
};

} // namespace plattform

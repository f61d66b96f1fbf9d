#pragma once
// Storage for the many small nodes of one size: handed out from large blocks of memory that
// the kernel makes present in one step, instead of one heap request and a few page faults per
// node. A released node's place goes to the next node; a block whose last node is released
// goes back to the kernel.

#include <cstddef>
#include <cstring>

namespace plattform {

// Whether a memory checker watches the process (AddressSanitizer at build time, valgrind at
// run time). Then every node has to be an allocation of its own, so that the checker still
// sees the use of a released node and the loss of a single one.
bool SpeicherpruefungAktiv();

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
// Built with AddressSanitizer.
inline constexpr bool AdressSanitizer = KARTEIWART_ADRESSPRUEFUNG != 0;

class TKnotenspeicher {
public:
    // Blocks are this large and aligned to their size, so that a node finds the header of its
    // block by masking its address; it is also the size of a large page.
    static constexpr std::size_t Blockgroesse = std::size_t{2} << 20;

    enum class TArt {
        Bloecke,      // always from blocks
        UnterPruefung // single heap allocations while SpeicherpruefungAktiv()
    };

    // Nodes of `knotengroesse` bytes, each at a multiple of `ausrichtung` (a power of two).
    // A released node holds an address, so a node takes at least that room.
    constexpr TKnotenspeicher(std::size_t knotengroesse, std::size_t ausrichtung, TArt art) noexcept
        : knotengroesse_(knotengroesse)
        , platz_(
              Aufrunden(knotengroesse > sizeof(void*) ? knotengroesse : sizeof(void*), ausrichtung))
        , erster_(Aufrunden(sizeof(TBlock), ausrichtung > 64 ? ausrichtung : 64))
        , ende_(erster_ + (Blockgroesse - erster_) / platz_ * platz_)
        , art_(art) {}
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
            std::memcpy(&b->frei, k, sizeof b->frei);
        } else {
            k = b->neu;
            b->neu += platz_;
        }
        ++b->lebend;
        ++lebend_;
        if (b->frei == nullptr && b->neu == b->grenze) [[unlikely]] {
            Gefuellt(b);
        }
        return k;
    }

    // Releases a node that Anfordern handed out. Its place is the next one handed out.
    void Freigeben(void* knoten) noexcept {
        --lebend_;
        if (einzeln_) [[unlikely]] {
            ::operator delete(knoten);
            return;
        }
        auto* k = static_cast<unsigned char*>(knoten);
        TBlock* b = BlockVon(k);
        std::memcpy(k, &b->frei, sizeof b->frei);
        b->frei = k;
        if (--b->lebend == 0 || b != mitPlatz_) [[unlikely]] {
            Umordnen(b);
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

    // Nodes handed out and not yet released.
    std::size_t Lebend() const { return lebend_; }
    // Blocks held from the kernel, the empty one kept in reserve included.
    std::size_t Bloecke() const { return bloecke_; }
    // Nodes that one block holds.
    std::size_t KnotenJeBlock() const { return (ende_ - erster_) / platz_; }
    // Whether nodes are single heap allocations (under a memory checker).
    bool Einzeln() const;

private:
    enum class TZustand : unsigned char {
        MitPlatz, // in the list of blocks that hand out
        Voll,     // every node handed out
        Beiseite, // has room, but hands out nothing while a TEigeneBloecke lives
        Reserve   // empty, kept for the next block needed
    };

    // At the start of every block.
    struct TBlock {
        TBlock* naechster; // in the list of its state
        TBlock* voriger;
        unsigned char* frei;   // released nodes, each holding the address of the next one
        unsigned char* neu;    // the first node never handed out
        unsigned char* grenze; // nodes up to here are present
        std::size_t lebend;
        TZustand zustand;
    };

    static constexpr std::size_t Aufrunden(std::size_t n, std::size_t ausrichtung) {
        return (n + ausrichtung - 1) / ausrichtung * ausrichtung;
    }
    static unsigned char* Anfang(TBlock* b) { return reinterpret_cast<unsigned char*>(b); }
    static TBlock* BlockVon(void* k) {
        return reinterpret_cast<TBlock*>(reinterpret_cast<std::size_t>(k) & ~(Blockgroesse - 1));
    }

    void* AnfordernOhnePlatz();
    void Gefuellt(TBlock* b);
    void Vorbereiten(TBlock* b, std::size_t knoten);
    void Umordnen(TBlock* b) noexcept;
    void BlockNehmen();
    TBlock* BlockAbbilden(bool vorab);
    static void Einhaengen(TBlock*& liste, TBlock* b);
    static void Aushaengen(TBlock*& liste, TBlock* b);

    std::size_t knotengroesse_;
    std::size_t platz_;  // distance of the nodes in a block
    std::size_t erster_; // offset of the first node in a block
    std::size_t ende_;   // offset behind the last node
    TArt art_;
    bool einzeln_ = false; // decided at the first request
    bool entschieden_ = false;
    // The next new block is made present at once: the one before it filled up, so the
    // collection is growing. The first block of a list is made present 64 KiB at a time, so
    // that a small collection takes little more than the pages it uses.
    bool wachsend_ = false;
    TBlock* mitPlatz_ = nullptr; // handed out from first
    TBlock* beiseite_ = nullptr;
    TBlock* reserve_ = nullptr;
    int eigeneBloecke_ = 0; // TEigeneBloecke alive
    std::size_t lebend_ = 0;
    std::size_t bloecke_ = 0;
};

} // namespace plattform

#include "kern/Knotenspeicher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

using plattform::TKnotenspeicher;

namespace {

constexpr std::size_t Blockgroesse = TKnotenspeicher::Blockgroesse;
constexpr std::size_t Rotzone = TKnotenspeicher::Rotzone;
// In the sanitizer build a released node waits before its place is handed out again.
constexpr bool MitQuarantaene = TKnotenspeicher::Quarantaene > 0;

std::uintptr_t BlockVon(const void* k) {
    return reinterpret_cast<std::uintptr_t>(k) & ~(Blockgroesse - 1);
}

// Whether the kernel still has the block mapped for this process.
bool Abgebildet(std::uintptr_t block) {
    std::vector<unsigned char> seiten(Blockgroesse / static_cast<std::size_t>(::getpagesize()));
    if (::mincore(reinterpret_cast<void*>(block), Blockgroesse, seiten.data()) == 0) {
        return true;
    }
    EXPECT_EQ(errno, ENOMEM);
    return false;
}

// How many pages from `von` on the kernel has present.
std::size_t VorhandeneSeiten(std::uintptr_t von, std::size_t laenge) {
    std::vector<unsigned char> seiten(laenge / static_cast<std::size_t>(::getpagesize()));
    EXPECT_EQ(::mincore(reinterpret_cast<void*>(von), laenge, seiten.data()), 0);
    return static_cast<std::size_t>(
        std::count_if(seiten.begin(), seiten.end(), [](unsigned char s) { return (s & 1) != 0; }));
}

std::size_t AbgebildeteBloecke(const std::set<std::uintptr_t>& bloecke) {
    return static_cast<std::size_t>(std::count_if(bloecke.begin(), bloecke.end(), Abgebildet));
}

// Every node carries its own number in every byte, so that an overlap of two nodes, or of a
// node and the block's own bookkeeping, shows.
void Beschriften(void* k, std::size_t groesse, std::size_t nummer) {
    std::memset(k, static_cast<int>(nummer % 251), groesse);
}
bool Beschriftet(const void* k, std::size_t groesse, std::size_t nummer) {
    const auto* b = static_cast<const unsigned char*>(k);
    return std::all_of(b, b + groesse, [&](unsigned char c) { return c == nummer % 251; });
}

struct TPool {
    TPool(std::size_t groesse, std::size_t ausrichtung)
        : speicher(groesse, ausrichtung) {}
    ~TPool() {
        for (void* k : knoten) {
            speicher.Freigeben(k);
        }
    }
    void* Anfordern() {
        knoten.push_back(speicher.Anfordern());
        return knoten.back();
    }
    void Freigeben(std::size_t i) {
        speicher.Freigeben(knoten[i]);
        knoten.erase(knoten.begin() + static_cast<std::ptrdiff_t>(i));
    }
    std::set<std::uintptr_t> BloeckeDerKnoten() const {
        std::set<std::uintptr_t> b;
        for (void* k : knoten) {
            b.insert(BlockVon(k));
        }
        return b;
    }

    TKnotenspeicher speicher;
    std::vector<void*> knoten;
};

TEST(Knotenspeicher, KnotenLiegenAusgerichtetUndUeberlappenNicht) {
    struct Fall {
        std::size_t groesse;
        std::size_t ausrichtung;
    };
    // The two node types, a node smaller than the address a released node keeps, and
    // alignments beyond the block's bookkeeping.
    for (const Fall f :
         {Fall{56, 8}, Fall{232, 8}, Fall{232, 64}, Fall{3, 1}, Fall{24, 16}, Fall{4096, 4096}}) {
        SCOPED_TRACE(std::to_string(f.groesse) + " bytes at " + std::to_string(f.ausrichtung));
        TPool pool(f.groesse, f.ausrichtung);
        const std::size_t jeBlock = pool.speicher.KnotenJeBlock();
        // The nodes fill the block but for its bookkeeping in front (and in the sanitizer
        // build the redzone behind each node, at a multiple of 8).
        const std::size_t platz = std::max<std::size_t>(f.groesse, sizeof(void*)) + Rotzone;
        const std::size_t raster =
            Rotzone > 0 ? std::max<std::size_t>(f.ausrichtung, 8) : f.ausrichtung;
        EXPECT_GT((jeBlock + 1) * ((platz + raster - 1) / raster * raster),
                  Blockgroesse - std::max<std::size_t>(Rotzone > 0 ? 128 : 64, f.ausrichtung));
        for (std::size_t i = 0; i < jeBlock + 3; ++i) {
            void* k = pool.Anfordern();
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(k) % f.ausrichtung, 0u) << i;
            Beschriften(k, f.groesse, i);
        }
        EXPECT_EQ(pool.speicher.Bloecke(), 2u);
        EXPECT_EQ(pool.speicher.Lebend(), jeBlock + 3);
        EXPECT_EQ(pool.BloeckeDerKnoten().size(), 2u);
        for (std::size_t i = 0; i < pool.knoten.size(); ++i) {
            ASSERT_TRUE(Beschriftet(pool.knoten[i], f.groesse, i)) << i;
        }
    }
}

TEST(Knotenspeicher, FreigegebenerPlatzGehtAnDenNaechstenKnoten) {
    if (MitQuarantaene) {
        GTEST_SKIP() << "released nodes wait in quarantine";
    }
    TPool probe(56, 8);
    const std::size_t n = probe.speicher.KnotenJeBlock();
    // At both ends of the first block and of the second, and between.
    for (const std::size_t stelle : {std::size_t{0}, std::size_t{1}, n / 2, n - 1, n, n + 2}) {
        SCOPED_TRACE(stelle);
        TPool pool(56, 8);
        for (std::size_t i = 0; i < n + 3; ++i) {
            pool.Anfordern();
        }
        void* frei = pool.knoten[stelle];
        pool.Freigeben(stelle);
        EXPECT_EQ(pool.Anfordern(), frei);
        EXPECT_EQ(pool.speicher.Bloecke(), 2u);
    }
    // Gaps in two blocks: the one opened last is filled first, wherever it is.
    for (const bool zweiterZuletzt : {true, false}) {
        TPool pool(56, 8);
        for (std::size_t i = 0; i < n + 3; ++i) {
            pool.Anfordern();
        }
        void* imErsten = pool.knoten[3];
        void* imZweiten = pool.knoten[n + 1];
        pool.knoten.erase(pool.knoten.begin() + static_cast<std::ptrdiff_t>(n + 1));
        pool.knoten.erase(pool.knoten.begin() + 3);
        pool.speicher.Freigeben(zweiterZuletzt ? imErsten : imZweiten);
        pool.speicher.Freigeben(zweiterZuletzt ? imZweiten : imErsten);
        EXPECT_EQ(pool.speicher.Anfordern(), zweiterZuletzt ? imZweiten : imErsten);
        pool.speicher.Freigeben(zweiterZuletzt ? imZweiten : imErsten);
    }
    // Several gaps in both blocks: each is filled before a node never handed out.
    TPool pool(56, 8);
    for (std::size_t i = 0; i < n + 3; ++i) {
        pool.Anfordern();
    }
    std::set<void*> luecken;
    for (const std::size_t stelle : {n + 1, n - 1, std::size_t{7}, std::size_t{0}}) {
        luecken.insert(pool.knoten[stelle]);
        pool.Freigeben(stelle);
    }
    std::set<void*> gefuellt;
    for (int i = 0; i < 4; ++i) {
        gefuellt.insert(pool.Anfordern());
    }
    EXPECT_EQ(gefuellt, luecken);
    EXPECT_EQ(pool.speicher.Bloecke(), 2u);
}

TEST(Knotenspeicher, LeereBloeckeGehenZurueckBisAufEinen) {
    TPool pool(232, 8);
    const std::size_t n = pool.speicher.KnotenJeBlock();
    for (std::size_t i = 0; i < 3 * n; ++i) {
        pool.Anfordern();
    }
    const auto alle = pool.BloeckeDerKnoten();
    ASSERT_EQ(alle.size(), 3u);
    ASSERT_EQ(AbgebildeteBloecke(alle), 3u);

    // The middle block emptied: kept in reserve.
    const std::uintptr_t mitte = BlockVon(pool.knoten[n]);
    pool.knoten.erase(std::remove_if(pool.knoten.begin(), pool.knoten.end(),
                                     [&](void* k) {
                                         if (BlockVon(k) != mitte) {
                                             return false;
                                         }
                                         pool.speicher.Freigeben(k);
                                         return true;
                                     }),
                      pool.knoten.end());
    EXPECT_EQ(pool.speicher.Bloecke(), 3u);
    EXPECT_TRUE(Abgebildet(mitte));

    // Every other block emptied goes back to the kernel.
    while (!pool.knoten.empty()) {
        pool.Freigeben(pool.knoten.size() - 1);
    }
    EXPECT_EQ(pool.speicher.Lebend(), 0u);
    EXPECT_EQ(pool.speicher.Bloecke(), 1u);
    EXPECT_EQ(AbgebildeteBloecke(alle), 1u);
    EXPECT_TRUE(Abgebildet(mitte));

    // The reserve is the next block handed out, and nodes come in order from its start again.
    void* erster = pool.Anfordern();
    EXPECT_EQ(BlockVon(erster), mitte);
    EXPECT_EQ(static_cast<char*>(pool.Anfordern()), static_cast<char*>(erster) + 232 + Rotzone);
    EXPECT_EQ(pool.speicher.Bloecke(), 1u);
}

TEST(Knotenspeicher, EinKnotenAmBlockrandBildetNichtJedesMalNeuAb) {
    TPool pool(56, 8);
    for (std::size_t i = 0; i < pool.speicher.KnotenJeBlock(); ++i) {
        pool.Anfordern();
    }
    ASSERT_EQ(pool.speicher.Bloecke(), 1u);
    void* erster = nullptr;
    for (int runde = 0; runde < 100; ++runde) {
        void* k = pool.Anfordern();
        if (runde == 0) {
            erster = k;
        }
        ASSERT_EQ(k, erster) << runde;
        pool.Freigeben(pool.knoten.size() - 1);
        ASSERT_EQ(pool.speicher.Bloecke(), 2u) << runde;
    }
}

// A list built inside TEigeneBloecke, as a load builds its list beside the one it replaces.
// Either the new list stays and the old one is released (a load that succeeds), or the new
// one is released again (a load that fails).
TEST(Knotenspeicher, EineNeueListeMeidetDieLueckenDerAlten) {
    for (const bool neueBleibt : {true, false}) {
        SCOPED_TRACE(neueBleibt ? "die neue Liste bleibt" : "die neue Liste geht wieder");
        TPool alt(56, 8);
        const std::size_t n = alt.speicher.KnotenJeBlock();
        for (std::size_t i = 0; i < 2 * n; ++i) {
            alt.Anfordern();
        }
        // Gaps all over the first block, as deleting here and there leaves them; the second
        // is full.
        std::set<void*> luecken;
        for (std::size_t i = n; i-- > 0;) {
            if (i % 97 == 0) {
                luecken.insert(alt.knoten[i]);
                alt.Freigeben(i);
            }
        }
        const auto alteBloecke = alt.BloeckeDerKnoten();
        ASSERT_EQ(alteBloecke.size(), 2u);

        std::vector<void*> neu;
        {
            const TKnotenspeicher::TEigeneBloecke eigene(alt.speicher);
            for (int i = 0; i < 1000; ++i) {
                neu.push_back(alt.speicher.Anfordern());
                ASSERT_EQ(alteBloecke.count(BlockVon(neu.back())), 0u) << i;
            }
            // A gap that opens meanwhile in the full block stays closed to the new list too.
            luecken.insert(alt.knoten.back());
            alt.Freigeben(alt.knoten.size() - 1);
            neu.push_back(alt.speicher.Anfordern());
            EXPECT_EQ(alteBloecke.count(BlockVon(neu.back())), 0u);
        }
        if (neueBleibt) {
            while (!alt.knoten.empty()) {
                alt.Freigeben(alt.knoten.size() - 1);
            }
            // The old list's blocks are given back, but for one kept in reserve.
            EXPECT_EQ(AbgebildeteBloecke(alteBloecke), 1u);
            for (void* k : neu) {
                alt.speicher.Freigeben(k);
            }
        } else {
            for (void* k : neu) {
                alt.speicher.Freigeben(k);
            }
            // The gaps of the list that stays take the next nodes.
            std::set<void*> gefuellt;
            for (std::size_t i = 0; i < luecken.size(); ++i) {
                gefuellt.insert(alt.Anfordern());
            }
            EXPECT_EQ(gefuellt, luecken);
            EXPECT_EQ(alt.speicher.Bloecke(), 3u); // the two old ones and the reserve
        }
    }
}

// Random requests and releases, growing over several blocks and shrinking to none, against a
// plain record of the nodes handed out: none handed out twice, none changed behind its owner's
// back, the count right, the blocks given back when empty.
TEST(Knotenspeicher, ZufaelligeFolgenGegenEinfacheBuchfuehrung) {
    for (const std::size_t groesse : {std::size_t{56}, std::size_t{232}}) {
        SCOPED_TRACE(groesse);
        TKnotenspeicher speicher(groesse, 8);
        const std::size_t jeBlock = speicher.KnotenJeBlock();
        std::mt19937 z(static_cast<std::uint32_t>(groesse));
        struct TEintrag {
            void* k;
            std::size_t nummer;
        };
        std::vector<TEintrag> lebend;
        std::set<void*> adressen;
        std::size_t naechste = 0;
        std::size_t hoechstens = 0;
        // Up to two and a half blocks and back to none, three times.
        for (int welle = 0; welle < 6; ++welle) {
            const bool wachsen = welle % 2 == 0;
            const std::size_t ziel = wachsen ? 5 * jeBlock / 2 : 0;
            while (wachsen ? lebend.size() < ziel : !lebend.empty()) {
                const bool anfordern = (z() % 4 != 0) == wachsen || lebend.empty();
                if (anfordern) {
                    void* k = speicher.Anfordern();
                    ASSERT_TRUE(adressen.insert(k).second) << "zweimal vergeben";
                    Beschriften(k, groesse, naechste);
                    lebend.push_back({k, naechste++});
                } else {
                    const std::size_t i = z() % lebend.size();
                    ASSERT_TRUE(Beschriftet(lebend[i].k, groesse, lebend[i].nummer));
                    adressen.erase(lebend[i].k);
                    speicher.Freigeben(lebend[i].k);
                    lebend[i] = lebend.back();
                    lebend.pop_back();
                }
                ASSERT_EQ(speicher.Lebend(), lebend.size());
                hoechstens = std::max(hoechstens, speicher.Bloecke());
            }
            if (!wachsen) {
                EXPECT_EQ(speicher.Bloecke(), 1u) << "welle " << welle;
            }
        }
        // Never more blocks than the nodes need, with a few gaps, and the reserve.
        EXPECT_LE(hoechstens, 5u);
    }
}

TEST(Knotenspeicher, OhneSpeicherBadAllocUndDanachWeiterBrauchbar) {
    if (plattform::AdressSanitizer) {
        GTEST_SKIP() << "AddressSanitizer keeps its own address space";
    }
    EXPECT_EXIT(
        {
            TKnotenspeicher speicher(56, 8);
            std::vector<void*> knoten;
            knoten.reserve(std::size_t{1} << 22);
            // Room for a few more blocks, then no more.
            rlimit grenze{};
            ::getrlimit(RLIMIT_AS, &grenze);
            long seiten = 0;
            if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
                if (std::fscanf(statm, "%ld", &seiten) != 1) {
                    std::_Exit(3);
                }
                std::fclose(statm);
            }
            grenze.rlim_cur = static_cast<rlim_t>(seiten) * ::getpagesize() + 16 * Blockgroesse;
            ::setrlimit(RLIMIT_AS, &grenze);
            try {
                for (;;) {
                    knoten.push_back(speicher.Anfordern());
                }
            } catch (const std::bad_alloc&) {
            }
            if (knoten.size() < speicher.KnotenJeBlock()) {
                std::_Exit(4);
            }
            // A released node is handed out again without the kernel.
            void* letzter = knoten.back();
            speicher.Freigeben(letzter);
            if (speicher.Anfordern() != letzter) {
                std::_Exit(5);
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// What the storage cannot honour is refused when it is made; what it can, works.
TEST(Knotenspeicher, KonstruktorLehntAbWasErNichtEinhaltenKann) {
    struct Fall {
        std::size_t groesse;
        std::size_t ausrichtung;
        bool angenommen;
    };
    for (const Fall f : {
             Fall{0, 8, false},                             // no size
             Fall{56, 0, false},                            // no alignment
             Fall{56, 3, false},                            // not a power of two
             Fall{56, 24, false},                           // neither
             Fall{56, 8192, false},                         // beyond a page
             Fall{56, std::size_t{1} << 17, false},         // nodes outside the block
             Fall{Blockgroesse / 2, 8, false},              // one node per block
             Fall{Blockgroesse, 8, false},                  // none
             Fall{~std::size_t{0}, 8, false},               // the size overflows
             Fall{~std::size_t{0}, ~std::size_t{0}, false}, // both
             Fall{1, 1, true}, Fall{56, 4096, true},
             Fall{Blockgroesse / 2 - 8192, 4096, true}, // just two nodes per block
         }) {
        SCOPED_TRACE(std::to_string(f.groesse) + " bytes at " + std::to_string(f.ausrichtung));
        if (!f.angenommen) {
            EXPECT_THROW(TKnotenspeicher(f.groesse, f.ausrichtung), std::invalid_argument);
            continue;
        }
        TPool pool(f.groesse, f.ausrichtung);
        EXPECT_GE(pool.speicher.KnotenJeBlock(), 2u);
        for (std::size_t i = 0; i < pool.speicher.KnotenJeBlock() + 1; ++i) {
            void* k = pool.Anfordern();
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(k) % f.ausrichtung, 0u) << i;
            Beschriften(k, f.groesse, i);
        }
        for (std::size_t i = 0; i < pool.knoten.size(); ++i) {
            ASSERT_TRUE(Beschriftet(pool.knoten[i], f.groesse, i)) << i;
        }
    }
}

TEST(Knotenspeicher, NullFreigebenTutNichts) {
    TPool pool(56, 8);
    pool.speicher.Freigeben(nullptr);
    void* k = pool.Anfordern();
    pool.speicher.Freigeben(nullptr);
    EXPECT_EQ(pool.speicher.Lebend(), 1u);
    EXPECT_EQ(pool.speicher.Bloecke(), 1u);
    Beschriften(k, 56, 7);
    EXPECT_TRUE(Beschriftet(k, 56, 7));
}

// A release of anything but a live node of this storage ends the program with a message,
// before the storage could hand out a live node a second time. In the sanitizer build the
// addresses that are poisoned are reported by AddressSanitizer as well.
TEST(Knotenspeicher, FalscheFreigabeBeendetDasProgramm) {
    struct Fall {
        const char* name;
        const char* meldung;
    };
    const Fall faelle[] = {
        {"zweimal", "schon freigegeben"},
        {"zweimal, dazwischen ein anderer", "schon freigegeben"},
        {"zweimal, im Block der nun leer ist", "schon freigegeben"},
        {"mitten im Knoten", "nicht am Anfang eines Knotens"},
        {"Kopf des Blocks", "nicht am Anfang eines Knotens"},
        {"hinter dem letzten Knoten", "nicht am Anfang eines Knotens"},
        {"nie vergeben", "nie vergeben"},
        {"vom Heap", "nicht aus diesem Speicher"},
        {"vom Stapel", "nicht aus diesem Speicher"},
        {"aus einem anderen Speicher", "nicht aus diesem Speicher"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const std::string name = f.name;
        EXPECT_DEATH(
            {
                TKnotenspeicher speicher(56, 8);
                TKnotenspeicher anderer(56, 8);
                std::vector<unsigned char*> k;
                for (int i = 0; i < 4; ++i) {
                    k.push_back(static_cast<unsigned char*>(speicher.Anfordern()));
                }
                void* falsch = nullptr;
                if (name == "zweimal") {
                    speicher.Freigeben(k[1]);
                    falsch = k[1];
                } else if (name == "zweimal, dazwischen ein anderer") {
                    speicher.Freigeben(k[1]);
                    speicher.Freigeben(k[2]);
                    falsch = k[1];
                } else if (name == "zweimal, im Block der nun leer ist") {
                    for (unsigned char* x : k) {
                        speicher.Freigeben(x);
                    }
                    falsch = k[3];
                } else if (name == "mitten im Knoten") {
                    falsch = k[1] + 8;
                } else if (name == "Kopf des Blocks") {
                    falsch = reinterpret_cast<void*>(BlockVon(k[0]));
                } else if (name == "hinter dem letzten Knoten") {
                    falsch = reinterpret_cast<void*>(BlockVon(k[0]) + Blockgroesse - 8);
                } else if (name == "nie vergeben") {
                    falsch = k[3] + (k[3] - k[2]);
                } else if (name == "vom Heap") {
                    falsch = new char[56];
                } else if (name == "vom Stapel") {
                    falsch = &k;
                } else {
                    falsch = anderer.Anfordern();
                }
                speicher.Freigeben(falsch);
                // Not reached: a live node handed out again would be the fault.
                std::fprintf(stderr, "weiter\n");
            },
            std::string("Knotenspeicher: 0x[0-9a-f]+ ist kein lebender Knoten \\(") + f.meldung +
                "\\), Freigabe abgebrochen");
    }
}

#if KARTEIWART_ADRESSPRUEFUNG
TEST(Knotenspeicher, ZweimalFreigebenMeldetAddressSanitizer) {
    EXPECT_DEATH(
        {
            TKnotenspeicher speicher(56, 8);
            void* k = speicher.Anfordern();
            speicher.Anfordern();
            speicher.Freigeben(k);
            speicher.Freigeben(k);
        },
        "kein lebender Knoten \\(schon freigegeben\\)(.|\n)*AddressSanitizer: use-after-poison");
}

// A use after release is reported as long as the place waits in quarantine; a request in
// between takes another place.
TEST(Knotenspeicher, FreigegebenerKnotenWartetInQuarantaene) {
    TPool pool(56, 8);
    for (std::size_t i = 0; i < 2 * TKnotenspeicher::Quarantaene; ++i) {
        pool.Anfordern();
    }
    void* frei = pool.knoten[5];
    pool.Freigeben(5);
    EXPECT_TRUE(__asan_address_is_poisoned(frei));
    for (std::size_t i = 0; i + 1 < TKnotenspeicher::Quarantaene; ++i) {
        ASSERT_NE(pool.Anfordern(), frei) << i;
        pool.Freigeben(pool.knoten.size() - 1);
        ASSERT_TRUE(__asan_address_is_poisoned(frei)) << i;
    }
    // Once pushed out of the quarantine it is handed out again.
    pool.Anfordern();
    pool.Freigeben(pool.knoten.size() - 1);
    EXPECT_EQ(pool.Anfordern(), frei);
    EXPECT_FALSE(__asan_address_is_poisoned(frei));
}
#endif

// A list announced as larger than a block takes its first block whole, as the later ones; one
// that fits into a block, or one not announced, takes the first 64 KiB of it.
TEST(Knotenspeicher, EineAngekuendigteGrosseListeNimmtDenErstenBlockGanz) {
    const auto seite = static_cast<std::size_t>(::getpagesize());
    const std::size_t jeBlock = TPool(56, 8).speicher.KnotenJeBlock();
    const struct {
        std::size_t angekuendigt;
        bool ganz;
    } faelle[] = {
        {0, false}, {1000, false}, {jeBlock, false}, {jeBlock + 1, true}, {100 * jeBlock, true}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.angekuendigt);
        TPool pool(56, 8);
        const TKnotenspeicher::TEigeneBloecke eigene(pool.speicher);
        pool.speicher.Vorsehen(fall.angekuendigt);
        const std::uintptr_t erster = BlockVon(pool.Anfordern());
        const std::size_t vorhanden = VorhandeneSeiten(erster, Blockgroesse);
        EXPECT_GE(vorhanden, (std::size_t{64} << 10) / seite);
        if (fall.ganz) {
            EXPECT_EQ(vorhanden, Blockgroesse / seite);
        } else {
            EXPECT_LT(vorhanden, Blockgroesse / seite);
        }
    }
}

// Whether the kernel makes a range present on request is asked when the first block comes;
// where it answers no (a kernel before 5.14), every page is written once. Either way the block
// is present at once: its first 64 KiB when it is the first of a list, the whole block after
// one filled up.
TEST(Knotenspeicher, BloeckeSindVorhandenAuchOhneHilfeDesKernels) {
    using TArt = TKnotenspeicher::TVorhandenMachen;
    for (const TArt art : {TArt::Ungeklaert, TArt::Beschreiben}) {
        SCOPED_TRACE(art == TArt::Ungeklaert ? "den Kernel fragen" : "Seiten beschreiben");
        TKnotenspeicher::VorhandenMachenErzwingen(art);
        TPool pool(56, 8);
        const auto seite = static_cast<std::size_t>(::getpagesize());
        const std::uintptr_t erster = BlockVon(pool.Anfordern());
        EXPECT_EQ(VorhandeneSeiten(erster, std::size_t{64} << 10), (std::size_t{64} << 10) / seite);
        while (pool.speicher.Bloecke() < 2) {
            pool.Anfordern();
        }
        const std::uintptr_t zweiter = BlockVon(pool.knoten.back());
        ASSERT_NE(zweiter, erster);
        EXPECT_EQ(VorhandeneSeiten(zweiter, Blockgroesse), Blockgroesse / seite);
        EXPECT_NE(TKnotenspeicher::VorhandenMachen(), TArt::Ungeklaert);
        if (art == TArt::Beschreiben) {
            EXPECT_EQ(TKnotenspeicher::VorhandenMachen(), TArt::Beschreiben);
        }
        // The pages written hold no node: every node keeps what was put in it.
        for (std::size_t i = 0; i < pool.knoten.size(); ++i) {
            Beschriften(pool.knoten[i], 56, i);
        }
        while (pool.speicher.Bloecke() < 3) {
            void* k = pool.Anfordern();
            Beschriften(k, 56, pool.knoten.size() - 1);
        }
        for (std::size_t i = 0; i < pool.knoten.size(); ++i) {
            ASSERT_TRUE(Beschriftet(pool.knoten[i], 56, i)) << i;
        }
    }
    TKnotenspeicher::VorhandenMachenErzwingen(TArt::Ungeklaert);
}

} // namespace

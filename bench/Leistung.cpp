// Benchmark of the data core at a faculty's scale and beyond: builds a collection of
// 100,000 persons with 10 exams each, saves it, and measures loading, saving and sorting
// against plain baselines. Prints one line per figure, "name ratio".
//
//   bench/leistung [personen [ordner [teil...]]]
//
// With parts named (laden, speichern, erstes, kalt, erstes_beschreiben, sortieren, einfuegen,
// speicher, literal, wachstum), only those run. The loads are also set against a floor, the
// least any loader has to do (`boden`): read both files and copy every record into memory made
// present beforehand, at the distance of the nodes.
// Not a test: the figures depend on the machine. Run it on an otherwise idle machine.

#include "Datentypen_Dateibild.h"
#include "Literal.h"
#include "Probesammlung.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"
#include "kern/Meldung.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace bench;

std::vector<char> DateiInhalt(const std::string& name) {
    std::vector<char> inhalt;
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::perror(name.c_str());
        std::exit(1);
    }
    char block[1 << 16];
    for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;) {
        inhalt.insert(inhalt.end(), block, block + n);
    }
    ::close(fd);
    return inhalt;
}

// The baseline of loading: the bytes of a file read into fresh memory of the file's size, as a
// reader in a fresh process gets them (one allocation, its pages made present by the read).
// Growing a vector instead would make the baseline depend on how the heap hands out and
// returns large blocks. Returns the number of bytes read.
std::size_t DateiLesen(const std::string& name) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat angaben {};
    if (fd < 0 || ::fstat(fd, &angaben) != 0) {
        std::perror(name.c_str());
        std::exit(1);
    }
    const auto groesse = static_cast<std::size_t>(angaben.st_size);
    const auto puffer = std::make_unique_for_overwrite<char[]>(groesse);
    std::size_t gelesen = 0;
    for (ssize_t n;
         gelesen < groesse && (n = ::read(fd, puffer.get() + gelesen, groesse - gelesen)) > 0;) {
        gelesen += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return gelesen;
}

// Memory of `bytes` made present now, so that the floor's copies cost no page fault.
unsigned char* VorhandenerSpeicher(std::size_t bytes) {
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        std::perror("mmap");
        std::exit(1);
    }
    std::memset(p, 1, bytes);
    return static_cast<unsigned char*>(p);
}

// Reads a file in blocks of 64 KiB and copies each record of `satz` bytes to `ziel`, `abstand`
// bytes apart. Returns the number of records.
std::size_t SaetzeVerteilen(const std::string& name, std::size_t satz, unsigned char* ziel,
                            std::size_t abstand) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::perror(name.c_str());
        std::exit(1);
    }
    static unsigned char block[(1 << 16) + 256];
    std::size_t rest = 0; // bytes of an unfinished record at the block's start
    std::size_t saetze = 0;
    for (ssize_t n; (n = ::read(fd, block + rest, 1 << 16)) > 0;) {
        const std::size_t da = rest + static_cast<std::size_t>(n);
        std::size_t i = 0;
        for (; i + satz <= da; i += satz) {
            std::memcpy(ziel + saetze++ * abstand, block + i, satz);
        }
        rest = da - i;
        std::memmove(block, block + i, rest);
    }
    ::close(fd);
    return saetze;
}

// In a fresh process: the floor of a first load, in seconds.
int BodenMessen(const std::string& name) {
    struct stat personen {};
    struct stat klausuren {};
    const std::string kls = KlsDateiname(name);
    if (::stat(name.c_str(), &personen) != 0 || ::stat(kls.c_str(), &klausuren) != 0) {
        std::perror(name.c_str());
        return 1;
    }
    const auto personenzahl = static_cast<std::size_t>(personen.st_size) / PersonSatzgroesse;
    const auto klausurzahl = static_cast<std::size_t>(klausuren.st_size) / KlausurSatzgroesse;
    unsigned char* personenziel = VorhandenerSpeicher(personenzahl * sizeof(TPersonKnoten) + 1);
    unsigned char* klausurziel = VorhandenerSpeicher(klausurzahl * sizeof(TKlausurKnoten) + 1);
    const auto t0 = Uhr::now();
    const std::size_t p =
        SaetzeVerteilen(name, PersonSatzgroesse, personenziel, sizeof(TPersonKnoten));
    const std::size_t k =
        SaetzeVerteilen(kls, KlausurSatzgroesse, klausurziel, sizeof(TKlausurKnoten));
    const auto t1 = Uhr::now();
    if (p != personenzahl || k != klausurzahl) {
        return 1;
    }
    std::printf("%.9f\n", Sekunden(t1 - t0));
    return 0;
}

// Writes the bytes as a save does: a fresh file beside the target, synced, renamed over it.
void BytesSchreiben(const std::string& ziel, const std::vector<char>& inhalt) {
    const std::string neu = ziel + ".neu";
    const int fd = ::open(neu.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::size_t geschrieben = 0;
    while (geschrieben < inhalt.size()) {
        const ssize_t n = ::write(fd, inhalt.data() + geschrieben, inhalt.size() - geschrieben);
        if (n <= 0) {
            std::perror(neu.c_str());
            std::exit(1);
        }
        geschrieben += static_cast<std::size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    ::rename(neu.c_str(), ziel.c_str());
}

void OrdnerSync(const std::string& ordner) {
    const int fd = ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(fd);
    ::close(fd);
}

std::vector<TPersonKnoten*> Knoten() {
    std::vector<TPersonKnoten*> k;
    ZumAnfang();
    for (TPersonKnoten* p = AktuellePerson; p != nullptr; p = p->Nachfolger) {
        k.push_back(p);
    }
    return k;
}

// Relinks the list in a random order; the cursor stays on its node.
void Mischen(std::mt19937& z) {
    auto k = Knoten();
    std::shuffle(k.begin(), k.end(), z);
    TPersonKnoten* vorher = nullptr;
    for (TPersonKnoten* p : k) {
        p->Vorgaenger = vorher;
        if (vorher != nullptr) {
            vorher->Nachfolger = p;
        }
        vorher = p;
    }
    vorher->Nachfolger = nullptr;
    AktuellePerson = k[k.size() / 2];
}

bool Laden(const std::string& name) {
    Quelldatei = name;
    return ::Laden();
}

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string zeile;
    while (std::getline(status, zeile)) {
        if (zeile.rfind("VmRSS:", 0) == 0) {
            return std::strtol(zeile.c_str() + 6, nullptr, 10);
        }
    }
    return 0;
}

// In a fresh process: the growth of resident memory by loading each collection in turn (a
// later one replaces the one before), in bytes.
int SpeicherMessen(const std::vector<std::string>& namen) {
    const long vorher = ResidentKiB();
    for (const auto& name : namen) {
        if (!Laden(name)) {
            return 1;
        }
    }
    const long nachher = ResidentKiB();
    std::printf("%ld\n", (nachher - vorher) * 1024);
    return 0;
}

// In a fresh process, as a user meets it after starting the program: the time of the first
// load and of a save right after it, in seconds.
int ErstesLadenMessen(const std::string& name, const std::string& ziel) {
    const auto t0 = Uhr::now();
    if (!Laden(name)) {
        return 1;
    }
    const auto t1 = Uhr::now();
    Zieldatei = ziel;
    if (!Speichern()) {
        return 1;
    }
    const auto t2 = Uhr::now();
    std::printf("%.9f %.9f\n", Sekunden(t1 - t0), Sekunden(t2 - t1));
    return 0;
}

// Runs this program once more with `argumente` and reads the numbers it prints; empty when it
// failed.
std::vector<double> KindAusfuehren(const std::string& programm,
                                   const std::vector<std::string>& argumente) {
    std::string befehl = "'" + programm + "'";
    for (const auto& a : argumente) {
        befehl += " '" + a + "'";
    }
    FILE* kind = ::popen(befehl.c_str(), "r");
    if (kind == nullptr) {
        return {};
    }
    std::vector<double> werte;
    for (double w; std::fscanf(kind, "%lf", &w) == 1;) {
        werte.push_back(w);
    }
    if (::pclose(kind) != 0) {
        return {};
    }
    return werte;
}

// Load, sort by name, save: the time of the whole round at n persons.
double Runde(const std::string& ordner, int n, int k) {
    const std::string name = ordner + "/runde" + std::to_string(n) + ".dat";
    PaarErzeugen(name, n, k, 7);
    Zieldatei = ordner + "/runde" + std::to_string(n) + "-neu.dat";
    double laden = 0;
    double sortieren = 0;
    double speichern = 0;
    const double gesamt = Messen(
        5, [] { ListeLeeren(); },
        [&] {
            const auto t0 = Uhr::now();
            Laden(name);
            const auto t1 = Uhr::now();
            Sortieren(SortierungName);
            const auto t2 = Uhr::now();
            Speichern();
            const auto t3 = Uhr::now();
            laden += Sekunden(t1 - t0);
            sortieren += Sekunden(t2 - t1);
            speichern += Sekunden(t3 - t2);
        });
    std::fprintf(stderr, "    %d persons: load %.4f, sort %.4f, save %.4f (means)\n", n, laden / 5,
                 sortieren / 5, speichern / 5);
    return gesamt;
}

} // namespace

int main(int argc, char** argv) {
    plattform::MeldungsanzeigeBinden([](plattform::TMeldungsart, std::string_view text) {
        std::fprintf(stderr, "Meldung: %.*s\n", static_cast<int>(text.size()), text.data());
    });
    if (argc >= 3 && std::string_view(argv[1]) == "--speicher") {
        return SpeicherMessen(std::vector<std::string>(argv + 2, argv + argc));
    }
    if (argc == 3 && std::string_view(argv[1]) == "--boden") {
        return BodenMessen(argv[2]);
    }
    if ((argc == 4 || argc == 5) && std::string_view(argv[1]) == "--erstes") {
        if (argc == 5) {
            // As on a kernel that cannot fault a range in on request.
            plattform::TKnotenspeicher::VorhandenMachenErzwingen(
                plattform::TKnotenspeicher::TVorhandenMachen::Beschreiben);
        }
        return ErstesLadenMessen(argv[2], argv[3]);
    }
    const int personen = argc > 1 ? std::atoi(argv[1]) : 100000;
    std::string ordner;
    bool eigenerOrdner = false;
    if (argc > 2 && argv[2][0] != '\0') {
        ordner = argv[2];
    } else {
        char vorlage[] = "/tmp/karteiwart-bench-XXXXXX";
        ordner = ::mkdtemp(vorlage);
        eigenerOrdner = true;
    }
    const std::vector<std::string> teile(argv + std::min(argc, 3), argv + argc);
    const auto teil = [&](std::string_view name) {
        return teile.empty() || std::find(teile.begin(), teile.end(), name) != teile.end();
    };
    const int klausurenJePerson = 10;
    std::fprintf(stderr, "%d persons with %d exams each, files in %s\n", personen,
                 klausurenJePerson, ordner.c_str());

    // The collection, written with Speichern in number order.
    const std::string erzeugt = ordner + "/erzeugt.dat";
    PaarErzeugen(erzeugt, personen, klausurenJePerson, 1);
    Laden(erzeugt);
    const std::string sammlung = ordner + "/sammlung.dat";
    Zieldatei = sammlung;
    if (!Speichern()) {
        return 1;
    }
    const auto neuGeladen = [&] {
        ListeLeeren();
        Laden(sammlung);
    };

    // The baselines of loading and saving: reading the bytes of both files, and writing them
    // as a save does. Measured once, when a part needs them.
    std::optional<double> lesenGemessen;
    const auto lesen = [&] {
        if (!lesenGemessen) {
            lesenGemessen = Messen(
                5, [] {},
                [&] {
                    if (DateiLesen(sammlung) == 0 || DateiLesen(KlsDateiname(sammlung)) == 0) {
                        std::exit(1);
                    }
                });
        }
        return *lesenGemessen;
    };
    std::optional<double> schreibenGemessen;
    const auto schreiben = [&] {
        if (!schreibenGemessen) {
            const auto personBytes = DateiInhalt(sammlung);
            const auto klausurBytes = DateiInhalt(KlsDateiname(sammlung));
            schreibenGemessen = Messen(
                5, [] {},
                [&] {
                    BytesSchreiben(ordner + "/roh.dat", personBytes);
                    BytesSchreiben(ordner + "/roh.kls", klausurBytes);
                    OrdnerSync(ordner);
                });
        }
        return *schreibenGemessen;
    };

    // Five fresh processes of this program, each after a pause of `pause` seconds, each
    // printing `zahlen` numbers: for each number, its five values.
    const auto kinder = [&](int pause, std::size_t zahlen,
                            const std::vector<std::string>& argumente) {
        std::vector<std::vector<double>> werte(zahlen);
        for (int i = 0; i < 5; ++i) {
            if (pause > 0) {
                ::sleep(static_cast<unsigned>(pause));
            }
            const auto w = KindAusfuehren(argv[0], argumente);
            if (w.size() != zahlen) {
                std::fprintf(stderr, "a measurement in a fresh process failed\n");
                std::exit(1);
            }
            for (std::size_t k = 0; k < zahlen; ++k) {
                werte[k].push_back(w[k]);
            }
        }
        return werte;
    };
    std::optional<double> bodenGemessen;
    const auto boden = [&] {
        if (!bodenGemessen) {
            bodenGemessen = Median(kinder(0, 1, {"--boden", sammlung})[0]);
        }
        return *bodenGemessen;
    };
    // The median against the floor, and the spread of the five runs (largest by smallest).
    const auto gegenBoden = [&](const std::string& name, const std::vector<double>& werte) {
        Ausgeben((name + "/boden").c_str(), Median(werte), boden(), "<= 2.0");
        Ausgeben((name + "_spanne").c_str(), *std::max_element(werte.begin(), werte.end()),
                 *std::min_element(werte.begin(), werte.end()), "<= 1.3");
    };

    if (teil("laden")) {
        // In this process, which has loaded and released the collection before.
        const double laden = Messen(
            5, [] { ListeLeeren(); }, [&] { Laden(sammlung); });
        Ausgeben("laden/lesen", laden, lesen(), "<= 1.2");
        Ausgeben("laden/boden", laden, boden(), "<= 1.8");
    }

    if (teil("speichern")) {
        neuGeladen();
        Zieldatei = ordner + "/ziel.dat";
        const double speichern = Messen(
            5, [] {}, [] { Speichern(); });
        Ausgeben("speichern/schreiben", speichern, schreiben(), "<= 2");
    }

    if (teil("erstes")) {
        // What a user meets: the first load in a fresh process, and a save right after it,
        // with the files in the page cache.
        if (DateiLesen(sammlung) == 0 || DateiLesen(KlsDateiname(sammlung)) == 0) {
            return 1;
        }
        const auto werte = kinder(0, 2, {"--erstes", sammlung, ordner + "/erstes.dat"});
        const std::vector<double>& laden = werte[0];
        const std::vector<double>& speichern = werte[1];
        Ausgeben("laden_erstes/lesen", Median(laden), lesen(), "<= 1.5");
        gegenBoden("laden_erstes", laden);
        Ausgeben("speichern_erstes/schreiben", Median(speichern), schreiben(), "<= 2");
    }

    if (teil("kalt")) {
        // The first load as a user meets it after the machine was idle: a pause after the
        // previous process gave its memory back, so that the kernel has let it go cold (a
        // virtual machine's host may have taken it back).
        gegenBoden("laden_kalt", kinder(6, 2, {"--erstes", sammlung, ordner + "/erstes.dat"})[0]);
    }

    if (teil("erstes_beschreiben")) {
        // The first load where the kernel makes no range present on request: the node
        // storage writes every page of a block once instead.
        const auto laden =
            kinder(0, 2, {"--erstes", sammlung, ordner + "/erstes.dat", "--beschreiben"})[0];
        Ausgeben("laden_erstes_beschreiben/lesen", Median(laden), lesen(), "<= 1.5");
    }

    if (teil("sortieren")) {
        // The baseline sorts (key, pointer) pairs built beforehand and never touches the list;
        // the second figure of each counts reading the keys out of the list into the baseline
        // as well, which any sort of the list has to do.
        neuGeladen();
        std::mt19937 z(99);
        const auto vergleich = [&](const char* name, const char* nameMitAuslesen,
                                   std::uint8_t modus, auto schluessel) {
            using TSchluessel = decltype(schluessel(static_cast<TPersonKnoten*>(nullptr)));
            std::vector<std::pair<TSchluessel, TPersonKnoten*>> paare;
            const auto auslesen = [&] {
                paare.clear();
                for (TPersonKnoten* k : Knoten()) {
                    paare.emplace_back(schluessel(k), k);
                }
            };
            const auto sortieren = [&] {
                std::stable_sort(paare.begin(), paare.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
            };
            const double liste = Messen(
                5, [&] { Mischen(z); }, [&] { Sortieren(modus); });
            const double nurSortieren = Messen(
                5,
                [&] {
                    Mischen(z);
                    auslesen();
                },
                sortieren);
            const double mitAuslesen = Messen(
                5, [&] { Mischen(z); },
                [&] {
                    auslesen();
                    sortieren();
                });
            Ausgeben(name, liste, nurSortieren, "<= 2");
            Ausgeben(nameMitAuslesen, liste, mitAuslesen, "(for comparison)");
            return liste;
        };
        const double nameZufall = vergleich(
            "sortieren_name/stable_sort", "sortieren_name/auslesen_und_stable_sort", SortierungName,
            [](TPersonKnoten* k) { return Normalisieren(k->Daten.Name.text()); });
        const double nummerZufall = vergleich(
            "sortieren_nummer/stable_sort", "sortieren_nummer/auslesen_und_stable_sort",
            SortierungMatrikelnummer, [](TPersonKnoten* k) { return k->Daten.Matrikelnummer; });

        // Sorting a sorted list: by name on the same nodes as the random sort, so that the
        // sorted list lies in memory in random order; then by number on a freshly loaded
        // collection, whose list order is its memory order, as after every load.
        Sortieren(SortierungName);
        const double sortiert = Messen(
            5, [] {}, [] { Sortieren(SortierungName); });
        Ausgeben("sortieren_sortiert/sortieren_zufall", sortiert, nameZufall, "<= 0.1");
        neuGeladen();
        const double sortiertGeladen = Messen(
            5, [] {}, [] { Sortieren(SortierungMatrikelnummer); });
        Ausgeben("sortieren_sortiert_geladen/sortieren_zufall", sortiertGeladen, nummerZufall,
                 "(for comparison)");
    }

    if (teil("einfuegen")) {
        // The commit path of a new person with "Name" chosen, on the sorted list.
        neuGeladen();
        Sortieren(SortierungName);
        std::mt19937 zn(5);
        const double einfuegen = Messen(
            51, [] {},
            [&] {
                PersonPuffer = ZufallsPerson(zn, personen / 2);
                PersonEinfuegen();
                Sortieren(SortierungName);
            });
        long schritte = 0;
        const double durchlauf = Messen(
            51, [] {},
            [&] {
                ZumAnfang();
                for (const TPersonKnoten* k = AktuellePerson; k != nullptr; k = k->Nachfolger) {
                    ++schritte;
                }
            });
        Ausgeben("einfuegen_sortiert/durchlauf", einfuegen, durchlauf, "<= 3");
        if (schritte == 0) {
            return 1;
        }
    }

    if (teil("speicher")) {
        // In fresh processes, so that memory freed earlier here does not hide the growth.
        const auto wachstum = [&](const std::vector<std::string>& namen) {
            std::vector<std::string> argumente{"--speicher"};
            argumente.insert(argumente.end(), namen.begin(), namen.end());
            const auto werte = KindAusfuehren(argv[0], argumente);
            if (werte.size() != 1) {
                std::fprintf(stderr, "memory measurement failed\n");
                return 0.0;
            }
            return werte.front();
        };
        const long long satzbytes = static_cast<long long>(personen) * 204 +
                                    static_cast<long long>(personen) * (klausurenJePerson + 1) * 44;
        Ausgeben("speicher/datensaetze", wachstum({sammlung}), static_cast<double>(satzbytes),
                 "<= 1.3");
        // A small collection loaded over the large one: what the large one leaves behind.
        const std::string klein = ordner + "/klein.dat";
        PaarErzeugen(klein, std::max(1, personen / 10), klausurenJePerson, 2);
        Ausgeben("speicher_klein_nach_gross/klein", wachstum({sammlung, klein}), wachstum({klein}),
                 "(for comparison)");
    }

    if (teil("literal")) {
        // The literal load against the fast one on a collection of n persons written first.
        const auto ladenVergleichen = [&](const char* name, int n, std::uint32_t saat,
                                          const char* ziel) {
            ListeLeeren();
            const std::string datei = ordner + "/literal" + std::to_string(n) + ".dat";
            PaarErzeugen(datei, n, klausurenJePerson, saat);
            const double schnell = Messen(
                3, [] { ListeLeeren(); }, [&] { Laden(datei); });
            const double literal = Messen(
                1, [] { ListeLeeren(); },
                [&] {
                    Quelldatei = datei;
                    LiteralLaden();
                });
            Ausgeben(name, literal, schnell, ziel);
        };
        ladenVergleichen("literal/schnell_laden", 10000, 3, ">= 100");
        std::mt19937 zk(11);
        const double schnellSort = Messen(
            3, [&] { Mischen(zk); }, [] { Sortieren(SortierungName); });
        const double literalSort = Messen(
            1, [&] { Mischen(zk); }, [] { LiteralSortieren(SortierungName); });
        Ausgeben("literal/schnell_sortieren", literalSort, schnellSort, ">= 100");

        // Both loads read the same bytes, but only the literal one is quadratic in the
        // persons: the ratio grows with the collection.
        ladenVergleichen("literal/schnell_laden_30000", 30000, 4, "(for comparison)");
    }

    if (teil("wachstum")) {
        ListeLeeren();
        const double gross = Runde(ordner, personen, klausurenJePerson);
        ListeLeeren();
        const double klein = Runde(ordner, personen / 10, klausurenJePerson);
        Ausgeben("wachstum", gross, klein, "<= 15");
    }
    ListeLeeren();
    if (eigenerOrdner) {
        std::filesystem::remove_all(ordner);
    }
    return 0;
}

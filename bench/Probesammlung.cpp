/*
 * Builds the synthetic collections and the timing helpers that the benchmarks share. Every random
 * value comes from a std::mt19937, so the same seed always writes the same files. PaarErzeugen
 * draws persons with ZufallsPerson from the fixed name lists, which are held as Windows-1252
 * bytes. It writes each person's record to the person file, then the person's exam records and an
 * end record to the file named by KlsDateiname. Messen times a run many times, with an untimed
 * setup before each one, and returns the median. Ausgeben prints the ratio of two such figures.
 */
#include "Probesammlung.h"

#include "Datentypen_Dateibild.h"
#include "UKlausur.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace bench {

namespace {

// Names written in UTF-8 here, held as the Windows-1252 bytes the records take (all of them
// are in Latin-1, whose code points are those bytes).
std::vector<std::string> Windows1252(std::initializer_list<std::u8string_view> namen) {
    std::vector<std::string> ergebnis;
    for (const auto name : namen) {
        std::string bytes;
        for (std::size_t i = 0; i < name.size(); ++i) {
            const auto c = static_cast<unsigned char>(name[i]);
            // A byte from 0xC0 up starts a two-byte UTF-8 sequence, and its low five bits join the
            // next byte's low six bits. For example, ü is C3 BC, which gives (0x03 << 6) | 0x3C =
            // 0xFC. Every other byte is copied as it is.
            if (c >= 0xC0 && i + 1 < name.size()) {
                bytes += static_cast<char>(((c & 0x1F) << 6) |
                                           (static_cast<unsigned char>(name[++i]) & 0x3F));
            } else {
                bytes += static_cast<char>(c);
            }
        }
        ergebnis.push_back(bytes);
    }
    return ergebnis;
}

// German family names with umlauts and ß, and names whose keys are equal.
const std::vector<std::string> Nachnamen = Windows1252(
    {u8"Müller",  u8"Mueller",    u8"Schmidt",  u8"Schneider", u8"Fischer",    u8"Weiß",
     u8"Weiss",   u8"Meyer",      u8"Wagner",   u8"Becker",    u8"Schäfer",    u8"Koch",
     u8"Bauer",   u8"Richter",    u8"Klein",    u8"Wolf",      u8"Schröder",   u8"Neumann",
     u8"Schwarz", u8"Zimmermann", u8"Braun",    u8"Krüger",    u8"Hofmann",    u8"Hartmann",
     u8"Lange",   u8"Schmitt",    u8"Werner",   u8"Schmitz",   u8"Krause",     u8"Meier",
     u8"Lehmann", u8"Schmid",     u8"Schulze",  u8"Maier",     u8"Köhler",     u8"Herrmann",
     u8"König",   u8"Walter",     u8"Mayer",    u8"Huber",     u8"Kaiser",     u8"Fuchs",
     u8"Peters",  u8"Lang",       u8"Scholz",   u8"Möller",    u8"Weiße",      u8"Jung",
     u8"Hahn",    u8"Schubert",   u8"Vogel",    u8"Friedrich", u8"Keller",     u8"Günther",
     u8"Frank",   u8"Berger",     u8"Winkler",  u8"Roth",      u8"Beck",       u8"Lorenz",
     u8"Baumann", u8"Franke",     u8"Albrecht", u8"Schuster",  u8"Simon",      u8"Ludwig",
     u8"Böhm",    u8"Winter",     u8"Kraus",    u8"Martin",    u8"Schumacher", u8"Krämer",
     u8"Vogt",    u8"Stein",      u8"Jäger",    u8"Otto",      u8"Sommer",     u8"Groß",
     u8"Seidel",  u8"Heinrich",   u8"Brandt",   u8"Haas",      u8"Schreiber",  u8"Graf",
     u8"Schulte", u8"Dietrich",   u8"Ziegler",  u8"Kuhn",      u8"Kühn",       u8"Pohl",
     u8"Engel",   u8"Horn",       u8"Busch",    u8"Bergmann",  u8"Thomas",     u8"Voigt",
     u8"Sauer",   u8"Arnold",     u8"Wolff",    u8"Pfeiffer",  u8"Özdemir",    u8"Ährens",
     u8"Übel",    u8"de Vries",   u8"De Vries"});
const std::vector<std::string> Vornamen =
    Windows1252({u8"Anna", u8"Jürgen", u8"Björn", u8"René", u8"Lea", u8"Jens", u8"Gül", u8"Saßa",
                 u8"François", u8"Max"});
const std::vector<std::string> Faecher = Windows1252(
    {u8"Analysis I", u8"Lineare Algebra", u8"Programmierung", u8"Datenbanken", u8"Betriebssysteme",
     u8"Rechnernetze", u8"Statistik", u8"Softwaretechnik", u8"Compilerbau", u8"Physik"});

const std::string Strasse = Windows1252({u8"Hauptstraße"}).front();
const std::string Wohnort = Windows1252({u8"Köln"}).front();

// Draws a uniform index from 0 to size - 1, so `v` must not be empty.
template <class T> const T& Eines(std::mt19937& z, const std::vector<T>& v) {
    return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(z)];
}

} // namespace

double Sekunden(Uhr::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Takes a copy to sort, so the caller's order is kept. With an odd count this is the middle value,
// as with 5 runs at index 2. With an even count it is the upper of the two middle values. `werte`
// must not be empty.
double Median(std::vector<double> werte) {
    std::sort(werte.begin(), werte.end());
    return werte[werte.size() / 2];
}

// Only `lauf` is timed. `vorher` runs before each repetition, so setup such as reloading or
// shuffling stays out of the figure.
double Messen(int wiederholungen, const std::function<void()>& vorher,
              const std::function<void()>& lauf) {
    std::vector<double> zeiten;
    for (int i = 0; i < wiederholungen; ++i) {
        vorher();
        const auto start = Uhr::now();
        lauf();
        zeiten.push_back(Sekunden(Uhr::now() - start));
    }
    return Median(std::move(zeiten));
}

void Ausgeben(const char* name, double zaehler, double nenner, const char* ziel) {
    // The ratio goes to stdout, flushed at once, as the only machine-read output. For example, 0.9
    // / 0.5 prints 1.800. The raw numbers and the target go to stderr.
    std::printf("%s %.3f\n", name, zaehler / nenner);
    std::fflush(stdout);
    std::fprintf(stderr, "    %.6g / %.6g, target %s\n", zaehler, nenner, ziel);
}

TPerson ZufallsPerson(std::mt19937& z, std::int32_t nummernBereich) {
    TPerson p{};
    // The number is drawn from 0 to nummernBereich inclusive.
    p.Matrikelnummer = std::uniform_int_distribution<std::int32_t>(0, nummernBereich)(z);
    std::string name = Eines(z, Nachnamen);
    // About one draw in four gets a double name.
    if (z() % 4 == 0) {
        name += "-" + Eines(z, Nachnamen);
    }
    p.Name.setzen(name);
    p.Vorname.setzen(Eines(z, Vornamen));
    // Every field takes its draws from `z` in a fixed order. Reordering or adding a draw changes
    // every collection generated after it, even with the same seed.
    p.StrasseHausnr.setzen(Strasse + " " + std::to_string(z() % 200));
    // z() % 89999 ranges from 0 to 89998, so the code is always five digits, from 10000 to 99998.
    p.PLZ.setzen("D-" + std::to_string(10000 + z() % 89999));
    p.Wohnort.setzen(Wohnort);
    p.Telefonnummer.setzen("+49 (0221) 4711");
    p.EMail.setzen("student@uni.example");
    p.Fachrichtung = static_cast<std::uint8_t>(z() % 9);
    p.Verwaltungssemester = static_cast<std::uint8_t>(z() % 21);
    p.Fachsemester = static_cast<std::uint8_t>(z() % 21);
    return p;
}

void PaarErzeugen(const std::string& name, int n, int k, std::uint32_t saat,
                  std::int32_t nummernBis) {
    // One generator feeds both the persons and their exams, so their values are interleaved in the
    // sequence.
    std::mt19937 z(saat);
    std::ofstream personen(name, std::ios::binary);
    std::ofstream klausuren(KlsDateiname(name), std::ios::binary);
    for (int i = 0; i < n; ++i) {
        // Numbers with duplicates: half as many numbers as persons.
        const auto bild =
            PersonBild(ZufallsPerson(z, nummernBis >= 0 ? nummernBis : std::max(1, n / 2)));
        personen.write(reinterpret_cast<const char*>(bild.data()), bild.size());
        for (int j = 0; j < k; ++j) {
            TKlausur kl{};
            kl.Fachname.setzen(Eines(z, Faecher));
            // Dates fall in 43000 to 45999, and points in 0 to 100.
            kl.Datum = 43000 + static_cast<int>(z() % 3000);
            kl.Punkte = static_cast<std::uint8_t>(z() % 101);
            const auto kb = KlausurBild(kl);
            klausuren.write(reinterpret_cast<const char*>(kb.data()), kb.size());
        }
        // One end record follows each person's k exam records, even when k is 0.
        const auto ende = Endesatz();
        klausuren.write(reinterpret_cast<const char*>(ende.data()), ende.size());
    }
}

} // namespace bench

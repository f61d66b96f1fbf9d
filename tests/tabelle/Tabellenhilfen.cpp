/*
 * Produces the material the table tests work on: random persons and exams within what the window's
 * fields accept, the byte images of the person file and its exam file, whole-file reading and
 * writing that throw on failure, a run of the program with its output captured, and the check that
 * imports CSV and compares the saved pair with a source pair byte for byte. ZufallsSammlung draws
 * each person's fields through ZufallsText, ZufallsMaske and ZufallsTag, and PaarSchreiben writes
 * such a collection through PersonenBytes and KlausurenBytes.
 */
#include "Tabellenhilfen.h"

#include "Datentypen_Dateibild.h"
#include "Einlesen.h"
#include "Spalten.h"
#include "UKlausur.h"
#include "kern/Kalender.h"
#include "kern/Maske.h"
#include "kern/Utf8.h"
#include "kern/Zeichensatz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <numeric>
#include <spawn.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Appends a record image as raw bytes; the length is the array's N, so every record of one type
// adds the same count.
template <std::size_t N>
void Anhaengen(std::string& ziel, const std::array<unsigned char, N>& bild) {
    ziel.append(reinterpret_cast<const char*>(bild.data()), bild.size());
}

// The characters the window's text fields take: every byte whose character is no control
// character. Some are drawn more often, since they are what a table must carry with care.
std::vector<char> TextZeichen() {
    std::vector<char> zeichen;
    for (int b = 0; b < 256; ++b) {
        if (!plattform::Steuerzeichen(
                plattform::Windows1252Zeichen(static_cast<unsigned char>(b)))) {
            zeichen.push_back(static_cast<char>(b));
        }
    }
    // Each string is appended eight times, so every occurrence of a character in it adds eight
    // entries, and uniform draws from the list pick these characters more often.
    for (const char* haeufig : {"\xE4\xF6\xFC\xC4\xD6\xDC\xDF\x80", "\";,\"';  ", "aeinrst"}) {
        for (int i = 0; i < 8; ++i) {
            zeichen.insert(zeichen.end(), haeufig,
                           haeufig + std::char_traits<char>::length(haeufig));
        }
    }
    return zeichen;
}

std::string ZufallsText(std::mt19937& z, std::size_t laengeVon, std::size_t laengeBis) {
    static const std::vector<char> zeichen = TextZeichen();
    // The length comes from the closed range, so (1, 30) gives 1 to 30 characters and (0, 0)
    // always gives an empty text.
    const std::size_t laenge = std::uniform_int_distribution<std::size_t>(laengeVon, laengeBis)(z);
    std::string text;
    for (std::size_t i = 0; i < laenge; ++i) {
        text.push_back(zeichen[z() % zeichen.size()]);
    }
    return text;
}

// A masked field after typing into some of its positions, each taking what it accepts; the
// first `gespeichert` characters of what it then reads, as Windows-1252 bytes.
std::string ZufallsMaske(std::mt19937& z, std::u32string_view vorlage, std::size_t gespeichert) {
    plattform::TMaske maske(vorlage, U'.');
    // One draw in five leaves the mask untouched, so the result is what the field reads before any
    // typing.
    if (z() % 5 != 0) {
        static const std::u32string buchstaben = [] {
            std::u32string b;
            for (int i = 0; i < 256; ++i) {
                const char32_t c = plattform::Windows1252Zeichen(static_cast<unsigned char>(i));
                if (plattform::Windows1252Buchstabe(c)) {
                    b.push_back(c);
                }
            }
            return b;
        }();
        std::u32string text = maske.Text();
        for (int i = 0; i < maske.Laenge(); ++i) {
            const auto k = static_cast<std::size_t>(i);
            // Positions that take no input keep the template's text, and one in four of the others
            // stays untyped.
            if (!maske.Eingabestelle(i) || z() % 4 == 0) {
                continue;
            }
            // Only a position that takes it keeps a character; the others stay unfilled.
            const char32_t versuch = z() % 2 == 0 ? U'0' + static_cast<char32_t>(z() % 10)
                                                  : buchstaben[z() % buchstaben.size()];
            text[k] = versuch;
            // The trial runs on a copy, so a refusal leaves the real mask as it was and the loop
            // goes on with the next position.
            plattform::TMaske probe = maske;
            if (!probe.Ausfuellen(text)) {
                text[k] = U' ';
            }
        }
        // The text here is the one the last successful trial accepted, or the untouched reading,
        // so the real fill is expected to succeed.
        EXPECT_TRUE(maske.Ausfuellen(text));
    }
    std::string bytes;
    // Only the stored prefix counts: the postcode mask has 11 positions, of which the first 10 are
    // kept. Every character must have a Windows-1252 byte, as the result is dereferenced
    // unchecked.
    for (const char32_t c : maske.Text().substr(0, gespeichert)) {
        bytes.push_back(static_cast<char>(*plattform::Windows1252Byte(c)));
    }
    return bytes;
}

// One year in three lies anywhere from 1 to 9999, the others from 1990 to 2049; month and day are
// drawn independently, and when KalenderdatumZuTagen gives no value the whole date is drawn again.
double ZufallsTag(std::mt19937& z) {
    for (;;) {
        const int jahr =
            z() % 3 == 0 ? 1 + static_cast<int>(z() % 9999) : 1990 + static_cast<int>(z() % 60);
        const auto tage = plattform::KalenderdatumZuTagen(
            {jahr, 1 + static_cast<int>(z() % 12), 1 + static_cast<int>(z() % 31)});
        if (tage) {
            return *tage;
        }
    }
}

} // namespace

TPerson MitLeerenMasken(TPerson person) {
    person.PLZ.setzen("   -      ");
    person.Telefonnummer.setzen("+   (     )                   ");
    return person;
}

std::string PersonenBytes(const std::vector<TTestperson>& personen) {
    std::string bytes;
    for (const auto& p : personen) {
        Anhaengen(bytes, PersonBild(p.person));
    }
    return bytes;
}

// Every person gets an end record after their exams, including a person with none, so the exam
// file holds one end record per person, in the order of the person file.
std::string KlausurenBytes(const std::vector<TTestperson>& personen) {
    std::string bytes;
    for (const auto& p : personen) {
        for (const auto& k : p.klausuren) {
            Anhaengen(bytes, KlausurBild(k));
        }
        Anhaengen(bytes, Endesatz());
    }
    return bytes;
}

void PaarSchreiben(const std::string& name, const std::vector<TTestperson>& personen,
                   const std::string& anhang) {
    Schreiben(name, PersonenBytes(personen));
    Schreiben(KlsDateiname(name), KlausurenBytes(personen) + anhang);
}

std::string Lesen(const std::string& name) {
    // Binary mode keeps every byte as stored; a file that cannot be opened throws instead of
    // reading as empty.
    std::ifstream datei(name, std::ios::binary);
    if (!datei) {
        throw std::runtime_error("nicht lesbar: " + name);
    }
    return {std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>()};
}

void CsvGibtDasPaar(const std::string& personen, const std::string& klausuren, int jahr,
                    const std::string& ziel, const std::string& quelle) {
    const tabelle::TEingabedatei p{"p.csv", personen};
    const tabelle::TEingabedatei k{"k.csv", klausuren};
    const auto einlesung = tabelle::Einlesen(p, &k, jahr);
    // Each problem becomes its own failure with its text, and the save is still tried, so one run
    // shows every problem found.
    for (const auto& problem : einlesung.Probleme) {
        ADD_FAILURE() << tabelle::ProblemText(problem);
    }
    // A failed save stops the check here, before the comparisons would try to read a file that was
    // not written.
    ASSERT_TRUE(tabelle::PaarSpeichern(einlesung, ziel));
    EXPECT_EQ(Lesen(ziel), Lesen(quelle));
    EXPECT_EQ(Lesen(KlsDateiname(ziel)), Lesen(KlsDateiname(quelle)));
}

void Schreiben(const std::string& name, const std::string& inhalt) {
    std::ofstream datei(name, std::ios::binary | std::ios::trunc);
    datei << inhalt;
    if (!datei.flush()) {
        throw std::runtime_error("nicht schreibbar: " + name);
    }
}

bool Vorhanden(const std::string& name) {
    struct stat st {};
    // lstat does not follow a symbolic link, so a link counts as present even when its target is
    // missing.
    return ::lstat(name.c_str(), &st) == 0;
}

// Standard output and error go to two files in the folder, which is also the child's working
// directory; after the wait both are read into the result and deleted.
TLauf Aufrufen(const std::string& ordner, const std::vector<std::string>& argumente) {
    const std::string aus = ordner + "/.stdout";
    const std::string fehler = ordner + "/.stderr";
    std::vector<std::string> alle{KARTEIWART_TABELLE};
    alle.insert(alle.end(), argumente.begin(), argumente.end());
    std::vector<char*> argv;
    for (auto& a : alle) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_addopen(&aktionen, 1, aus.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&aktionen, 2, fehler.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addchdir_np(&aktionen, ordner.c_str());
    pid_t kind = 0;
    const int gestartet = posix_spawn(&kind, argv[0], &aktionen, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&aktionen);
    if (gestartet != 0) {
        throw std::runtime_error("karteiwart-tabelle nicht gestartet");
    }
    int status = 0;
    ::waitpid(kind, &status, 0);
    // A normal exit gives its status; a child ended by a signal gives 128 plus the signal, so
    // signal 9 gives 137.
    TLauf lauf{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), Lesen(aus),
               Lesen(fehler)};
    ::unlink(aus.c_str());
    ::unlink(fehler.c_str());
    return lauf;
}

std::vector<TTestperson> ZufallsSammlung(std::mt19937& z, std::size_t anzahl) {
    // All 10,000 numbers of four digits are shuffled and the first anzahl taken, so no number
    // repeats; at() throws when anzahl exceeds 10,000.
    std::vector<std::int32_t> nummern(10000);
    std::iota(nummern.begin(), nummern.end(), 0);
    std::shuffle(nummern.begin(), nummern.end(), z);
    std::vector<TTestperson> sammlung;
    for (std::size_t i = 0; i < anzahl; ++i) {
        TTestperson t{};
        TPerson& p = t.person;
        p.Matrikelnummer = nummern.at(i);
        p.Name.setzen(ZufallsText(z, 1, 30));
        p.Vorname.setzen(ZufallsText(z, 0, 30));
        p.StrasseHausnr.setzen(ZufallsText(z, 0, 30));
        p.PLZ.setzen(ZufallsMaske(z, tabelle::PlzVorlage, tabelle::PlzGespeichert));
        p.Wohnort.setzen(ZufallsText(z, 0, z() % 2 == 0 ? 0 : 30));
        p.Telefonnummer.setzen(
            ZufallsMaske(z, tabelle::TelefonVorlage, tabelle::TelefonGespeichert));
        p.EMail.setzen(ZufallsText(z, 0, 30));
        p.Fachrichtung = static_cast<std::uint8_t>(z() % 9);
        p.Verwaltungssemester = static_cast<std::uint8_t>(z() % 21);
        p.Fachsemester = static_cast<std::uint8_t>(z() % 21);
        // One person in three draws no exams at all; the others draw 0 to 4, so some of those have
        // none as well.
        const std::size_t klausuren = z() % 3 == 0 ? 0 : z() % 5;
        for (std::size_t k = 0; k < klausuren; ++k) {
            TKlausur kl{};
            kl.Fachname.setzen(ZufallsText(z, 1, 30));
            kl.Datum = ZufallsTag(z);
            kl.Punkte = static_cast<std::uint8_t>(z() % 101);
            t.klausuren.push_back(kl);
        }
        sammlung.push_back(t);
    }
    return sammlung;
}

std::string NachWindows1252(const std::string& utf8) {
    std::string bytes;
    const auto zeichen = plattform::Utf8Zerlegen(utf8);
    // value() is taken unchecked: the input must be valid UTF-8, and every character must have a
    // Windows-1252 byte.
    for (const char32_t z : zeichen.value()) {
        bytes.push_back(static_cast<char>(plattform::Windows1252Byte(z).value()));
    }
    return bytes;
}

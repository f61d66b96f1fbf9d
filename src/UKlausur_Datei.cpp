#include "Datentypen.h"
#include "Datentypen_Dateibild.h"
#include "UKlausur.h"

#include <cstddef>
#include <string>
#include <vector>

bool KlausurenLesen() {
    try {
        TKlausursatz satz;
        KlausursatzLesen(KlausurDatei, satz);
        KlausurPuffer = satz.Daten;
        if (satz.Ende()) {
            AktuellePerson->Klausuren = nullptr;
            return true;
        }
        // The first exam read starts this person's chain; each further one goes behind it.
        AktuelleKlausur = nullptr;
        do {
            KlausurEinfuegen();
            KlausursatzLesen(KlausurDatei, satz);
            KlausurPuffer = satz.Daten;
        } while (!satz.Ende());
        return true;
    } catch (const plattform::EEAFehler&) {
        return false;
    }
}

bool KlausurenSchreiben() {
    try {
        if (AktuellePerson->Klausuren != nullptr) {
            AktuelleKlausur = AktuellePerson->Klausuren;
            for (;;) {
                KlausurDatei.Schreiben(KlausurBild(AktuelleKlausur->Daten));
                if (AktuelleKlausur->Nachfolger == nullptr) {
                    break;
                }
                AktuelleKlausur = AktuelleKlausur->Nachfolger;
            }
        }
        KlausurDatei.Schreiben(Endesatz());
        return true;
    } catch (const plattform::EEAFehler&) {
        return false;
    }
}

namespace {

// Length in bytes of the UTF-8 character at `i`; a byte that does not start a well-formed
// sequence is a character of its own.
std::size_t ZeichenLaenge(const std::string& text, std::size_t i) {
    const auto b = static_cast<unsigned char>(text[i]);
    const std::size_t n = b >= 0xF0 && b <= 0xF4   ? 4
                          : b >= 0xE0 && b <= 0xEF ? 3
                          : b >= 0xC2 && b <= 0xDF ? 2
                                                   : 1;
    if (n == 1 || i + n > text.size()) {
        return 1;
    }
    for (std::size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return n;
}

} // namespace

std::string KlsDateiname(const std::string& personDatei) {
    std::vector<std::size_t> anfaenge;
    for (std::size_t i = 0; i < personDatei.size(); i += ZeichenLaenge(personDatei, i)) {
        anfaenge.push_back(i);
    }
    if (anfaenge.size() < 4) {
        return personDatei + ".kls";
    }
    return personDatei.substr(0, anfaenge[anfaenge.size() - 4]) + ".kls";
}

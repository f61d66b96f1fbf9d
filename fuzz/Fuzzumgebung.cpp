/*
 * Sets up and resets what the fuzz targets share. UmgebungEinrichten runs once, before any input:
 * it takes the working folder from the environment and routes every program message into
 * Meldungen. Pruefen stops the whole process at the first broken invariant, and ZustandLeeren
 * restores the program's globals after each input.
 */
#include "Fuzzumgebung.h"

#include "Datentypen.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"
#include "kern/Meldung.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace fuzz {

std::string Ordner;
std::vector<std::string> Meldungen;

void Verletzt(const std::string& was) {
    std::fprintf(stderr, "Invariante verletzt: %s\n", was.c_str());
    // Aborting rather than returning makes the fuzzer count the current input as a crash and keep
    // it.
    std::abort();
}

void Pruefen(bool bedingung, const std::string& was) {
    if (!bedingung) {
        Verletzt(was);
    }
}

void UmgebungEinrichten() {
    // libFuzzer ends without running exit handlers, so whoever starts it provides the working
    // folder and removes it afterwards (fuzz/kurzlauf.sh does).
    const char* ordner = std::getenv("KARTEIWART_FUZZ_ORDNER");
    Pruefen(ordner != nullptr && std::filesystem::is_directory(ordner),
            "KARTEIWART_FUZZ_ORDNER muss ein vorhandener Ordner sein");
    Ordner = ordner;
    // Messages are collected here instead of being shown, so an input never waits on a dialog.
    plattform::MeldungsanzeigeBinden(
        [](plattform::TMeldungsart, std::string_view text) { Meldungen.emplace_back(text); });
}

void ZustandLeeren() {
    AktuelleKlausur = nullptr;
    ListeLeeren();
    AnzahlNew = 0;
    AnzahlDispose = 0;
    PersonPuffer = TPerson{};
    KlausurPuffer = TKlausur{};
    Sammlung.Paar = {};
    Meldungen.clear();
}

} // namespace fuzz

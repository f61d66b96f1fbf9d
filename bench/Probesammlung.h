#pragma once
// What the benchmark programs share: timing, output, and a collection of German names.

#include "Datentypen.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace bench {

using Uhr = std::chrono::steady_clock;

double Sekunden(Uhr::duration d);

// The middle value (the upper one of the two middle values of an even count).
double Median(std::vector<double> werte);

// Median of `wiederholungen` timed runs of `lauf`; `vorher` runs untimed before each.
double Messen(int wiederholungen, const std::function<void()>& vorher,
              const std::function<void()>& lauf);

// Prints "name ratio" on standard output, the two measurements and the target on standard
// error.
void Ausgeben(const char* name, double zaehler, double nenner, const char* ziel);

// A person with a German name (umlauts, ß, double names, names with equal keys) and a number
// from 0 to `nummernBereich`.
TPerson ZufallsPerson(std::mt19937& z, std::int32_t nummernBereich);

// Writes a pair of n persons with k exams each, in random order, straight as bytes; numbers
// from 0 to `nummernBis` with duplicates (by default half as many numbers as persons).
void PaarErzeugen(const std::string& name, int n, int k, std::uint32_t saat,
                  std::int32_t nummernBis = -1);

} // namespace bench

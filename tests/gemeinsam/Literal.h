#pragma once
// The list algorithms written out step by step, exactly as first designed: a walk from the
// head for every insertion and a bubble sort that builds both name keys at every comparison.
// Quadratic, so the program uses faster equivalents; these stay as the oracle that the fast
// ones are checked against.

#include "Datentypen.h"

#include <cstdint>

void LiteralPersonEinordnen(TPerson person);
void LiteralSortieren(std::uint8_t modus);
// Loading as first designed: the list is emptied first, every person is inserted with the
// walk from the head, and a failure leaves what was read so far.
bool LiteralLaden();

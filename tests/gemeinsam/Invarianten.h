#pragma once
// Walks the person list both ways and every exam chain and checks the invariants of the
// working state. Use it after every operation under test.

#include "Datentypen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

struct TInvariantenPruefung {
    // The exam cursor lies in the current person's chain (null when it has none). Loading
    // hands the cursor to its caller without positioning it, so tests of Laden switch it off.
    bool KlausurcursorImAktuellen = true;
    // The list is in ascending Matrikelnummer order.
    bool Nummernfolge = false;
};

::testing::AssertionResult InvariantenHalten(TInvariantenPruefung pruefung = {});

// Convenience views of the list, from the head.
std::vector<TPersonKnoten*> PersonenknotenVomAnfang();
std::vector<std::int32_t> MatrikelnummernVomAnfang();
std::vector<TKlausurKnoten*> KlausurknotenVon(const TPersonKnoten* person);

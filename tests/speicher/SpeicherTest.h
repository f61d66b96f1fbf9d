#pragma once
// Fixture of the storage tests: the working state at its start values, a message recorder, a
// fresh folder for the files, and the test seam switched off again afterwards.

#include "Arbeitszustand.h"
#include "Testordner.h"

#include <cstdint>
#include <string>
#include <vector>

class SpeicherTest : public ArbeitszustandTest {
protected:
    void TearDown() override;

    // Saves the list under `name` in the test folder; the message recorder is emptied first.
    bool SpeichernUnter(const std::string& name);
    bool LadenVon(const std::string& name);

    TTestordner ordner;
};

// Persons with their exams, as the tests describe a collection.
struct TPersonBeschreibung {
    std::int32_t nummer;
    std::vector<std::string> klausuren;
};
// Builds the list by inserting the persons in the given order, each with its exams
// (subject as given, date 36526 + k, points k). Leaves the cursors on the last person inserted
// and its first exam.
void SammlungAufbauen(const std::vector<TPersonBeschreibung>& personen);
// The list from its head: each person's number and its subjects in chain order.
std::vector<TPersonBeschreibung> SammlungLesen();

bool operator==(const TPersonBeschreibung& a, const TPersonBeschreibung& b);
void PrintTo(const TPersonBeschreibung& p, std::ostream* aus);

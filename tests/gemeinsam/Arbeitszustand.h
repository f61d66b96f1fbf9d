#pragma once
// Test fixture for the data core: every test starts from the program's start state with a
// message recorder bound, and ends by checking that no person node leaked.

#include "Datentypen.h"
#include "kern/Meldung.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Records every message instead of showing it; restores the previous display when destroyed.
class Meldungsrekorder {
public:
    Meldungsrekorder();
    ~Meldungsrekorder();
    Meldungsrekorder(const Meldungsrekorder&) = delete;
    Meldungsrekorder& operator=(const Meldungsrekorder&) = delete;

    struct TEintrag {
        plattform::TMeldungsart art;
        std::string text;
    };

    // Every text shown, messages and error reports, in order.
    std::vector<std::string> meldungen() const;
    const std::vector<TEintrag>& eintraege() const { return eintraege_; }
    void leeren() { eintraege_.clear(); }

private:
    std::vector<TEintrag> eintraege_;
    plattform::TMeldungsanzeige vorher_;
};

// Answers every question instead of asking it, with the answer set (at first "Abbrechen",
// which changes nothing), and records it; restores the previous binding when destroyed.
class Fragenrekorder {
public:
    Fragenrekorder();
    ~Fragenrekorder();
    Fragenrekorder(const Fragenrekorder&) = delete;
    Fragenrekorder& operator=(const Fragenrekorder&) = delete;

    struct TFrage {
        std::string text;
        std::string tun;
        std::string abbrechen;
        bool operator==(const TFrage&) const = default;
    };

    // From now on, answer with the first button ("Trotzdem ...") or with "Abbrechen".
    void antworten(bool tun) { tun_ = tun; }
    const std::vector<TFrage>& fragen() const { return fragen_; }
    void leeren() { fragen_.clear(); }

private:
    std::vector<TFrage> fragen_;
    bool tun_ = false;
    plattform::TFrageanzeige vorher_;
};

// Sets every item of the working state to its start value, giving up the lock of a pair.
// Releases no node.
void ArbeitszustandAufStart();

class ArbeitszustandTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Meldungsrekorder rekorder;
    Fragenrekorder fragen;

private:
    std::size_t personenknotenVorher = 0;
    std::size_t klausurknotenVorher = 0;
};

// Record builders.
TPerson PersonMit(std::int32_t matrikelnummer, std::string_view name = "Muster",
                  std::string_view vorname = "Max");
TKlausur KlausurMit(std::string_view fachname, double datum = 36526.0, std::uint8_t punkte = 50);

// Builds a list by inserting each number in turn; each person gets `klausurenJePerson`
// exams named "<number>-<k>". Leaves the cursor on the last inserted person and the exam
// cursor on that person's first exam.
void ListeAufbauen(const std::vector<std::int32_t>& nummern, int klausurenJePerson = 0);

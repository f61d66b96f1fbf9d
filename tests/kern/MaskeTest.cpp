// Filling a mask position by position, as the table program reads postcodes and telephone
// numbers. Typing, fitting and the rest of the mask are tested with the window's field
// (tests/gui/MaskenEngineTest.cpp).

#include "kern/Maske.h"

#include <gtest/gtest.h>

#include <string>

using namespace plattform;

namespace {

const std::u32string plz = U">Lll-0000099;1; ";
const std::u32string telefon = U"!+99 !(99999!) 99999999999999999999999;1; ";

} // namespace

TEST(Maske, AusfuellenNimmtWasDieStellenNehmen) {
    struct Fall {
        std::u32string vorlage;
        std::u32string text;
        bool geht;
        std::u32string gelesen; // when it goes
    };
    const Fall faelle[] = {
        {plz, U"", true, U"   -       "},
        {plz, U"D  -12345  ", true, U"D  -12345  "},
        {plz, U"D  -12345", true, U"D  -12345  "},   // the rest unfilled
        {plz, U"dk -1234567", true, U"DK -1234567"}, // capitals, as typing gives
        {plz, U"ßäµ-1", true, U"ßÄµ-1      "},       // letters whose capital the field keeps
        {plz, U" B -  3 5  ", true, U" B -  3 5  "}, // gaps, as clicking into places gives
        {plz, U"D-12345", false, {}},                // "-" where a letter goes
        {plz, U"1  -12345", false, {}},              // a digit where a letter goes
        {plz, U"Ł  -12345", false, {}},              // a letter without a byte
        {plz, U"D  +12345", false, {}},              // another literal
        {plz, U"D  -1234a", false, {}},
        {plz, U"D  -12345678", false, {}}, // longer than the field
        {telefon, U"+49 (12345) 678", true, U"+49 (12345) 678                    "},
        {telefon, U"+   (     )", true, U"+   (     )                        "},
        {telefon, U"+49 (12345)-678", false, {}},
        {telefon, U"0049 (12345) 678", false, {}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(std::string(fall.text.begin(), fall.text.end()));
        TMaske maske(fall.vorlage, U'.');
        const std::u32string vorher = maske.Text();
        EXPECT_EQ(maske.Ausfuellen(fall.text), fall.geht);
        EXPECT_EQ(maske.Text(), fall.geht ? fall.gelesen : vorher);
    }
}

TEST(Maske, AusfuellenErsetztDenGanzenInhalt) {
    TMaske maske(plz, U'.');
    ASSERT_EQ(maske.Eingeben(0, U"A-1234567"), 11);
    EXPECT_EQ(maske.Text(), U"A  -1234567");
    ASSERT_TRUE(maske.Ausfuellen(U"B"));
    EXPECT_EQ(maske.Text(), U"B  -       ");
    EXPECT_FALSE(maske.Vollstaendig());
}

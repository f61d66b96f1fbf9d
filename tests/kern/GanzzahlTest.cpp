/*
 * Tests TextZuGanzzahl, which reads a signed 32-bit integer from text. It accepts leading spaces,
 * at most one sign and decimal digits, with nothing after them. Any other text, or a value outside
 * the 32-bit range, throws EKonvertierungsfehler with a message that quotes the text as given.
 * That error can be caught as std::runtime_error. GanzzahlZuText writes 64-bit values without
 * leading zeros, and round trips join the two functions.
 */
#include "kern/Ganzzahl.h"
#include "kern/Konvertierungsfehler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using plattform::EKonvertierungsfehler;
using plattform::GanzzahlZuText;
using plattform::TextZuGanzzahl;

TEST(Ganzzahl, GueltigeTexte) {
    struct Fall {
        std::string text;
        std::int32_t wert;
    };
    // Leading spaces, one sign, leading zeros and both ends of the 32-bit range are accepted. The
    // 30-digit text shows that leading zeros do not count toward overflow.
    const std::vector<Fall> faelle = {
        {"0", 0},
        {"12", 12},
        {" 12", 12},
        {"    7", 7},
        {"+7", 7},
        {"-3", -3},
        {"  -3", -3},
        {"-0", 0},
        {"007", 7},
        {"0100", 100},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"+2147483647", 2147483647},
        // Leading zeros make a long run, not a large number.
        {"000000000000000000000000000042", 42},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(TextZuGanzzahl(f.text), f.wert) << "'" << f.text << "'";
    }
}

TEST(Ganzzahl, UngueltigeTexteNennenDenTextWieGegeben) {
    // The refused texts include trailing or inner blanks, a blank after the sign, two signs, a
    // decimal point, hex, a tab or newline, and a non-ASCII digit. They also include values one
    // past either end of the 32-bit range, and values that only look valid after wrapping.
    const std::vector<std::string> faelle = {
        "",
        " ",
        "   ",
        "    ", // an untouched four-place number field
        "12 ",
        "1 2",
        "x",
        "12x",
        "+",
        "-",
        " + 7",
        "+ 7",
        "--7",
        "+-7",
        "1.5",
        "1,5",
        "0x1F",
        "$1F",
        "\t12",
        "12\n",
        "٣", // a digit, but not a decimal digit of the rule
        "2147483648",
        "-2147483649",
        "99999999999999999999999999",
        "-99999999999999999999999999",
        "18446744073709551617", // 2^64 + 1: wraps to 1 in a 64-bit accumulator
        "4294967297",           // 2^32 + 1: wraps to 1 in a 32-bit accumulator
    };
    for (const auto& text : faelle) {
        try {
            const auto wert = TextZuGanzzahl(text);
            ADD_FAILURE() << "'" << text << "' gave " << wert;
        } catch (const EKonvertierungsfehler& e) {
            EXPECT_EQ(std::string(e.what()), "'" + text + "' ist kein gültiger Integerwert");
        }
    }
}

// Catching by the base class std::runtime_error must still yield the conversion error type and its
// full message.
TEST(Ganzzahl, FehlerIstAlsLaufzeitfehlerZuFangen) {
    // The general error report catches standard exceptions and shows what().
    try {
        TextZuGanzzahl("12 ");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(dynamic_cast<const EKonvertierungsfehler*>(&e), nullptr);
        EXPECT_STREQ(e.what(), "'12 ' ist kein gültiger Integerwert");
    }
}

// The 64-bit extremes include the minimum, whose magnitude does not fit a positive int64_t.
TEST(Ganzzahl, TextOhneFuehrendeNullen) {
    struct Fall {
        std::int64_t wert;
        std::string text;
    };
    const std::vector<Fall> faelle = {
        {0, "0"},
        {7, "7"},
        {100, "100"},
        {1000, "1000"},
        {-3, "-3"},
        {255, "255"},
        {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(GanzzahlZuText(f.wert), f.text);
    }
}

TEST(Ganzzahl, HinUndZurueck) {
    for (std::int64_t wert :
         {std::int64_t{0}, std::int64_t{1}, std::int64_t{-1}, std::int64_t{9999},
          std::int64_t{std::numeric_limits<std::int32_t>::max()},
          std::int64_t{std::numeric_limits<std::int32_t>::min()}}) {
        EXPECT_EQ(TextZuGanzzahl(GanzzahlZuText(wert)), wert);
    }
    // The stride of 7 covers about 28,600 values between -100000 and 100000, and any mismatch
    // stops the test at once.
    for (std::int32_t wert = -100000; wert <= 100000; wert += 7) {
        ASSERT_EQ(TextZuGanzzahl(GanzzahlZuText(wert)), wert);
    }
}

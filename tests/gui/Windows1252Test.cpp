#include "gui/Windows1252.h"
#include "kern/Zeichensatz.h"

#include "GuiTesthilfen.h"

#include <gtest/gtest.h>

#include <string>

using namespace plattform;

TEST(Windows1252, JedesByteKommtUnveraendertZurueck) {
    std::string alle;
    for (int b = 0; b < 256; ++b) {
        alle.push_back(static_cast<char>(b));
    }
    const QString text = AusWindows1252(alle);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(NachWindows1252(text), alle);
    for (const QChar zeichen : text) {
        EXPECT_TRUE(Windows1252Darstellbar(zeichen)) << static_cast<int>(zeichen.unicode());
    }
}

TEST(Windows1252, ZeichenDesOberenBlocksUndDerLateinischenHaelfte) {
    struct Fall {
        unsigned char byte;
        char16_t zeichen;
    };
    const Fall faelle[] = {
        {0x41, u'A'},
        {0x80, u'€'},
        {0x8A, u'Š'},
        {0x8C, u'Œ'},
        {0x91, u'‘'},
        {0x96, u'–'},
        {0x99, u'™'},
        {0x9F, u'Ÿ'},
        {0xA0, u'\u00A0'},
        {0xB5, u'µ'},
        {0xC4, u'Ä'},
        {0xDF, u'ß'},
        {0xE4, u'ä'},
        {0xFF, u'ÿ'},
        // undefined in Windows-1252: the C1 control of the same number
        {0x81, u'\u0081'},
        {0x8D, u'\u008D'},
        {0x8F, u'\u008F'},
        {0x90, u'\u0090'},
        {0x9D, u'\u009D'},
        // control characters stay what they are
        {0x00, u'\0'},
        {0x09, u'\t'},
        {0x7F, u'\u007F'},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(static_cast<int>(fall.byte));
        const std::string byte(1, static_cast<char>(fall.byte));
        EXPECT_EQ(AusWindows1252(byte), QString(QChar(fall.zeichen)));
        EXPECT_EQ(NachWindows1252(QString(QChar(fall.zeichen))), byte);
    }
}

TEST(Windows1252, NichtDarstellbaresWirdZuEinemFragezeichen) {
    EXPECT_FALSE(Windows1252Darstellbar(QChar(u'ł')));
    EXPECT_FALSE(Windows1252Darstellbar(QChar(u'Ω')));
    EXPECT_FALSE(Windows1252Darstellbar(QChar(u'\u0080'))); // a C1 control with a defined byte
    EXPECT_FALSE(Windows1252Darstellbar(QChar(u'\u009F')));
    EXPECT_EQ(NachWindows1252(QStringLiteral("Łódź")), std::string("?\xF3"
                                                                   "d?"));
    // one character outside the basic plane is one "?", not two
    EXPECT_EQ(NachWindows1252(QString::fromUtf8("a\xF0\x9F\x98\x80z")), "a?z");
}

// The core's letter table and capitals, which the masked fields and the table program use,
// must agree with Qt's for every character that has a byte.
TEST(Windows1252, BuchstabenUndGrossbuchstabenWieBeiQt) {
    for (int b = 0; b < 256; ++b) {
        const char32_t zeichen = Windows1252Zeichen(static_cast<unsigned char>(b));
        const QChar qt(static_cast<char16_t>(zeichen));
        SCOPED_TRACE(b);
        EXPECT_EQ(Windows1252Buchstabe(zeichen), qt.isLetter());
        if (qt.isLetter()) {
            const QChar gross = qt.toUpper();
            const char16_t erwartet =
                Windows1252Darstellbar(gross) ? gross.unicode() : qt.unicode();
            EXPECT_EQ(Windows1252Grossbuchstabe(zeichen), char32_t{erwartet});
        }
    }
    EXPECT_FALSE(Windows1252Buchstabe(U'Ł')); // a letter without a byte
}

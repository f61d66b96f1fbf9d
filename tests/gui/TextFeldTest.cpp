/*
 * Tests a text field that accepts typed or pasted characters only if each one has a Windows-1252
 * byte, and counts the beeps for refused input. Text set by the program is not checked. Pasting is
 * all or nothing, both by shortcut and from the context menu. The tests also cover the maximum
 * length, where 0 means no limit, and the read-only state.
 */
#include "gui/TextFeld.h"

#include "GuiTesthilfen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

using namespace plattform;

namespace {

class TextFeldTest : public ::testing::Test {
protected:
    // The field is its own top-level window. It must be activated before it can hold the focus
    // that the typed keys go to.
    void SetUp() override {
        ASSERT_TRUE(FensterAktivieren(feld));
        feld.setFocus();
    }

    TTextFeld feld;
    Signaltonzaehler toene;
};

} // namespace

// Umlauts, the euro sign and the one-half sign all have Windows-1252 bytes, so every character is
// taken and there is no beep.
TEST_F(TextFeldTest, NimmtWasWindows1252HaltenKann) {
    Tippen(feld, QStringLiteral("Müller-Lüdenscheidt €5 ½"));
    EXPECT_EQ(feld.text(), QStringLiteral("Müller-Lüdenscheidt €5 ½"));
    EXPECT_EQ(toene.anzahl(), 0);
}

// Of "Łódź", the Ł and the ź have no byte. Each is refused with one beep, which leaves "ód" and a
// count of 2.
TEST_F(TextFeldTest, GetippteZeichenOhneByteWerdenMitSignaltonAbgewiesen) {
    Tippen(feld, QStringLiteral("Łódź"));
    EXPECT_EQ(feld.text(), QStringLiteral("ód"));
    EXPECT_EQ(toene.anzahl(), 2);
}

// A key whose text is no printable character of its own (one beyond 16 bits, an invisible
// formatting character, one for private use, as an input method sends them) is refused as
// well; a formatting character that has a byte is taken.
TEST_F(TextFeldTest, AuchZeichenOhneEigeneTasteWerdenNurMitByteGenommen) {
    // Qt::Key_unknown leaves only the event text to decide. For the first character, fromUcs4
    // builds two UTF-16 units, which the field must treat as one character. Only the soft hyphen
    // is kept, and the other three characters give three beeps.
    for (const char32_t zeichen : {U'\U0001F600', U'\u200B', U'\uE000', U'\u00AD'}) {
        QTest::sendKeyEvent(QTest::Click, &feld, Qt::Key_unknown, QString::fromUcs4(&zeichen, 1),
                            Qt::NoModifier);
    }
    EXPECT_EQ(feld.text(), QString(QChar(0x00AD)));
    EXPECT_EQ(toene.anzahl(), 3);
}

// A paste is taken only whole. Both refused pastes leave "Köln" untouched, and each one counts one
// beep, giving 2.
TEST_F(TextFeldTest, EinfuegenNurWennJedesZeichenPasst) {
    QApplication::clipboard()->setText(QStringLiteral("Köln"));
    QTest::keyClick(&feld, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(feld.text(), QStringLiteral("Köln"));

    for (const QString& abgewiesen : {QStringLiteral(" Łódź"), QStringLiteral(" a\nb")}) {
        QApplication::clipboard()->setText(abgewiesen);
        QTest::keyClick(&feld, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(feld.text(), QStringLiteral("Köln"));
    }
    EXPECT_EQ(toene.anzahl(), 2);

    QApplication::clipboard()->setText(QStringLiteral("Gdańsk"));
    // The context menu's paste follows the same rule: "Gdańsk" is refused because of the ń. The
    // later "-Ehrenfeld" is inserted at the cursor, which sits at the end of "Köln".
    EXPECT_TRUE(KontextmenueWaehlen(feld, QStringLiteral("&Einfügen")));
    EXPECT_EQ(feld.text(), QStringLiteral("Köln"));
    QApplication::clipboard()->setText(QStringLiteral("-Ehrenfeld"));
    EXPECT_TRUE(KontextmenueWaehlen(feld, QStringLiteral("&Einfügen")));
    EXPECT_EQ(feld.text(), QStringLiteral("Köln-Ehrenfeld"));
}

// Text set by the program bypasses the character check, so characters without a byte are kept.
TEST_F(TextFeldTest, DasProgrammSetztJedenText) {
    feld.setText(QStringLiteral("Łódź"));
    EXPECT_EQ(feld.text(), QStringLiteral("Łódź"));
}

// A length of 5 cuts "abcdefgh" after the fifth key press. After clearing the field, a length of 0
// lets all 40 characters through.
TEST_F(TextFeldTest, MaximaleLaengeNullHeisstOhneGrenze) {
    feld.setMaxLength(5);
    QTest::keyClicks(&feld, "abcdefgh");
    EXPECT_EQ(feld.text(), "abcde");
    feld.clear();
    feld.setMaxLength(0);
    const QString lang(40, u'x');
    QTest::keyClicks(&feld, lang);
    EXPECT_EQ(feld.text(), lang);
}

// Neither typing nor Backspace changes the read-only text. KontextmenueWaehlen is expected to
// report false for paste here, where it reported true for the editable field.
TEST_F(TextFeldTest, NurLesendLaesstSichNichtAendern) {
    feld.setText("Meier");
    feld.setReadOnly(true);
    QTest::keyClicks(&feld, "x");
    QTest::keyClick(&feld, Qt::Key_Backspace);
    EXPECT_EQ(feld.text(), "Meier");
    EXPECT_FALSE(KontextmenueWaehlen(feld, QStringLiteral("&Einfügen")));
}

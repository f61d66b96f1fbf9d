// Bad input through every editable field of both windows: overlong, pasted and control text,
// characters without a Windows-1252 byte, and numbers at and beyond each field's limits. Each
// case says what the field shows, how often it refused with a beep, what is reported and what
// reaches the record byte for byte.

#include "Klausurseite.h"

#include "Invarianten.h"
#include "PersonenSuche.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>

namespace {

// The four ways a text can reach a field; each case in the tables names one, and the ways do not
// always refuse alike: a refused paste leaves the field unchanged with one beep, while typing
// refuses character by character.
enum class TWeg {
    Tippen,         // key by key, as a keyboard sends them
    Einfuegen,      // from the clipboard with Ctrl+V
    Kontextmenue,   // from the clipboard with the context menu's "&Einfügen"
    Eingabemethode, // committed by an input method
};

// One key event per character: a character outside the basic plane comes as one event with
// both surrogates; tab, line feed, carriage return and escape come as their keys; any other
// control character as a key Qt does not know, carrying that character.
void ZeichenTippen(QWidget& feld, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString zeichen(text[i]);
        // A surrogate pair is joined into one event so that an emoji costs one refusal, not two; a
        // lone high surrogate at the end, or one not followed by a low surrogate, is sent on its
        // own.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            zeichen += text[++i];
        }
        Qt::Key taste = Qt::Key_unknown;
        // For a joined pair the front is the high surrogate, which matches no case and so ends as
        // an unknown key with the pair as its text.
        switch (zeichen.front().unicode()) {
        case u'\t':
            taste = Qt::Key_Tab;
            break;
        case u'\n':
        case u'\r':
            taste = Qt::Key_Return;
            break;
        case 0x1B:
            taste = Qt::Key_Escape;
            break;
        default:
            // Qt's key codes for Latin-1 letters are the upper-case code points, so 'a' becomes
            // Qt::Key_A and 'ä' becomes Qt::Key_Adiaeresis; 'ÿ' upper-cases to U+0178, beyond
            // 0xFF, and therefore stays Qt::Key_unknown while still carrying 'ÿ' as its text.
            if (const char16_t gross = zeichen.front().toUpper().unicode();
                zeichen.size() == 1 && gross >= 0x20 && gross <= 0xFF) {
                taste = static_cast<Qt::Key>(gross);
            }
            break;
        }
        // Click sends press and release; the widget takes the character from the event's text, so
        // the key code only matters for the keys the field reacts to by code, such as Tab, Return
        // and Escape.
        QTest::sendKeyEvent(QTest::Click, &feld, taste, zeichen, Qt::NoModifier);
    }
}

void Eingeben(QWidget& feld, TWeg weg, const QString& text) {
    // Every way starts from the focused field, so a paste shortcut, the context menu and the input
    // method all act on this field and not on one that held the focus before.
    feld.setFocus(Qt::OtherFocusReason);
    switch (weg) {
    case TWeg::Tippen:
        ZeichenTippen(feld, text);
        break;
    case TWeg::Einfuegen:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(&feld, Qt::Key_V, Qt::ControlModifier);
        break;
    case TWeg::Kontextmenue:
        QApplication::clipboard()->setText(text);
        // The expectation reports a context menu that lacks the entry, instead of the case failing
        // later on an unchanged text.
        EXPECT_TRUE(KontextmenueWaehlen(feld, QStringLiteral("&Einfügen")));
        break;
    case TWeg::Eingabemethode: {
        // A commit string with no preedit text, as an input method sends once a composition is
        // finished; it goes to the field directly, not through key events.
        QInputMethodEvent ereignis;
        ereignis.setCommitString(text);
        QApplication::sendEvent(&feld, &ereignis);
        break;
    }
    }
}

// Words for the scoped trace, so that a failure names the way the text was entered.
const char* WegName(TWeg weg) {
    switch (weg) {
    case TWeg::Tippen:
        return "getippt";
    case TWeg::Einfuegen:
        return "eingefügt";
    case TWeg::Kontextmenue:
        return "über das Kontextmenü eingefügt";
    case TWeg::Eingabemethode:
        return "über die Eingabemethode";
    }
    // Reached only for a value that is none of the four enumerators.
    return "";
}

// Forty letters, distinct so that any shift shows.
const QString vierzig = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn");

// Windows-1252's own characters of the upper block, in the order of their bytes.
const QString oberer = QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");
// Must stay paired with `oberer` position by position, one byte per character, since the cases of
// both strings compare the stored record with this string.
const std::string obererBytes = "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92"
                                "\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9E\x9F";

} // namespace

// Each test starts from the fixture's windows; `toene` counts beeps and `rekorder` collects
// reported messages, and both are read as differences or after `leeren()`, so earlier steps never
// leak into a case.
class Eingabegrenzentest : public Klausurseitentest {
protected:
    // A text typed or pasted into one text field after `vorher` was typed there.
    struct TTextfall {
        // Label for the scoped trace; several cases share a label and differ only in their way.
        const char* was;
        // Typed before the case starts and before the beeps are counted, so only the case's own
        // input can add beeps.
        QString vorher;
        TWeg weg;
        QString eingabe;
        QString gezeigt;           // in a field of at most 30 characters
        QString gezeigtOhneGrenze; // in the subject field, which has no limit (null: the same)
        std::string gespeichert;   // Windows-1252
        // Beeps caused by `eingabe` alone: a refused paste or input-method commit costs one, each
        // refused typed character costs one, and typed control characters cost none.
        int toene;
    };
    // Built anew on each call, so the loops below may call it per field without sharing state
    // between them.
    static std::vector<TTextfall> textfaelle();

    // Applies `fall` to `feld`, checks what it shows and the beeps.
    void textfallEingeben(QLineEdit& feld, const TTextfall& fall, bool ohneGrenze) {
        // Typing `vorher` first lets a refused input be recognised by the field still holding
        // exactly that text, as with "Alt".
        eintippen(feld, fall.vorher);
        const int vorher = toene.anzahl();
        Eingeben(feld, fall.weg, fall.eingabe);
        // isNull and not isEmpty decides, so `{}` means "as in the limited field", while an empty
        // but non-null string would be expected literally.
        const QString erwartet =
            ohneGrenze && !fall.gezeigtOhneGrenze.isNull() ? fall.gezeigtOhneGrenze : fall.gezeigt;
        EXPECT_EQ(feld.text(), erwartet);
        EXPECT_EQ(toene.anzahl() - vorher, fall.toene);
    }
};

// Cases in three groups: length limits, control characters, and characters with or without a
// Windows-1252 byte.
std::vector<Eingabegrenzentest::TTextfall> Eingabegrenzentest::textfaelle() {
    // Twenty-nine x leave exactly one place under the limit of 30, so of "ÄÖÜ" only "Ä" fits, and
    // it is stored as its single Windows-1252 byte.
    const QString x29(29, u'x');
    // A short non-empty start, so that every refused input shows as the field still reading "Alt".
    const QString alt = QStringLiteral("Alt");
    return {
        {"40 Zeichen",
         {},
         TWeg::Tippen,
         vierzig,
         vierzig.left(30),
         vierzig,
         vierzig.left(30).toStdString(),
         0},
        {"40 Zeichen",
         {},
         TWeg::Einfuegen,
         vierzig,
         vierzig.left(30),
         vierzig,
         vierzig.left(30).toStdString(),
         0},
        {"40 Zeichen hinter 6 getippten", QStringLiteral("Anfang"), TWeg::Einfuegen, vierzig,
         "Anfang" + vierzig.left(24), "Anfang" + vierzig,
         ("Anfang" + vierzig.left(24)).toStdString(), 0},
        {"Umlaute über die Grenze",
         {},
         TWeg::Kontextmenue,
         x29 + QStringLiteral("ÄÖÜ"),
         x29 + QStringLiteral("Ä"),
         x29 + QStringLiteral("ÄÖÜ"),
         x29.toStdString() + "\xC4",
         0},
        {"40000 Zeichen",
         {},
         TWeg::Einfuegen,
         QString(40000, u'w'),
         QString(30, u'w'),
         QString(32767, u'w'),
         std::string(30, 'w'),
         0},
        {"Tab", alt, TWeg::Tippen, "\t", alt, {}, "Alt", 0},
        {"Zeilenwechsel", alt, TWeg::Tippen, "\n", alt, {}, "Alt", 0},
        {"Escape", alt, TWeg::Tippen, "\x1B", alt, {}, "Alt", 0},
        {"NUL, BEL, VT, DEL, C1",
         alt,
         TWeg::Tippen,
         QString(QChar(0)) + "\a\v\x7F\u0085",
         alt,
         {},
         "Alt",
         0},
        // Escape itself types nothing; what follows it is ordinary text
        {"Escape-Folge", alt, TWeg::Tippen, "\x1B[31m", "Alt[31m", {}, "Alt[31m", 0},
        {"Tab", alt, TWeg::Einfuegen, "a\tb", alt, {}, "Alt", 1},
        {"Zeilenwechsel", alt, TWeg::Einfuegen, "Zeile\r\nZeile", alt, {}, "Alt", 1},
        {"NUL", alt, TWeg::Einfuegen, "a" + QString(QChar(0)) + "b", alt, {}, "Alt", 1},
        {"Escape-Folge", alt, TWeg::Einfuegen, "\x1B[31mrot\x1B[0m", alt, {}, "Alt", 1},
        {"C1-Steuerzeichen mit Byte",
         alt,
         TWeg::Einfuegen,
         QStringLiteral("\u0081"),
         alt,
         {},
         "Alt",
         1},
        {"Sonderzeichen von Windows-1252", {}, TWeg::Tippen, oberer, oberer, {}, obererBytes, 0},
        {"Sonderzeichen von Windows-1252", {}, TWeg::Einfuegen, oberer, oberer, {}, obererBytes, 0},
        {"€, Œ, ‚",
         {},
         TWeg::Eingabemethode,
         QStringLiteral("€Œ‚"),
         QStringLiteral("€Œ‚"),
         {},
         "\x80\x8C\x82",
         0},
        {"geschütztes Leerzeichen, weicher Trennstrich, ¡, ÿ",
         {},
         TWeg::Tippen,
         QStringLiteral("\u00A0\u00AD¡ÿ"),
         QStringLiteral("\u00A0\u00AD¡ÿ"),
         {},
         "\xA0\xAD\xA1\xFF",
         0},
        {"CJK", alt, TWeg::Tippen, QStringLiteral("漢字"), alt, {}, "Alt", 2},
        {"CJK", alt, TWeg::Einfuegen, QStringLiteral("漢字"), alt, {}, "Alt", 1},
        {"CJK", alt, TWeg::Eingabemethode, QStringLiteral("漢"), alt, {}, "Alt", 1},
        {"Emoji", alt, TWeg::Tippen, QStringLiteral("😀"), alt, {}, "Alt", 1},
        {"Emoji", alt, TWeg::Einfuegen, QStringLiteral("x😀"), alt, {}, "Alt", 1},
        {"Emoji", alt, TWeg::Eingabemethode, QStringLiteral("😀"), alt, {}, "Alt", 1},
        {"kombinierender Akzent",
         alt,
         TWeg::Tippen,
         QStringLiteral("e\u0301"),
         "Alte",
         {},
         "Alte",
         1},
        {"kombinierender Akzent",
         alt,
         TWeg::Einfuegen,
         QStringLiteral("e\u0301"),
         alt,
         {},
         "Alt",
         1},
        {"é in einem Zeichen",
         alt,
         TWeg::Eingabemethode,
         QStringLiteral("é"),
         QStringLiteral("Alté"),
         {},
         "Alt\xE9",
         0},
        {"Formatzeichen und privater Bereich",
         alt,
         TWeg::Tippen,
         QStringLiteral("\u200D\u200F\uFEFF\uE000"),
         alt,
         {},
         "Alt",
         4},
    };
}

// The five text fields of the person, each case entered with "Person &einfügen".
TEST_F(Eingabegrenzentest, TextfelderDerPerson) {
    // Pointers to the record's members, each a TKurzString<30>, so one loop can check the stored
    // bytes of every field with `.*`.
    const std::pair<const char*, TKurzString<30> TPerson::*> felder[] = {
        {"EdName", &TPerson::Name},
        {"EdVorname", &TPerson::Vorname},
        {"EdStrasseHausnr", &TPerson::StrasseHausnr},
        {"EdWohnort", &TPerson::Wohnort},
        {"EdEMail", &TPerson::EMail},
    };
    // Pre-incremented per case, so the numbers run from 1001 upwards and each inserted person is
    // new; a repeated number would be refused as already given.
    int nummer = 1000;
    for (const auto& [feldname, satzfeld] : felder) {
        for (const TTextfall& fall : textfaelle()) {
            SCOPED_TRACE(std::string(feldname) + ": " + fall.was + ", " + WegName(fall.weg));
            rekorder.leeren();
            ASSERT_TRUE(personMenue("MeIErfassen"));
            eintippen(matrikel(), QString::number(++nummer));
            // Every other field's case fills the name first; for EdName the case's own text
            // becomes the name.
            if (std::string_view(feldname) != "EdName") {
                eintippen(name(), "Name");
            }
            auto& feld = element<plattform::TTextFeld>(feldname);
            // false: every person field has the limit of 30, so `gezeigt` is the expected text.
            textfallEingeben(feld, fall, false);
            ASSERT_TRUE(klicken(knopf("BuPersonEinfuegen")));
            // No case may produce a message, not even one whose text was refused, since "Alt" or
            // the typed letters remain to be stored.
            EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
            modusPruefen(TModus::Blaettern);
            // ASSERT, so that a different current person stops the case before its fields are
            // compared with the wrong record.
            ASSERT_EQ(AktuellePerson->Daten.Matrikelnummer, nummer);
            EXPECT_EQ((AktuellePerson->Daten.*satzfeld).str(), fall.gespeichert);
            // the field keeps the text as typed until the person is shown again
            EXPECT_EQ(feld.text(), fall.gezeigt);
        }
    }
    // Nummernfolge is asked for here because every case inserted a person with the next number.
    EXPECT_TRUE(InvariantenHalten({.Nummernfolge = true}));
}

// The subject of an exam, which has no limit of its own: the field shows all, the record keeps
// the first 30.
TEST_F(Eingabegrenzentest, FachDerKlausur) {
    // One person with number 1000 receives all the exams; its chain grows by one per case.
    ListeAufbauen({1000});
    aktuellesZeigen();
    for (const TTextfall& fall : textfaelle()) {
        SCOPED_TRACE(std::string(fall.was) + ", " + WegName(fall.weg));
        rekorder.leeren();
        ASSERT_TRUE(klausurMenue("MeIKlausurErfassen"));
        // true: the subject field has no limit, so cases with `gezeigtOhneGrenze` expect the whole
        // text, e.g. all 40 letters or 32767 of 40000 w, while `gespeichert` stays cut to 30.
        textfallEingeben(fach(), fall, true);
        // Date and points are filled the same way in every case, so that only the subject varies;
        // "050" is checked below as 50 points.
        eingeben(nullptr, datumstext("01", "02", "03"), "050");
        ASSERT_TRUE(klicken(knopf("BuKlausurEinfuegen")));
        EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
        klausurModusPruefen(TModus::Blaettern);
        ASSERT_NE(AktuelleKlausur, nullptr);
        EXPECT_EQ(AktuelleKlausur->Daten.Fachname.str(), fall.gespeichert);
        EXPECT_EQ(AktuelleKlausur->Daten.Punkte, 50);
    }
    // One exam per case proves that every case was inserted, not only that none reported a
    // message.
    EXPECT_EQ(kette(1000).size(), textfaelle().size());
    EXPECT_TRUE(InvariantenHalten());
}

// Every masked field of both windows takes only what its positions take, typed or pasted; a
// paste goes in whole or not at all. Leaving a field whose required positions are not all
// filled is refused with the field's message.
TEST_F(Eingabegrenzentest, MaskenfelderNehmenNurWasIhreStellenNehmen) {
    // The message a masked field gives when the focus is to leave it with required positions still
    // empty.
    const std::string ungueltig = "Ungültiger Eingabewert. Benutzen Sie die ESC-Taste, um die "
                                  "Änderungen rückgängig zu machen.";
    // One masked field's case: the input goes into a blanked field and the focus is expected to
    // stay in it.
    struct TFall {
        const char* was;
        TWeg weg;
        QString eingabe;
        QString gezeigt; // the field's text
        int toene;
        std::string meldung = {}; // when the focus was to leave
    };
    // Four blanks are the empty four-digit mask, the expected text wherever a paste is refused as
    // a whole.
    const QString leer4(4, u' ');
    // Typing stops at the fourth position: "12345" shows "1234" with one beep for the 5, and
    // "-1+2" keeps "12" with two beeps, one per sign.
    const TFall matrikelFaelle[] = {
        {"fünf Ziffern", TWeg::Tippen, "12345", "1234", 1},
        {"0000", TWeg::Tippen, "0000", "0000", 0},
        {"9999", TWeg::Tippen, "9999", "9999", 0},
        {"Buchstabe dazwischen", TWeg::Tippen, "12a3", "123 ", 1},
        {"Vorzeichen", TWeg::Tippen, "-1+2", "12  ", 2},
        {"breite Ziffern", TWeg::Tippen, QStringLiteral("１２"), leer4, 2},
        {"arabisch-indische Ziffer", TWeg::Tippen, QStringLiteral("٣"), leer4, 1},
        {"Steuerzeichen", TWeg::Tippen, QString(QChar(0)) + "\x1B\x7F\v", leer4, 0},
        {"Emoji", TWeg::Tippen, QStringLiteral("😀"), leer4, 1},
        {"zwei Ziffern, dann Tab", TWeg::Tippen, "12\t", "12  ", 0, ungueltig},
        {"vier Ziffern", TWeg::Einfuegen, "1234", "1234", 0},
        {"fünf Ziffern", TWeg::Einfuegen, "12345", leer4, 1},
        {"Zeilenwechsel", TWeg::Einfuegen, "12\n3", leer4, 1},
        {"Leerzeichen vorn", TWeg::Einfuegen, " 123", leer4, 1},
        {"Vorzeichen", TWeg::Einfuegen, "-123", leer4, 1},
        {"Emoji", TWeg::Einfuegen, QStringLiteral("1😀"), leer4, 1},
        {"Kontextmenü", TWeg::Kontextmenue, "0815", "0815", 0},
    };
    // Three letter positions, the literal dash and seven digit positions, all blank.
    const QString plzLeer = QStringLiteral("   -       ");
    // "abc12345678" shows "ABC-1234567": the letters are raised to capitals, the dash is skipped,
    // and the eighth digit has no position left, hence one beep.
    const TFall plzFaelle[] = {
        {"elf Zeichen und eins mehr", TWeg::Tippen, "abc12345678", "ABC-1234567", 1},
        {"mit dem Strich", TWeg::Tippen, "d-70174", "D  -70174  ", 0},
        {"Großbuchstaben, die Windows-1252 hat oder nicht", TWeg::Tippen, QStringLiteral("ßÿµé"),
         QStringLiteral("ßŸµ-       "), 1},
        {"Buchstabe ohne Byte", TWeg::Tippen, QStringLiteral("Ωx"), "X  -       ", 1},
        {"CJK", TWeg::Tippen, QStringLiteral("漢"), plzLeer, 1},
        {"Ziffer statt Buchstabe, dann Tab", TWeg::Tippen, "a1\t", "A  -       ", 1, ungueltig},
        {"mit dem Strich", TWeg::Einfuegen, "D-70174", "D  -70174  ", 0},
        {"alle Ziffern", TWeg::Einfuegen, "d-7017499", "D  -7017499", 0},
        {"eine Ziffer zu viel", TWeg::Einfuegen, "d-70174990", plzLeer, 1},
        {"Zeilenwechsel", TWeg::Einfuegen, "D-70174\n", plzLeer, 1},
        {"Ziffer statt Buchstabe", TWeg::Einfuegen, "1-70174", plzLeer, 1},
    };
    // Twelve characters of literals and blank positions, then 23 blank digit positions.
    const QString telefonLeer = "+   (     ) " + QString(23, u' ');
    const QString vierzigZiffern = QStringLiteral("0123456789").repeated(4);
    // 2 + 5 + 23 = 30 digit positions, so of 40 typed digits the last 10 are refused with ten
    // beeps.
    const TFall telefonFaelle[] = {
        {"40 Ziffern", TWeg::Tippen, vierzigZiffern, "+01 (23456) 78901234567890123456789", 10},
        {"mit Literalen", TWeg::Einfuegen, "+49 (711) 1234", "+49 (711  ) 1234" + QString(19, u' '),
         0},
        {"Schrägstrich", TWeg::Einfuegen, "0711/1234", telefonLeer, 1},
        {"CJK", TWeg::Tippen, QStringLiteral("漢"), telefonLeer, 1},
        {"arabisch-indische Null", TWeg::Tippen, QStringLiteral("٠"), telefonLeer, 1},
    };
    // Day, month and year of two digits each, the dots being literals.
    const QString datumLeer = QStringLiteral("  .  .  ");
    // A typed dot ends the section early, so "1.2.03" shows "1 .2 .03"; the seventh digit of
    // "3112999" has no position left.
    const TFall datumFaelle[] = {
        {"sechs Ziffern", TWeg::Tippen, "311299", "31.12.99", 0},
        {"sieben Ziffern", TWeg::Tippen, "3112999", "31.12.99", 1},
        {"Buchstabe", TWeg::Tippen, "31a12", "31.12.  ", 1},
        {"fremder Trenner", TWeg::Tippen, "31/12", "31.12.  ", 1},
        {"einstellig mit Trennern", TWeg::Tippen, "1.2.03", "1 .2 .03", 0},
        {"mit Trennern", TWeg::Einfuegen, "31.12.99", "31.12.99", 0},
        {"ISO", TWeg::Einfuegen, "2099-12-31", datumLeer, 1},
        {"vierstelliges Jahr", TWeg::Einfuegen, "31.12.1999", datumLeer, 1},
        {"ohne Jahr, dann Tab", TWeg::Tippen, "3112\t", "31.12.  ", 0, ungueltig},
    };
    // Three digit positions with no sign or separator; a refused character is skipped and the rest
    // move up, so "1.5" shows "15 ".
    const TFall punkteFaelle[] = {
        {"vier Ziffern", TWeg::Tippen, "1000", "100", 1},
        {"Minus", TWeg::Tippen, "-5", "5  ", 1},
        {"Dezimalpunkt", TWeg::Tippen, "1.5", "15 ", 1},
        {"breite Ziffer", TWeg::Tippen, QStringLiteral("５"), "   ", 1},
        {"drei Ziffern", TWeg::Einfuegen, "100", "100", 0},
        {"vier Ziffern", TWeg::Einfuegen, "1000", "   ", 1},
        {"Minus", TWeg::Einfuegen, "-1", "   ", 1},
    };
    // The search window's number field behaves like the one in the person window: same positions,
    // same whole-or-nothing paste.
    const TFall suchFaelle[] = {
        {"fünf Ziffern", TWeg::Tippen, "12345", "1234", 1},
        {"0000", TWeg::Einfuegen, "0000", "0000", 0},
        {"Leerzeichen dazwischen", TWeg::Einfuegen, "12 4", leer4, 1},
        {"Emoji", TWeg::Tippen, QStringLiteral("😀"), leer4, 1},
        {"eine Ziffer, dann Tab", TWeg::Tippen, "7\t", "7   ", 0, ungueltig},
    };

    // Generic over the array type, so arrays of different sizes share one body; each case starts
    // from a blanked field.
    const auto pruefen = [&](plattform::TMaskenFeld& feld, const auto& faelle) {
        for (const TFall& fall : faelle) {
            SCOPED_TRACE(feld.objectName().toStdString() + ": " + fall.was + ", " +
                         WegName(fall.weg));
            rekorder.leeren();
            eintippen(feld, {});
            const int vorher = toene.anzahl();
            Eingeben(feld, fall.weg, fall.eingabe);
            EXPECT_EQ(feld.Text(), fall.gezeigt);
            EXPECT_EQ(toene.anzahl() - vorher, fall.toene);
            // At most one message is expected, and only for the cases that end with a Tab; every
            // other case must report none.
            EXPECT_EQ(rekorder.meldungen(), fall.meldung.empty()
                                                ? std::vector<std::string>{}
                                                : std::vector<std::string>{fall.meldung});
            // Holds for every case: typing never moves the focus, and a refused leaving keeps it
            // in the field.
            EXPECT_TRUE(feld.hasFocus());
        }
        // blank again, so that leaving needs no check
        eintippen(feld, {});
    };

    ASSERT_TRUE(personMenue("MeIErfassen"));
    pruefen(matrikel(), matrikelFaelle);
    pruefen(element<plattform::TMaskenFeld>("MaEPLZ"), plzFaelle);
    pruefen(element<plattform::TMaskenFeld>("MaETelefonnummer"), telefonFaelle);
    // Discards the person entry, so nothing typed above reaches the list.
    ASSERT_TRUE(klicken(knopf("BuVerwerfen")));

    // A person is needed before an exam can be entered.
    ListeAufbauen({1000});
    aktuellesZeigen();
    ASSERT_TRUE(klausurMenue("MeIKlausurErfassen"));
    pruefen(datum(), datumFaelle);
    pruefen(punkte(), punkteFaelle);
    ASSERT_TRUE(klicken(knopf("BuKlausurVerwerfen")));

    ASSERT_TRUE(personMenue("MeISuchen"));
    // The search window must be active for its field to take the focus that Eingeben sets.
    ASSERT_TRUE(FensterAktivieren(*Suche));
    pruefen(*Suche->MaEdMatrikelnummer, suchFaelle);
    ASSERT_TRUE(klicken(*Suche->BuAbbrechen));
    // Cancelling the search gives the main window back, and the list still has person 1000 as the
    // current one.
    EXPECT_TRUE(fenster().isEnabled());
    EXPECT_TRUE(ListeLeer() == false && AktuellePerson->Daten.Matrikelnummer == 1000);
}

// The matriculation number at and beyond its four digits, entered with "Person &einfügen".
TEST_F(Eingabegrenzentest, MatrikelnummerAnDenGrenzen) {
    const std::string ungueltig = "Ungültiger Eingabewert. Benutzen Sie die ESC-Taste, um die "
                                  "Änderungen rückgängig zu machen.";
    // One number entry; `gespeichert` is read only when `meldung` is empty.
    struct TFall {
        const char* getippt;
        std::int32_t gespeichert; // when no message is due
        std::string meldung;
    };
    // The second "0000" repeats the first accepted number and is refused as given already; "12345"
    // loses its fifth digit while being typed and is stored as 1234.
    const TFall faelle[] = {
        {"0000", 0, ""},
        {"9999", 9999, ""},
        {"0001", 1, ""},
        {"12345", 1234, ""},
        {"0000", 0, "Diese Matrikelnummer wurde bereits vergeben!"},
        {"-1", 0, ungueltig}, // the minus is refused, one digit is left
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.getippt);
        rekorder.leeren();
        // Taken before each entry, so a refused case can prove that the list is unchanged.
        const auto vorher = MatrikelnummernVomAnfang();
        ASSERT_TRUE(personMenue("MeIErfassen"));
        eintippen(name(), "Grenz");
        eintippen(matrikel(), QString::fromLatin1(fall.getippt));
        // Not asserted: while the number field refuses to give up the focus, the click does not
        // insert.
        klicken(knopf("BuPersonEinfuegen")); // refused while the number field holds on
        if (fall.meldung.empty()) {
            EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
            modusPruefen(TModus::Blaettern);
            EXPECT_EQ(AktuellePerson->Daten.Matrikelnummer, fall.gespeichert);
            continue;
        }
        EXPECT_EQ(rekorder.meldungen(), std::vector{fall.meldung});
        modusPruefen(TModus::Erfassen);
        EXPECT_EQ(MatrikelnummernVomAnfang(), vorher);
        // Escape undoes the field's content so that the focus may leave and "BuVerwerfen" can
        // discard the entry.
        QTest::keyClick(&matrikel(), Qt::Key_Escape); // undoes what the field holds on to
        ASSERT_TRUE(klicken(knopf("BuVerwerfen")));
    }
    // Only the four accepted numbers remain: the duplicate and "-1" added nothing.
    EXPECT_EQ(MatrikelnummernVomAnfang(), (std::vector<std::int32_t>{0, 1, 1234, 9999}));

    // shown again from the record, 0 and 1 stand left-aligned and read back only as typed
    aktuellesZeigen();
    // Makes number 0 current, so the field is filled from the record rather than from typing.
    ASSERT_TRUE(PersonSuchen(0, false));
    aktuellesZeigen();
    EXPECT_EQ(matrikel().Text(), "0   ");

    // the search field takes the same four digits
    const std::pair<const char*, const char*> suchen[] = {
        {"0000", "0   "}, {"9999", "9999"}, {"12345", "1234"}, {"0001", "1   "}};
    for (const auto& [getippt, gezeigt] : suchen) {
        SCOPED_TRACE(getippt);
        rekorder.leeren();
        ASSERT_TRUE(personMenue("MeISuchen"));
        ASSERT_TRUE(Suche->isVisible());
        eintippen(*Suche->MaEdMatrikelnummer, QString::fromLatin1(getippt));
        ASSERT_TRUE(klicken(*Suche->BuSuchen));
        EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
        EXPECT_EQ(matrikel().Text(), gezeigt);
        EXPECT_FALSE(Suche->isVisible());
    }
    // A number not in the list: the search reports it, and the test ends with the number sequence
    // still intact.
    rekorder.leeren();
    ASSERT_TRUE(personMenue("MeISuchen"));
    eintippen(*Suche->MaEdMatrikelnummer, "5678");
    ASSERT_TRUE(klicken(*Suche->BuSuchen));
    EXPECT_EQ(rekorder.meldungen(),
              std::vector<std::string>{"Matrikelnummer wurde nicht gefunden!"});
    EXPECT_TRUE(InvariantenHalten({.Nummernfolge = true}));
}

// The two semester fields: whatever they take is stored within 0 to 20, committed by a click
// (the field is left and limits itself) or by the accelerator (the field keeps the focus).
// Typed or pasted, they take only digits, signs and the decimal separator, two at most.
TEST_F(Eingabegrenzentest, SemesterAnDenGrenzen) {
    // Read from the field's locale, since the decimal separator typed in a case must match the one
    // the field knows.
    const QString trenner =
        element<plattform::TSpinFeld>("SpEFachsemester").locale().decimalPoint();
    struct TFall {
        TWeg weg;
        QString eingabe;
        bool perKuerzel;
        QString gezeigt; // afterwards
        int gespeichert;
    };
    // A click leaves the field, which limits "-1" to "0" and "21" to "20"; with the accelerator
    // the field keeps the focus and its text, yet the record is still limited to 0..20.
    const TFall faelle[] = {
        {TWeg::Tippen, "-1", false, "0", 0},
        {TWeg::Tippen, "-1", true, "-1", 0},
        {TWeg::Tippen, "0", false, "0", 0},
        {TWeg::Tippen, "20", false, "20", 20},
        {TWeg::Tippen, "21", false, "20", 20},
        {TWeg::Tippen, "21", true, "21", 20},
        {TWeg::Tippen, "99", false, "20", 20},
        {TWeg::Tippen, "99", true, "99", 20},
        {TWeg::Tippen, "+5", false, "+5", 5},
        {TWeg::Tippen, "123", false, "12", 12},                       // two characters at most
        {TWeg::Tippen, "5a", false, "5", 5},                          // a letter cannot be typed
        {TWeg::Tippen, "5" + trenner + "5", false, "5" + trenner, 0}, // no number: the minimum
        {TWeg::Tippen, "--", true, "--", 0},
        {TWeg::Tippen, QString(QChar(0)) + "\x1B" + QStringLiteral("漢"), false, "", 0},
        {TWeg::Einfuegen, "20", false, "20", 20},
        {TWeg::Einfuegen, "999", false, "20", 20}, // cut to two, then limited
        {TWeg::Einfuegen, "1a", false, "", 0},
        {TWeg::Einfuegen, "\t5", false, "", 0},
        {TWeg::Einfuegen, QStringLiteral("１"), false, "", 0},
    };
    // Runs on across both fields, 1001 upwards, so every case inserts a new person.
    int nummer = 1000;
    for (const char* feldname : {"SpEVerwaltungssemester", "SpEFachsemester"}) {
        auto& feld = element<plattform::TSpinFeld>(feldname);
        for (const TFall& fall : faelle) {
            SCOPED_TRACE(std::string(feldname) + ": " + fall.eingabe.toStdString() + ", " +
                         WegName(fall.weg) + (fall.perKuerzel ? ", Alt+E" : ", Klick"));
            rekorder.leeren();
            ASSERT_TRUE(personMenue("MeIErfassen"));
            eintippen(matrikel(), QString::number(++nummer));
            eintippen(name(), "Grenz");
            eintippen(feld, {});
            // The field is blanked first, so the case's text is all it holds.
            Eingeben(feld, fall.weg, fall.eingabe);
            if (fall.perKuerzel) {
                kuerzel(feld, Qt::Key_E);
            } else {
                ASSERT_TRUE(klicken(knopf("BuPersonEinfuegen")));
            }
            EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
            modusPruefen(TModus::Blaettern);
            ASSERT_EQ(AktuellePerson->Daten.Matrikelnummer, nummer);
            const TPerson& p = AktuellePerson->Daten;
            const bool verwaltung = std::string_view(feldname) == "SpEVerwaltungssemester";
            EXPECT_EQ(verwaltung ? p.Verwaltungssemester : p.Fachsemester, fall.gespeichert);
            // The other semester field was never touched and must stay 0 in every case.
            EXPECT_EQ(verwaltung ? p.Fachsemester : p.Verwaltungssemester, 0);
            EXPECT_EQ(feld.text(), fall.gezeigt);
        }
    }

    // the arrows stop at the limits
    ASSERT_TRUE(personMenue("MeIErfassen"));
    // Checked once in a fresh entry, with the typed values at both limits.
    auto& feld = element<plattform::TSpinFeld>("SpEFachsemester");
    eintippen(feld, "20");
    QTest::keyClick(&feld, Qt::Key_Up);
    EXPECT_EQ(feld.text(), "20");
    eintippen(feld, "0");
    QTest::keyClick(&feld, Qt::Key_Down);
    EXPECT_EQ(feld.text(), "0");
    // The fixture's running count, read absolutely here and not as a difference as elsewhere.
    EXPECT_EQ(toene.anzahl(), 0);
}

// Points and dates at and beyond their limits, entered with "Klausur einfügen".
TEST_F(Eingabegrenzentest, PunkteUndDatumAnDenGrenzen) {
    // One exam entry; `tage` and `gespeichert` are read only when `meldung` is empty.
    struct TFall {
        const char* datum; // typed, separators included where the user types them
        const char* punkte;
        double tage; // stored, when no message is due
        int gespeichert;
        std::string meldung;
    };
    const std::string pruefen = "Bitte die Eingabe überprüfen.";
    // 29.02.00 is accepted and 29.02.01 refused, so the year 00 counts as a leap year; a third
    // digit of "1000" is kept and the fourth refused, so 100 points are stored.
    const TFall faelle[] = {
        {"010100", "000", tageImJahrhundert(1, 1, 0), 0, ""},
        {"311299", "100", tageImJahrhundert(31, 12, 99), 100, ""},
        {"010100", "101", 0, 0, pruefen},
        {"010100", "999", 0, 0, pruefen},
        {"010100", "1000", tageImJahrhundert(1, 1, 0), 100, ""}, // the fourth digit is refused
        {"1.2.03", "099", tageImJahrhundert(1, 2, 3), 99, ""},
        {"290200", "001", tageImJahrhundert(29, 2, 0), 1, ""},
        {"290201", "001", 0, 0, "'29.02.01' ist kein gültiges Datum."},
        {"000000", "001", 0, 0, "'00.00.00' ist kein gültiges Datum."},
        {"311399", "001", 0, 0, "'31.13.99' ist kein gültiges Datum."},
    };
    ListeAufbauen({1000});
    aktuellesZeigen();
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(std::string(fall.datum) + " " + fall.punkte);
        rekorder.leeren();
        // Taken before each entry, so a refused one is shown to leave the chain of person 1000
        // unchanged.
        const auto vorher = kette(1000);
        ASSERT_TRUE(klausurMenue("MeIKlausurErfassen"));
        eintippen(fach(), "Grenz");
        eintippen(datum(), QString::fromLatin1(fall.datum));
        eintippen(punkte(), QString::fromLatin1(fall.punkte));
        ASSERT_TRUE(klicken(knopf("BuKlausurEinfuegen")));
        if (fall.meldung.empty()) {
            EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
            klausurModusPruefen(TModus::Blaettern);
            EXPECT_EQ(double(AktuelleKlausur->Daten.Datum), fall.tage);
            EXPECT_EQ(AktuelleKlausur->Daten.Punkte, fall.gespeichert);
            continue;
        }
        EXPECT_EQ(rekorder.meldungen(), std::vector{fall.meldung});
        klausurModusPruefen(TModus::Erfassen);
        EXPECT_EQ(kette(1000), vorher);
        // Discards the refused entry so that the next case starts from browsing.
        ASSERT_TRUE(klicken(knopf("BuKlausurVerwerfen")));
    }
    // Five cases carry no message, and each of them added one exam to the chain.
    EXPECT_EQ(kette(1000).size(), 5u);
    EXPECT_TRUE(InvariantenHalten());
}

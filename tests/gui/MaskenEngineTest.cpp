/*
 * Exercises TMaskenEngine, the editing model behind masked input fields, using the templates from
 * Vorlagen.h and a few written inline. Text gives the value with empty positions as blanks, plus
 * the literals when the template's middle flag is 1. Anzeige shows empty positions with the
 * template's blank character. The cases cover fitting a set text (TextSetzen), laying a stored
 * text over the positions (TextAuflegen), typing (Eingeben returns the new cursor, or -1 and no
 * change when refused), deleting without shifting, cursor stops and completeness.
 */
#include "gui/MaskenEngine.h"

#include "Vorlagen.h"

#include "GuiTesthilfen.h"

#include <gtest/gtest.h>

#include <QString>

using namespace plattform;

namespace {

// The separator is the locale's date separator; '.' keeps the date template reading "  .  .  ".
TMaskenEngine Engine(const QString& vorlage, QChar trenner = u'.') {
    return TMaskenEngine(vorlage, trenner);
}

QString Blanks(int anzahl) {
    return QString(anzahl, u' ');
}

} // namespace

TEST(MaskenEngine, UnberuehrteFelderLesenSichAlsLiteraleUndBlanks) {
    struct Fall {
        QString vorlage;
        QString anzeige;
        QString text;
    };
    const Fall faelle[] = {
        {vorlage::matrikelnummer, "    ", "    "},
        {vorlage::plz, "   -       ", "   -       "},
        {vorlage::telefon, "+   (     )" + Blanks(24), "+   (     )" + Blanks(24)},
        {vorlage::datum, "__.__.__", "  .  .  "},
        {vorlage::punkte, "   ", "   "},
        {vorlage::suche, "    ", "    "},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.vorlage.toStdString());
        const TMaskenEngine engine = Engine(fall.vorlage);
        // Anzeige and Text differ only for the date template: its empty positions show '_' there
        // but read as blanks in Text.
        EXPECT_EQ(engine.Anzeige(), fall.anzeige);
        EXPECT_EQ(engine.Text(), fall.text);
        EXPECT_EQ(engine.Laenge(), fall.text.size());
    }
}

TEST(MaskenEngine, DerSchraegstrichIstDerDatumstrennerDesGebiets) {
    // The '/' in the date template is replaced by the given separator in both Anzeige and Text.
    EXPECT_EQ(Engine(vorlage::datum, u'/').Anzeige(), "__/__/__");
    EXPECT_EQ(Engine(vorlage::datum, u'-').Text(), "  -  -  ");
}

TEST(MaskenEngine, GesetzteTexteWerdenAnDenLiteralenEingepasst) {
    struct Fall {
        QString vorlage;
        QString gesetzt;
        QString text;
    };
    // Each piece between literals is fitted on its own. plz "D-12345" gives "D" padded to three
    // places and "12345" padded to seven; "ABCD-123456789" is cut to "ABC" and "1234567". For the
    // date, "1.2.1999" gives " 1", " 2" and the last two characters "99".
    const Fall faelle[] = {
        // without "!": filled at the end, cut at the end
        {vorlage::matrikelnummer, "", "    "},
        {vorlage::matrikelnummer, "12", "12  "},
        {vorlage::matrikelnummer, "1234", "1234"},
        {vorlage::matrikelnummer, "12345", "1234"},
        {vorlage::plz, "", "   -       "},
        {vorlage::plz, "D-12345", "D  -12345  "},
        {vorlage::plz, "CH-8001", "CH -8001   "},
        {vorlage::plz, "ABCD-123456789", "ABC-1234567"},
        {vorlage::plz, "D  -12345  ", "D  -12345  "},
        {vorlage::plz, "D  -12345 ", "D  -12345  "}, // the ten stored characters
        {vorlage::plz, "12345", "123-       "},      // no "-": the whole text is the first piece
        // with "!": filled at the front, the last characters kept
        {vorlage::suche, "12", "  12"},
        {vorlage::suche, "12345", "2345"},
        {vorlage::punkte, "", "   "},
        {vorlage::punkte, "7", "  7"},
        {vorlage::punkte, "42", " 42"},
        {vorlage::punkte, "100", "100"},
        {vorlage::punkte, "1234", "234"},
        {vorlage::datum, "", "  .  .  "},
        {vorlage::datum, "01.02.03", "01.02.03"},
        {vorlage::datum, "1.2.03", " 1. 2.03"},
        {vorlage::datum, "01.02.2003", "01.02.03"},
        {vorlage::datum, "1.2.1999", " 1. 2.99"},
        {vorlage::datum, "29.02", "29.02.  "}, // the second separator is missing
        {vorlage::datum, "__.__.__", "  .  .  "},
        {vorlage::telefon, "", "+   (     )" + Blanks(24)},
        {vorlage::telefon, "+49 (6151) 123456", "+49 ( 6151) " + Blanks(17) + "123456"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE((fall.vorlage + " <- '" + fall.gesetzt + "'").toStdString());
        TMaskenEngine engine = Engine(fall.vorlage);
        engine.Eingeben(0, "1"); // set texts replace whatever was there
        engine.TextSetzen(fall.gesetzt);
        EXPECT_EQ(engine.Text(), fall.text);
    }
}

TEST(MaskenEngine, EinGesetztesDatumZeigtDenTrennerDesGebiets) {
    TMaskenEngine engine = Engine(vorlage::datum, u'/');
    engine.TextSetzen("3/14/2005");
    EXPECT_EQ(engine.Text(), " 3/14/05");
    // Anzeige shows the leading empty position as '_', while Text shows it as a blank.
    EXPECT_EQ(engine.Anzeige(), "_3/14/05");
}

TEST(MaskenEngine, AuslesenUndWiederSetzenAendertNichts) {
    // A blank literal among blank positions must not move the digits.
    TMaskenEngine telefon = Engine(vorlage::telefon);
    telefon.Eingeben(0, "4");
    telefon.Eingeben(5, "6");
    telefon.Eingeben(12, "1");
    const QString text = telefon.Text();
    ASSERT_EQ(text, "+4  (6    ) 1" + Blanks(22));
    TMaskenEngine neu = Engine(vorlage::telefon);
    // Fitting a text that Text itself produced gives back exactly the same text.
    neu.TextSetzen(text);
    EXPECT_EQ(neu.Text(), text);
}

TEST(MaskenEngine, DieGespeichertenDreissigTelefonzeichenLiegenStabilZurueck) {
    TMaskenEngine feld = Engine(vorlage::telefon);
    // 29 digits fill the telephone runs one after another, skipping the literals.
    ASSERT_GE(feld.Eingeben(0, "49061511234567890123456789012"), 0);
    const QString gespeichert = feld.Text().left(30);
    ASSERT_EQ(gespeichert, "+49 (06151) 123456789012345678");

    // Fitted under "!", the shortened last run would move right by five places.
    TMaskenEngine eingepasst = Engine(vorlage::telefon);
    eingepasst.TextSetzen(gespeichert);
    EXPECT_NE(eingepasst.Text().left(30), gespeichert);

    TMaskenEngine aufgelegt = Engine(vorlage::telefon);
    for (int runde = 0; runde < 3; ++runde) {
        // Laying on puts characters position by position without refitting, so repeating it leaves
        // the stored thirty characters unchanged.
        aufgelegt.TextAuflegen(gespeichert);
        EXPECT_EQ(aufgelegt.Text().left(30), gespeichert);
    }
    // Only the five positions beyond the thirty stored characters stay blank.
    EXPECT_EQ(aufgelegt.Text(), gespeichert + Blanks(5));
}

TEST(MaskenEngine, AuflegenLaesstLiteraleStehen) {
    TMaskenEngine engine = Engine(vorlage::plz);
    engine.TextAuflegen("ABC#1234");
    // The '#' lands on the literal position and leaves the '-' in place; the digits continue in
    // the positions after it.
    EXPECT_EQ(engine.Text(), "ABC-1234   ");
}

TEST(MaskenEngine, TippenNimmtNurWasDieStelleAnnimmt) {
    struct Fall {
        QString vorlage;
        int cursor;
        QString getippt;
        QString text; // empty: refused
        int neuerCursor;
    };
    // A text that does not fit whole is refused whole, as "12345" into four digits or "de12345",
    // where a digit would go into a letter position. A typed literal moves the cursor past the
    // matching literal: date "1.2.03" gives "1 .2 .03" with the cursor at 8. A cursor on a literal
    // writes at the next input position: plz at 3 writes at 4 and returns 5.
    const Fall faelle[] = {
        {vorlage::matrikelnummer, 0, "12", "12  ", 2},
        {vorlage::matrikelnummer, 0, "1234", "1234", 4},
        {vorlage::matrikelnummer, 0, "12345", "", -1},
        {vorlage::matrikelnummer, 0, "a", "", -1},
        {vorlage::matrikelnummer, 0, " ", "", -1},
        {vorlage::matrikelnummer, 2, "9", "  9 ", 3},
        {vorlage::matrikelnummer, 4, "1", "", -1},
        // letters into ">L" positions become capitals
        {vorlage::plz, 0, "d", "D  -       ", 1},
        {vorlage::plz, 0, "ä", "Ä  -       ", 1},
        {vorlage::plz, 0, "ß", "ß  -       ", 1},
        {vorlage::plz, 0, "µ", "µ  -       ", 1}, // its capital has no byte
        {vorlage::plz, 0, "ł", "", -1},
        {vorlage::plz, 0, "1", "", -1},
        {vorlage::plz, 0, "de-12345", "DE -12345  ", 9},
        {vorlage::plz, 0, "D-1234567", "D  -1234567", 11},
        {vorlage::plz, 0, "de12345", "", -1},
        {vorlage::plz, 3, "1", "   -1      ", 5}, // the literal is skipped
        {vorlage::datum, 0, "010203", "01.02.03", 8},
        {vorlage::datum, 0, "1.2.03", "1 .2 .03", 8},
        {vorlage::datum, 2, "0", "  .0 .  ", 4},
        {vorlage::datum, 0, "x", "", -1},
        {vorlage::telefon, 0, "49", "+49 (     )" + Blanks(24), 5},
        {vorlage::telefon, 0, "+49 (6151) 123", "+49 (6151 ) 123" + Blanks(20), 15},
        {vorlage::telefon, 0, "+49(6151)123", "+49 (6151 ) 123" + Blanks(20), 15},
        {vorlage::punkte, 0, "100", "100", 3},
        {vorlage::punkte, 0, "1000", "", -1},
        {vorlage::punkte, 0, "-1", "", -1},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(
            (fall.vorlage + " @" + QString::number(fall.cursor) + " '" + fall.getippt + "'")
                .toStdString());
        TMaskenEngine engine = Engine(fall.vorlage);
        const QString vorher = engine.Text();
        const int cursor = engine.Eingeben(fall.cursor, fall.getippt);
        EXPECT_EQ(cursor, fall.neuerCursor);
        // A refused input must leave the text exactly as it was.
        EXPECT_EQ(engine.Text(), fall.text.isEmpty() ? vorher : fall.text);
    }
}

TEST(MaskenEngine, TastenEinzelnGetipptMitDenLiteralen) {
    // Each key on its own, the cursor where the previous key left it: a literal typed right
    // behind the literal that the cursor has just skipped is taken as that one.
    struct Fall {
        QString vorlage;
        QString tasten;
        QString text;
    };
    const Fall faelle[] = {
        {vorlage::datum, "31.02.05", "31.02.05"},
        {vorlage::datum, "1.2.03", "1 .2 .03"},
        {vorlage::datum, "010203", "01.02.03"},
        {vorlage::plz, "d-12345", "D  -12345  "},
        {vorlage::plz, "de-1234567", "DE -1234567"},
        {vorlage::telefon, "+49 (06151) 123", "+49 (06151) 123" + Blanks(20)},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE((fall.vorlage + " '" + fall.tasten + "'").toStdString());
        TMaskenEngine engine = Engine(fall.vorlage);
        // Starts at the first cursor stop, which is where a user would begin typing.
        int cursor = engine.NaechsterHalt(0);
        for (const QChar taste : fall.tasten) {
            const int neu = engine.Eingeben(cursor, QString(taste));
            ASSERT_GE(neu, 0) << QString(taste).toStdString();
            cursor = neu;
        }
        EXPECT_EQ(engine.Text(), fall.text);
    }
}

TEST(MaskenEngine, GrossschreibungGiltNurHinterDemPfeil) {
    TMaskenEngine engine = Engine("l>l;1; ");
    // '>' turns on capitals only for the positions after it, so "ab" becomes "aB".
    EXPECT_EQ(engine.Eingeben(0, "ab"), 2);
    EXPECT_EQ(engine.Text(), "aB");
}

TEST(MaskenEngine, TippenUeberschreibtBesetzteStellen) {
    TMaskenEngine engine = Engine(vorlage::matrikelnummer);
    engine.TextSetzen("1234");
    // Typing overwrites the occupied position 1 and does not insert; the cursor moves on to 2.
    EXPECT_EQ(engine.Eingeben(1, "9"), 2);
    EXPECT_EQ(engine.Text(), "1934");
}

TEST(MaskenEngine, RueckschrittUndEntfernenLeerenStellenOhneZuSchieben) {
    TMaskenEngine engine = Engine(vorlage::datum);
    engine.TextSetzen("01.02.03");
    // From 3, backspace passes over the '.' at 2 and clears position 1, returning 1.
    EXPECT_EQ(engine.Rueckschritt(3), 1); // over the literal
    EXPECT_EQ(engine.Text(), "0 .02.03");
    EXPECT_EQ(engine.Entfernen(2), 4); // the first input position after the cursor
    EXPECT_EQ(engine.Text(), "0 . 2.03");
    EXPECT_EQ(engine.Entfernen(7), 8);
    EXPECT_EQ(engine.Text(), "0 . 2.0 ");
    // At the end there is nothing left to remove, which gives -1; likewise backspace at 0.
    EXPECT_EQ(engine.Entfernen(8), -1);
    EXPECT_EQ(engine.Rueckschritt(0), -1);

    TMaskenEngine telefon = Engine(vorlage::telefon);
    EXPECT_EQ(telefon.Rueckschritt(1), -1); // only the "+" before it
    engine.Leeren(0, 8);
    // Leeren over the whole length blanks every input position and keeps the literals.
    EXPECT_EQ(engine.Text(), "  .  .  ");
}

TEST(MaskenEngine, CursorHalteLiegenVorEingabestellen) {
    const TMaskenEngine telefon = Engine(vorlage::telefon);
    // From 0 the '+' is skipped. From 3 the stop is 5, past the literal blank at 3 and the '(' at
    // 4; going back from 4 lands at 2. The stops stay within 1 and 35.
    EXPECT_EQ(telefon.NaechsterHalt(0), 1);
    EXPECT_EQ(telefon.NaechsterHalt(3), 5);
    EXPECT_EQ(telefon.VorigerHalt(4), 2);
    EXPECT_EQ(telefon.VorigerHalt(0), 1);
    EXPECT_EQ(telefon.NaechsterHalt(35), 35);
    const TMaskenEngine datum = Engine(vorlage::datum);
    EXPECT_EQ(datum.NaechsterHalt(2), 3);
    EXPECT_EQ(datum.VorigerHalt(2), 1);
    EXPECT_EQ(datum.VorigerHalt(8), 8);
}

TEST(MaskenEngine, VollstaendigWennJedePflichtstelleBesetztIst) {
    struct Fall {
        QString vorlage;
        QString gesetzt;
        bool vollstaendig;
    };
    // A text counts as complete when every required position is occupied. telefon and punkte have
    // none, so even an empty text is complete. In "01.02.3" the "3" is fitted as " 3", which
    // leaves the first year position empty. "  .  .03" is complete, because only the year
    // positions are required.
    const Fall faelle[] = {
        {vorlage::matrikelnummer, "", false},
        {vorlage::matrikelnummer, "12", false},
        {vorlage::matrikelnummer, "0012", true},
        {vorlage::suche, "123", false},
        {vorlage::plz, "", false},
        {vorlage::plz, "D-12345", true},
        {vorlage::plz, "D-1234", false},
        {vorlage::plz, "-12345", false},
        {vorlage::telefon, "", true},
        {vorlage::punkte, "", true},
        {vorlage::datum, "", false},
        {vorlage::datum, "  .  .03", true},
        {vorlage::datum, "01.02.3", false},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE((fall.vorlage + " '" + fall.gesetzt + "'").toStdString());
        TMaskenEngine engine = Engine(fall.vorlage);
        engine.TextSetzen(fall.gesetzt);
        EXPECT_EQ(engine.Vollstaendig(), fall.vollstaendig);
    }
}

TEST(MaskenEngine, OhneLiteraleImTextLiestSichNurDieEingabe) {
    // With the middle flag 0, Text leaves the literals out, while Anzeige still shows the '-'.
    TMaskenEngine engine = Engine("000-00;0;_");
    EXPECT_EQ(engine.Anzeige(), "___-__");
    EXPECT_EQ(engine.Text(), "     ");
    engine.TextSetzen("12345");
    EXPECT_EQ(engine.Anzeige(), "123-45");
    EXPECT_EQ(engine.Text(), "12345");
}

TEST(MaskenEngine, OhneVorlageGibtEsKeineStellen) {
    // A default-constructed engine has no positions, so it is empty and its text is an empty
    // string.
    const TMaskenEngine engine;
    EXPECT_TRUE(engine.Leer());
    EXPECT_EQ(engine.Text(), "");
}

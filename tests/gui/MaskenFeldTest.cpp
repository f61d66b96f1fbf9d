/*
 * Tests TMaskenFeld, a QLineEdit whose input follows a template: characters go only into places
 * that accept them, literals are skipped, and unfilled places read back as spaces. The fixture
 * builds a window with the masked field, a plain QLineEdit and a counted button, then sets the
 * matrikelnummer template and focuses the field. Each test drives keys, mouse and clipboard
 * through QTest and checks Text(), displayText(), the cursor, the beep counter and the recorded
 * messages. Many tests cover leaving the field with incomplete input the user changed: Tab, clicks
 * and button shortcuts are refused with the ungueltig error, while Esc, closing, menu commands and
 * focus moves made by the program get through.
 */
#include "gui/MaskenFeld.h"
#include "gui/Gebietsschema.h"
#include "gui/Meldungsfenster.h"
#include "gui/SchliessenKnopf.h"

#include "Arbeitszustand.h"
#include "GuiTesthilfen.h"
#include "Vorlagen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace plattform;

namespace {

// Exact text of the error expected whenever leaving the field is refused; tests compare it with
// the text the recorder captured.
const std::string ungueltig = "Ungültiger Eingabewert. Benutzen Sie die ESC-Taste, um die "
                              "Änderungen rückgängig zu machen.";

// A window with the masked field, a plain field and a button after it.
class MaskenFeldTest : public ::testing::Test {
protected:
    // The layout parents all three widgets to fenster, which owns them. A failing ASSERT here
    // stops the test before its body runs.
    void SetUp() override {
        auto* anordnung = new QVBoxLayout(&fenster);
        feld = new TMaskenFeld;
        nachbar = new QLineEdit;
        knopf = new QPushButton(QStringLiteral("&Weiter"));
        anordnung->addWidget(feld);
        anordnung->addWidget(nachbar);
        anordnung->addWidget(knopf);
        // klicks shows whether a refused click or shortcut still reached the button.
        QObject::connect(knopf, &QPushButton::clicked, [this] { ++klicks; });
        // The default template takes four digits, as the expected "12  " and "1234" in the tests
        // show.
        feld->setVorlage(vorlage::matrikelnummer);
        ASSERT_TRUE(FensterAktivieren(fenster));
        feld->setFocus();
        ASSERT_TRUE(feld->hasFocus());
    }

    // Switches the template, empties every place and puts the cursor at 0, so typing starts at the
    // first place. Tests call this before they type into a new template.
    void Vorlage(const QString& vorlage) {
        feld->setVorlage(vorlage);
        feld->TextSetzen("");
        feld->setCursorPosition(0);
    }

    QWidget fenster;
    TMaskenFeld* feld = nullptr;
    QLineEdit* nachbar = nullptr;
    QPushButton* knopf = nullptr;
    int klicks = 0;
    Meldungsrekorder rekorder;
    Signaltonzaehler toene;
};

// The date separator comes from the locale, so expectations are written with dots and every dot is
// replaced. For example, with '/' as separator, "01.02.__" becomes "01/02/__".
QString Datum(const char* mitPunkten) {
    return QString::fromLatin1(mitPunkten).replace(u'.', QChar::fromLatin1(Datumsformat().Trenner));
}

} // namespace

TEST_F(MaskenFeldTest, ZiffernGehenNurInZiffernstellen) {
    QTest::keyClicks(feld, "12");
    EXPECT_EQ(feld->Text(), "12  ");
    // A letter has no digit place to go to: it is rejected with one beep and the text stays
    // unchanged.
    QTest::keyClicks(feld, "x");
    EXPECT_EQ(feld->Text(), "12  ");
    EXPECT_EQ(toene.anzahl(), 1);
    // "3" and "4" fill the last two places, and the "5" finds no free place, which gives the
    // second beep.
    QTest::keyClicks(feld, "345");
    EXPECT_EQ(feld->Text(), "1234");
    EXPECT_EQ(toene.anzahl(), 2); // the fifth digit has no place
}

TEST_F(MaskenFeldTest, BuchstabenInGrossLStellenWerdenGross) {
    Vorlage(vorlage::plz);
    Tippen(*feld, QStringLiteral("dü-64283"));
    // Letters are upper-cased, and the typed hyphen is taken without a beep. The remaining place
    // before the hyphen literal stays a space.
    EXPECT_EQ(feld->Text(), "DÜ -64283  ");
    // displayText equals Text here, so this template shows its unfilled places as spaces, while
    // the date template shows underscores.
    EXPECT_EQ(feld->displayText(), "DÜ -64283  ");
    EXPECT_EQ(toene.anzahl(), 0);
}

TEST_F(MaskenFeldTest, LiteraleWerdenUebersprungenUndUnbesetzteStellenZeigenDasLeerzeichen) {
    Vorlage(vorlage::datum);
    EXPECT_EQ(feld->displayText(), Datum("__.__.__"));
    QTest::keyClicks(feld, "0102");
    EXPECT_EQ(feld->displayText(), Datum("01.02.__"));
    EXPECT_EQ(feld->Text(), Datum("01.02.  "));
    // Four digits fill day and month. The cursor then skips the second separator to 6, the first
    // year place.
    EXPECT_EQ(feld->cursorPosition(), 6);
}

TEST_F(MaskenFeldTest, DerCursorSpringtUeberLiterale) {
    Vorlage(vorlage::telefon);
    QTest::keyClick(feld, Qt::Key_Home);
    EXPECT_EQ(feld->cursorPosition(), 1); // behind the "+"
    QTest::keyClick(feld, Qt::Key_Right);
    QTest::keyClick(feld, Qt::Key_Right);
    EXPECT_EQ(feld->cursorPosition(), 5); // over " ("
    // Left from 5 skips back over both literals and lands on the last place before them.
    QTest::keyClick(feld, Qt::Key_Left);
    EXPECT_EQ(feld->cursorPosition(), 2);
    QTest::keyClick(feld, Qt::Key_End);
    // End moves to 35, the full length of the telephone template.
    EXPECT_EQ(feld->cursorPosition(), 35);
}

TEST_F(MaskenFeldTest, RueckschrittUndEntfernenLeerenStellen) {
    Vorlage(vorlage::datum);
    QTest::keyClicks(feld, "010203");
    // Each Backspace blanks the place before the cursor and keeps the length the same. The first
    // two clear the year digits.
    QTest::keyClick(feld, Qt::Key_Backspace);
    QTest::keyClick(feld, Qt::Key_Backspace);
    QTest::keyClick(feld, Qt::Key_Backspace); // over the separator
    EXPECT_EQ(feld->Text(), Datum("01.0 .  "));
    EXPECT_EQ(feld->cursorPosition(), 4);
    QTest::keyClick(feld, Qt::Key_Home);
    // Delete blanks the place under the cursor and moves the cursor one place forward.
    QTest::keyClick(feld, Qt::Key_Delete);
    EXPECT_EQ(feld->Text(), Datum(" 1.0 .  ")); // nothing moves up
    EXPECT_EQ(feld->cursorPosition(), 1);
}

TEST_F(MaskenFeldTest, EineAuswahlWirdGeleertUndUeberschrieben) {
    QTest::keyClicks(feld, "1234");
    QTest::keyClick(feld, Qt::Key_Home);
    QTest::keyClick(feld, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(feld, Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(feld->selectedText(), "12");
    // Backspace on a selection blanks the selected places and shifts nothing, so "34" keeps its
    // places.
    QTest::keyClick(feld, Qt::Key_Backspace);
    EXPECT_EQ(feld->Text(), "  34");
    QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
    // Typing over a full selection first blanks every place, then puts the digit in the first one.
    QTest::keyClicks(feld, "9");
    EXPECT_EQ(feld->Text(), "9   ");
}

TEST_F(MaskenFeldTest, EinfuegenNurWennDerTextPasst) {
    Vorlage(vorlage::plz);
    QApplication::clipboard()->setText(QStringLiteral("d-64283"));
    QTest::keyClick(feld, Qt::Key_V, Qt::ControlModifier);
    // The pasted text fits the template: it is laid out place by place and its letter is
    // upper-cased.
    EXPECT_EQ(feld->Text(), "D  -64283  ");

    feld->TextSetzen("");
    feld->setCursorPosition(0);
    // Without its leading letter this text does not fit. The paste is rejected with one beep, and
    // the field keeps the empty template with only its hyphen literal.
    QApplication::clipboard()->setText(QStringLiteral("64283"));
    QTest::keyClick(feld, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(feld->Text(), "   -       ");
    EXPECT_EQ(toene.anzahl(), 1);
}

TEST_F(MaskenFeldTest, AusschneidenUndKopierenNehmenDenGelesenenText) {
    Vorlage(vorlage::datum);
    QTest::keyClicks(feld, "0102");
    feld->selectAll();
    QTest::keyClick(feld, Qt::Key_C, Qt::ControlModifier);
    // Copy takes the read text, with spaces, not the underscores that are displayed.
    EXPECT_EQ(QApplication::clipboard()->text(), Datum("01.02.  "));
    feld->setSelection(0, 2);
    // Cut copies the two selected characters and blanks their places without shifting the rest.
    QTest::keyClick(feld, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "01");
    EXPECT_EQ(feld->Text(), Datum("  .02.  "));
}

TEST_F(MaskenFeldTest, DasKontextmenueFuegtNachDenRegelnEin) {
    QApplication::clipboard()->setText(QStringLiteral("4711"));
    // Paste from the context menu follows the same rule as Ctrl+V.
    EXPECT_TRUE(KontextmenueWaehlen(*feld, QStringLiteral("&Einfügen")));
    EXPECT_EQ(feld->Text(), "4711");
    feld->TextSetzen("");
    // The letter does not fit a digit place, so this paste is rejected as a whole: four spaces
    // remain and one beep sounds.
    QApplication::clipboard()->setText(QStringLiteral("47a1"));
    EXPECT_TRUE(KontextmenueWaehlen(*feld, QStringLiteral("&Einfügen")));
    EXPECT_EQ(feld->Text(), "    ");
    EXPECT_EQ(toene.anzahl(), 1);
}

TEST_F(MaskenFeldTest, EscMachtDieAenderungenDesBenutzersRueckgaengig) {
    feld->TextSetzen("1234");
    QTest::keyClick(feld, Qt::Key_Home);
    // Typing at Home overwrites the first place rather than inserting, which gives "9234" before
    // the Backspace at the end.
    QTest::keyClicks(feld, "9");
    QTest::keyClick(feld, Qt::Key_End);
    QTest::keyClick(feld, Qt::Key_Backspace);
    ASSERT_EQ(feld->Text(), "923 ");
    EXPECT_TRUE(feld->Geaendert());
    // Esc goes back to the text last set by the program and clears the changed flag.
    QTest::keyClick(feld, Qt::Key_Escape);
    EXPECT_EQ(feld->Text(), "1234");
    EXPECT_FALSE(feld->Geaendert());
}

TEST_F(MaskenFeldTest, NurLesendNimmtNichtsAnLaesstAberKopieren) {
    feld->TextSetzen("1234");
    feld->setReadOnly(true);
    QApplication::clipboard()->setText(QStringLiteral("5678"));
    QTest::keyClick(feld, Qt::Key_Home);
    // While read-only, typing, Delete and paste are all ignored, but copy below still delivers the
    // text.
    QTest::keyClicks(feld, "9");
    QTest::keyClick(feld, Qt::Key_Delete);
    QTest::keyClick(feld, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(feld->Text(), "1234");
    feld->selectAll();
    QTest::keyClick(feld, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "1234");
}

TEST_F(MaskenFeldTest, TabMitUnvollstaendigerEingabeWirdVerweigert) {
    QTest::keyClicks(feld, "12");
    QTest::keyClick(feld, Qt::Key_Tab);
    // Focus changes and refusals are handled through the event loop, so it runs before anything is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(feld->hasFocus());
    ASSERT_EQ(rekorder.eintraege().size(), 1u);
    EXPECT_EQ(rekorder.eintraege()[0].art, TMeldungsart::Fehler);
    EXPECT_EQ(rekorder.eintraege()[0].text, ungueltig);

    // With all four places filled, Tab moves on and no new message is added.
    QTest::keyClicks(feld, "34");
    QTest::keyClick(feld, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_TRUE(nachbar->hasFocus());
    EXPECT_EQ(rekorder.eintraege().size(), 1u);
}

TEST_F(MaskenFeldTest, EinKlickAufEinAnderesSteuerelementWirdVerweigert) {
    QTest::keyClicks(feld, "12");
    QTest::mouseClick(knopf, Qt::LeftButton);
    QCoreApplication::processEvents();
    // The refused click never reached the button, so its clicked signal did not fire.
    EXPECT_EQ(klicks, 0);
    EXPECT_TRUE(feld->hasFocus());
    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{ungueltig});

    // A click into another text field is refused too and gives a second message.
    QTest::mouseClick(nachbar, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(feld->hasFocus());
    EXPECT_EQ(rekorder.meldungen().size(), 2u);
    QTest::keyClicks(feld, "7");
    EXPECT_EQ(feld->Text(), "127 "); // the field goes on taking input
}

TEST_F(MaskenFeldTest, MitEchtemMeldungsfensterBleibtDerFokusImFeld) {
    // Detaches the recorder's display and keeps it, binds real message boxes, and rebinds the
    // recorder before the final checks.
    const TMeldungsanzeige rekorderAnzeige = MeldungsanzeigeBinden({});
    MeldungsfensterBinden();
    int boxen = 0;
    QString text;
    // Arms a one-shot answer for the next dialog. It counts boxes, keeps the box text and closes
    // the box. It must be armed before each action that shows a box.
    const auto beantworten = [&] {
        NaechstenDialogBeantworten([&](QWidget& dialog) {
            ++boxen;
            if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
                text = box->text();
            }
            dialog.close();
        });
    };
    QTest::keyClicks(feld, "12");
    beantworten();
    // The click is refused with a real box, and the field stays the window's focus widget.
    QTest::mouseClick(knopf, Qt::LeftButton);
    EXPECT_EQ(boxen, 1);
    EXPECT_EQ(fenster.focusWidget(), feld);
    // Activating the window again once the box is gone is the window manager's part.
    ASSERT_TRUE(FensterAktivieren(fenster));
    EXPECT_TRUE(feld->hasFocus());

    beantworten();
    // The refused Tab shows the second box. It is counted only after the event loop has run below.
    QTest::keyClick(feld, Qt::Key_Tab);
    ASSERT_TRUE(FensterAktivieren(fenster));
    MeldungsanzeigeBinden(rekorderAnzeige);
    QCoreApplication::processEvents();
    EXPECT_EQ(boxen, 2);
    EXPECT_EQ(text.toStdString(), ungueltig);
    // Neither attempt pressed the button.
    EXPECT_EQ(klicks, 0);
    EXPECT_TRUE(feld->hasFocus());
}

TEST_F(MaskenFeldTest, EinKuerzelEinesKnopfsWirdVerweigert) {
    QTest::keyClicks(feld, "12");
    // Alt+W is the button's "&Weiter" shortcut.
    QTest::keyClick(feld, Qt::Key_W, Qt::AltModifier);
    QTest::qWait(200); // a shortcut presses its button with a delay
    EXPECT_EQ(klicks, 0);
    EXPECT_TRUE(feld->hasFocus());
    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{ungueltig});

    // Esc reverts the field to unchanged, after which the same shortcut presses the button once.
    QTest::keyClick(feld, Qt::Key_Escape);
    QTest::keyClick(feld, Qt::Key_W, Qt::AltModifier);
    QTest::qWait(200);
    EXPECT_EQ(klicks, 1);
}

TEST_F(MaskenFeldTest, NachEscDarfDerFokusGehen) {
    QTest::keyClicks(feld, "12");
    QTest::keyClick(feld, Qt::Key_Escape);
    // With no text set by the program, Esc goes back to the empty template.
    EXPECT_EQ(feld->Text(), "    ");
    QTest::mouseClick(knopf, Qt::LeftButton);
    EXPECT_EQ(klicks, 1);
    EXPECT_TRUE(rekorder.meldungen().empty());
}

TEST_F(MaskenFeldTest, EinUnveraenderterTextWirdNichtGeprueft) {
    // Only text the user changed is checked, so the program's incomplete value lets Tab through.
    feld->TextSetzen("12"); // set by the program, shown as "12  "
    QTest::keyClick(feld, Qt::Key_Tab);
    EXPECT_TRUE(nachbar->hasFocus());
    EXPECT_TRUE(rekorder.meldungen().empty());
}

TEST_F(MaskenFeldTest, OptionaleStellenDuerfenLeerBleiben) {
    Vorlage(vorlage::datum);
    QTest::keyClicks(feld, "0102");
    QTest::keyClick(feld, Qt::Key_Tab);
    EXPECT_TRUE(feld->hasFocus()); // the year is required
    // A single year digit is still not enough to leave the field.
    QTest::keyClicks(feld, "3");
    QTest::keyClick(feld, Qt::Key_Tab);
    EXPECT_TRUE(feld->hasFocus());
    Vorlage(vorlage::punkte);
    // In the punkte template the unfilled places are optional, so one digit passes. The two
    // messages both come from the date refusals.
    QTest::keyClicks(feld, "5");
    QTest::keyClick(feld, Qt::Key_Tab);
    EXPECT_TRUE(nachbar->hasFocus());
    EXPECT_EQ(feld->Text(), "5  ");
    EXPECT_EQ(rekorder.meldungen().size(), 2u);
}

TEST_F(MaskenFeldTest, SchliessenGehtAuchMitUnvollstaendigerEingabe) {
    QTest::keyClicks(feld, "12");
    // Closing the window is not blocked by incomplete input and shows no message.
    fenster.close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(fenster.isVisible());
    EXPECT_TRUE(rekorder.meldungen().empty());
}

TEST_F(MaskenFeldTest, DerSchliessenKnopfSchliesstAuchMitUnvollstaendigerEingabe) {
    // The layout takes ownership of the new close button.
    auto* schliessen = new TSchliessenKnopf;
    fenster.layout()->addWidget(schliessen);
    schliessen->show();
    ASSERT_TRUE(schliessen->isVisible());
    QTest::keyClicks(feld, "12");
    QTest::mouseClick(schliessen, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(fenster.isVisible());
    EXPECT_TRUE(rekorder.meldungen().empty());
}

TEST_F(MaskenFeldTest, EinMenuebefehlLaeuftAuchMitUnvollstaendigerEingabe) {
    auto* leiste = new QMenuBar;
    QMenu* datei = leiste->addMenu(QStringLiteral("Datei"));
    QAction* ende = datei->addAction(QStringLiteral("Programmende"));
    int beendet = 0;
    QObject::connect(ende, &QAction::triggered, [&beendet] { ++beendet; });
    fenster.layout()->setMenuBar(leiste);
    leiste->show();
    ASSERT_TRUE(leiste->isVisible());
    QTest::keyClicks(feld, "12");

    QTest::mouseClick(leiste, Qt::LeftButton, {},
                      leiste->actionGeometry(datei->menuAction()).center());
    // The popup must be exposed before its action can be clicked at its geometry.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(datei));
    QTest::mouseClick(datei, Qt::LeftButton, {}, datei->actionGeometry(ende).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(beendet, 1);
    EXPECT_TRUE(rekorder.meldungen().empty());
    // The menu command runs without a check, and focus is still in the field afterwards.
    EXPECT_TRUE(feld->hasFocus());
}

TEST_F(MaskenFeldTest, DasProgrammDarfDenFokusVersetzenUndDasFeldVerbergen) {
    QTest::keyClicks(feld, "12");
    // Focus moves made by the program are not checked.
    nachbar->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(nachbar->hasFocus());
    feld->setFocus();
    // Hiding the focused field drops its focus without any check.
    feld->hide();
    QCoreApplication::processEvents();
    EXPECT_FALSE(feld->hasFocus());
    EXPECT_TRUE(rekorder.meldungen().empty());
}

TEST_F(MaskenFeldTest, QLineEditsSetTextWirdEingepasst) {
    QLineEdit* alsZeile = feld;
    // QLineEdit's own setText is also fitted to the template, padding "12" with blanks.
    alsZeile->setText(QStringLiteral("12"));
    EXPECT_EQ(feld->Text(), "12  ");
    EXPECT_EQ(feld->displayText(), "12  ");
    // clear() leaves the empty template and does not count as a user change.
    alsZeile->clear();
    EXPECT_EQ(feld->Text(), "    ");
    EXPECT_FALSE(feld->Geaendert());
}

TEST_F(MaskenFeldTest, DieMaximaleLaengeKuerztDieVorlageNicht) {
    Vorlage(vorlage::telefon);
    // A maximum length below the template length is ignored, so the 35-character telephone
    // template is never cut.
    feld->setMaxLength(20);
    EXPECT_EQ(feld->maxLength(), 35);
    EXPECT_EQ(feld->Text().size(), 35);
    feld->setMaxLength(35);
    EXPECT_EQ(feld->maxLength(), 35);
}

// For each template, setting a text and reading it back gives the expected form. Setting that read
// form again must give the same string, so the conversion is stable.
TEST_F(MaskenFeldTest, JedeVorlageDesSystemsZeigtGesetztenTextUndLiestIhnZurueck) {
    struct Fall {
        QString vorlage;
        QString gesetzt;
        QString gelesen;
    };
    const Fall faelle[] = {
        {vorlage::matrikelnummer, "", "    "},
        {vorlage::matrikelnummer, "12", "12  "},
        {vorlage::plz, "D-64283", "D  -64283  "},
        {vorlage::telefon, "", "+   (     )" + QString(24, u' ')},
        {vorlage::datum, Datum("1.2.2003"), Datum(" 1. 2.03")},
        {vorlage::punkte, "42", " 42"},
        {vorlage::suche, "815", " 815"},
    };
    for (const Fall& fall : faelle) {
        // Names the template and input in any failure output.
        SCOPED_TRACE((fall.vorlage + " <- " + fall.gesetzt).toStdString());
        Vorlage(fall.vorlage);
        feld->TextSetzen(fall.gesetzt);
        EXPECT_EQ(feld->Text(), fall.gelesen);
        feld->TextSetzen(feld->Text());
        EXPECT_EQ(feld->Text(), fall.gelesen);
    }
}

TEST_F(MaskenFeldTest, DerTelefontextBleibtBeimZeigenUndZuruecklesenStabil) {
    Vorlage(vorlage::telefon);
    // Types 29 digits into the telephone template. Only the first 30 characters of the read text
    // are kept and compared.
    QTest::keyClicks(feld, "49061511234567890123456789012");
    const QString gespeichert = feld->Text().left(30);
    // Three rounds of TextAuflegen with the kept text must not change it.
    for (int runde = 0; runde < 3; ++runde) {
        feld->TextAuflegen(gespeichert);
        EXPECT_EQ(feld->Text().left(30), gespeichert);
    }
}

// The widgets promoted in a Designer form take their settings from it.

#include "gui/Gebietsschema.h"

#include "GuiTesthilfen.h"
#include "ui_Probeformular.h"

#include <gtest/gtest.h>

#include <QRadioButton>

TEST(Formular, BefoerderteSteuerelementeUebernehmenIhreEinstellungen) {
    QWidget fenster;
    Ui::Probeformular formular;
    // setupUi creates the widgets as children of `fenster` and applies the properties stored in
    // the form.
    formular.setupUi(&fenster);

    EXPECT_EQ(formular.MaEMatrikelnummer->vorlage(), "0000;1; ");
    // Four blanks: with no text set, each of the four input positions reads as a blank.
    EXPECT_EQ(formular.MaEMatrikelnummer->Text(), "    ");
    EXPECT_EQ(formular.MaEMatrikelnummer->maxLength(), 4);
    EXPECT_TRUE(formular.MaEMatrikelnummer->isReadOnly());
    // The date separator comes from the user's locale, so the expected text swaps its dots for
    // that separator.
    const QChar trenner = QChar::fromLatin1(plattform::Datumsformat().Trenner);
    // the form sets the text before the template: it is fitted once the template is there
    EXPECT_EQ(formular.MaEDatum->Text(), QString(" 1. 2.03").replace(u'.', trenner));

    EXPECT_EQ(formular.EdName->maxLength(), 30);
    EXPECT_TRUE(formular.EdName->isReadOnly());

    EXPECT_EQ(formular.RaGFachrichtung->title(), "Fachrichtung");
    EXPECT_EQ(formular.RaGFachrichtung->eintraege().size(), 9);
    EXPECT_EQ(formular.RaGFachrichtung->spalten(), 3);
    // The first of the nine entries is chosen; the ninth is disabled.
    EXPECT_EQ(formular.RaGFachrichtung->Gewaehlt(), 0);
    EXPECT_TRUE(formular.RaGFachrichtung->Knopf(0)->isChecked());
    EXPECT_FALSE(formular.RaGFachrichtung->Knopf(8)->isEnabled());

    EXPECT_EQ(formular.SpEVerwaltungssemester->minimum(), 0);
    EXPECT_EQ(formular.SpEVerwaltungssemester->maximum(), 20);
    EXPECT_EQ(formular.SpEVerwaltungssemester->maxLength(), 2);
    EXPECT_TRUE(formular.SpEVerwaltungssemester->isReadOnly());
    formular.SpEVerwaltungssemester->WertSetzen(30);
    // A value above the maximum of 20 is clamped to 20.
    EXPECT_EQ(formular.SpEVerwaltungssemester->Wert(), 20);

    // The '&' marks the mnemonic letter of the button's caption.
    EXPECT_EQ(formular.BiBSchliessen->text(), QStringLiteral("&Schließen"));
}

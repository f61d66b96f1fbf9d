// The main window as it comes up: every control with its kind, place, caption and settings,
// the tab order, the names screen readers announce, and the font.

#include "Fenstertest.h"

#include "Invarianten.h"
#include "Zeigeroperationen.h"
#include "gui/Fensterschrift.h"
#include "gui/Gebietsschema.h"
#include "gui/MaskenFeld.h"
#include "gui/RadioGruppe.h"
#include "gui/SchliessenKnopf.h"
#include "gui/SpinFeld.h"
#include "gui/TextFeld.h"

#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>

namespace {

// One row of the layout table: a control's object name and its expected geometry.
struct TPlatz {
    const char* name;
    int links, oben, breite, hoehe;
    bool inGruppe = false; // inside the group box "Klausuren:"
};

// Place and size of every control, relative to its parent's client area.
const TPlatz plaetze[] = {
    {"LaMatrikelnummer", 24, 24, 74, 13},
    {"LaName", 70, 88, 28, 13},
    {"LaVorname", 56, 120, 42, 13},
    {"LaAnschrift", 24, 160, 51, 13},
    {"LaStrasseHausnr", 24, 184, 77, 13},
    {"LaPLZ", 79, 216, 20, 13},
    {"LaWohnort", 56, 248, 41, 13},
    {"LaTelefonnummer", 24, 280, 73, 13},
    {"LaEMail", 69, 312, 29, 13},
    {"LaVerwaltungssemester", 348, 200, 100, 13},
    {"LaFachsemester", 348, 232, 66, 13},
    {"LNew", 464, 200, 3, 13},
    {"LDispose", 467, 240, 3, 13},
    {"MaEMatrikelnummer", 104, 24, 32, 21},
    {"EdName", 104, 88, 177, 21},
    {"EdVorname", 104, 120, 121, 21},
    {"EdStrasseHausnr", 104, 184, 177, 21},
    {"MaEPLZ", 104, 216, 71, 21},
    {"EdWohnort", 104, 248, 177, 21},
    {"MaETelefonnummer", 104, 280, 121, 21},
    {"EdEMail", 104, 312, 121, 21},
    {"RaGFachrichtung", 304, 80, 257, 105},
    {"SpEVerwaltungssemester", 304, 200, 37, 22},
    {"SpEFachsemester", 304, 232, 37, 22},
    {"BiBSchliessen", 472, 304, 91, 25},
    {"Buzurueck", 224, 24, 25, 25},
    {"Buvor", 256, 24, 25, 25},
    {"BuPersonEinfuegen", 376, 24, 89, 25},
    {"BuVerwerfen", 472, 24, 89, 25},
    {"BuPersonAendern", 376, 32, 89, 25},
    {"RaGSortierung", 304, 264, 129, 65},
    {"GrBKlausuren", 24, 352, 545, 113},
    {"LFachname", 24, 16, 50, 13, true},
    {"LDatum", 40, 48, 31, 13, true},
    {"LPunkte", 40, 80, 34, 13, true},
    {"EdFachname", 80, 16, 201, 21, true},
    {"MaEDatum", 80, 48, 57, 21, true},
    {"BuKlausurVor", 328, 16, 25, 25, true},
    {"BuKlausurZurueck", 296, 16, 25, 25, true},
    {"BuKlausurEinfuegen", 368, 16, 105, 25, true},
    {"BuKlausurVerwerfen", 368, 48, 105, 25, true},
    {"BuKlausuraendern", 368, 80, 105, 25, true},
    {"MaEPunkte", 80, 80, 113, 21, true},
};

} // namespace

// Checks the caption, the client area's size, a fixed window frame with no maximize box, and which
// menu bar is installed.
TEST_F(Fenstertest, FensterHatTitelGroesseUndRahmen) {
    EXPECT_EQ(fenster().windowTitle(), "Verwaltung");
    EXPECT_EQ(fenster().centralWidget()->size(), QSize(584, 482));
    // The client area lies below the menu bar, and the window cannot be resized.
    EXPECT_EQ(fenster().centralWidget()->y(), fenster().menuBar()->height());
    // Equal minimum and maximum sizes are what keeps the window from being resized.
    EXPECT_EQ(fenster().minimumSize(), fenster().maximumSize());
    // The whole window is the 482-pixel client area plus the menu bar above it.
    EXPECT_EQ(fenster().size().height(), 482 + fenster().menuBar()->height());
    const Qt::WindowFlags flaggen = fenster().windowFlags();
    EXPECT_TRUE(flaggen.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flaggen.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flaggen.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(flaggen.testFlag(Qt::WindowMaximizeButtonHint));
    // The window's menu bar must be the very object named "MaMBearbeitung", not a second bar.
    EXPECT_EQ(fenster().menuBar(), &element<QMenuBar>("MaMBearbeitung"));
}

// A freshly made window is checked, so moves made by other tests cannot matter; the tolerance of 1
// covers QRect::center rounding odd widths and heights down.
TEST_F(Fenstertest, FensterStehtMittigAufDemBildschirm) {
    TVerwaltung neu;
    const QRect flaeche = neu.screen()->availableGeometry();
    const QPoint mitte = neu.geometry().center();
    EXPECT_LE(std::abs(mitte.x() - flaeche.center().x()), 1);
    EXPECT_LE(std::abs(mitte.y() - flaeche.center().y()), 1);
}

// Each geometry is relative to the parent's client area, so controls marked inGruppe are measured
// inside the group box, and their parent is checked as well.
TEST_F(Fenstertest, JedesSteuerelementStehtAnSeinemPlatz) {
    for (const TPlatz& platz : plaetze) {
        SCOPED_TRACE(platz.name);
        const QWidget& w = element<QWidget>(platz.name);
        EXPECT_EQ(w.geometry(), QRect(platz.links, platz.oben, platz.breite, platz.hoehe));
        QWidget* eltern = platz.inGruppe
                              ? static_cast<QWidget*>(&element<QGroupBox>("GrBKlausuren"))
                              : fenster().centralWidget();
        EXPECT_EQ(w.parentWidget(), eltern);
    }
}

// Compares every label and button caption; QString::fromUtf8 is needed because several captions
// hold umlauts or ß.
TEST_F(Fenstertest, BeschriftungenUndKnoepfeTragenIhreTexte) {
    const std::pair<const char*, const char*> beschriftungen[] = {
        {"LaMatrikelnummer", "Matrikelnummer"},
        {"LaName", "Name"},
        {"LaVorname", "Vorname"},
        {"LaAnschrift", "Anschrift"},
        {"LaStrasseHausnr", "Strasse/Hausnr."},
        {"LaPLZ", "PLZ"},
        {"LaWohnort", "Wohnort"},
        {"LaTelefonnummer", "Telefonnummer"},
        {"LaEMail", "E-Mail"},
        {"LaVerwaltungssemester", "Verwaltungssemester"},
        {"LaFachsemester", "Fachsemester"},
        {"LNew", ""},
        {"LDispose", ""},
        {"LFachname", "Fachname"},
        {"LDatum", "Datum"},
        {"LPunkte", "Punkte"},
    };
    for (const auto& [name, text] : beschriftungen) {
        SCOPED_TRACE(name);
        EXPECT_EQ(element<QLabel>(name).text(), QString::fromUtf8(text));
    }
    const std::pair<const char*, const char*> knoepfe[] = {
        {"BiBSchliessen", "&Schließen"},
        {"Buzurueck", "<"},
        {"Buvor", ">"},
        {"BuPersonEinfuegen", "Person &einfügen"},
        {"BuVerwerfen", "&Verwerfen"},
        {"BuPersonAendern", "Person &ändern"},
        {"BuKlausurVor", ">"},
        {"BuKlausurZurueck", "<"},
        {"BuKlausurEinfuegen", "Klausur einfügen"},
        {"BuKlausurVerwerfen", "Verwerfen"},
        {"BuKlausuraendern", "Klausur ändern"},
    };
    for (const auto& [name, text] : knoepfe) {
        SCOPED_TRACE(name);
        EXPECT_EQ(element<QPushButton>(name).text(), QString::fromUtf8(text));
    }
    // The close button must be of the special close-button class, not a plain QPushButton.
    EXPECT_NE(dynamic_cast<plattform::TSchliessenKnopf*>(&element<QPushButton>("BiBSchliessen")),
              nullptr);
    EXPECT_FALSE(element<QPushButton>("BiBSchliessen").icon().isNull());
    EXPECT_EQ(element<QGroupBox>("GrBKlausuren").title(), "Klausuren:");
}

// The bar must hold exactly three menus in the order Datei, Person, Klausur, with every entry
// enabled, named and captioned as listed.
TEST_F(Fenstertest, MenueleisteHatDreiMenuesOhneKurztasten) {
    const QList<QAction*> menues = element<QMenuBar>("MaMBearbeitung").actions();
    ASSERT_EQ(menues.size(), 3);
    struct TMenue {
        const char* name;
        const char* titel;
        std::vector<std::pair<const char*, const char*>> eintraege;
    };
    const TMenue erwartet[] = {
        {"MeIDatei",
         "Datei",
         {{"MeILaden", "Laden"},
          {"MeISpeichern", "Speichern"},
          {"MeIProgrammende", "Programmende"}}},
        {"MeIPerson",
         "Person",
         {{"MeIErfassen", "Erfassen"},
          {"MeIBearbeiten", "Bearbeiten"},
          {"MeISuchen", "Suchen"},
          {"MeIloeschen", "Löschen"}}},
        {"MeIKlausur",
         "Klausur",
         {{"MeIKlausurErfassen", "Klausur erfassen"},
          {"MeIKlausurBearbeiten", "Klausur bearbeiten"},
          {"MeIKlausurLoeschen", "Klausur löschen"}}},
    };
    for (int i = 0; i < 3; ++i) {
        const TMenue& m = erwartet[i];
        SCOPED_TRACE(m.name);
        QMenu& menue = element<QMenu>(m.name);
        // The bar's actions are the menus' menuAction objects, so comparing them checks the order.
        EXPECT_EQ(menues[i], menue.menuAction());
        EXPECT_EQ(menue.title(), QString::fromUtf8(m.titel));
        EXPECT_TRUE(menue.menuAction()->isEnabled());
        const QList<QAction*> eintraege = menue.actions();
        // The entry count is asserted first so that indexing the entries below cannot run past the
        // list.
        ASSERT_EQ(eintraege.size(), static_cast<qsizetype>(m.eintraege.size()));
        for (std::size_t k = 0; k < m.eintraege.size(); ++k) {
            QAction* eintrag = eintraege[static_cast<qsizetype>(k)];
            EXPECT_EQ(eintrag->objectName(), QString::fromLatin1(m.eintraege[k].first));
            EXPECT_EQ(eintrag->text(), QString::fromUtf8(m.eintraege[k].second));
            EXPECT_TRUE(eintrag->isEnabled());
            // No entry has a key shortcut or a '&' mnemonic.
            EXPECT_TRUE(eintrag->shortcut().isEmpty());
            EXPECT_FALSE(eintrag->text().contains(u'&'));
        }
    }
}

// Browsing with an empty list: nothing shown, nothing editable, no navigation, no mode button.
TEST_F(Fenstertest, StartzustandIstBlaetternOhnePersonen) {
    // An empty mask field shows a blank for each placeholder and keeps its literals: the phone
    // field's "+   (     )" plus 24 blanks gives 35 characters, matching its length checked in
    // FelderHabenIhreVorlagenUndGrenzen.
    const std::pair<const char*, std::string> maskenfelder[] = {
        {"MaEMatrikelnummer", "    "},
        {"MaEPLZ", "   -       "},
        {"MaETelefonnummer", "+   (     )" + std::string(24, ' ')},
        {"MaEPunkte", "   "},
    };
    for (const auto& [name, text] : maskenfelder) {
        SCOPED_TRACE(name);
        auto& feld = element<plattform::TMaskenFeld>(name);
        EXPECT_EQ(feld.Text(), QString::fromStdString(text));
        EXPECT_TRUE(feld.isReadOnly());
    }
    // The date separator comes from the platform's date format, so the expected text is built with
    // it instead of a fixed '.'.
    const QChar trenner = QChar::fromLatin1(plattform::Datumsformat().Trenner);
    EXPECT_EQ(element<plattform::TMaskenFeld>("MaEDatum").Text(),
              QString("  .  .  ").replace(u'.', trenner));
    EXPECT_TRUE(element<plattform::TMaskenFeld>("MaEDatum").isReadOnly());
    for (const char* name :
         {"EdName", "EdVorname", "EdStrasseHausnr", "EdWohnort", "EdEMail", "EdFachname"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(element<plattform::TTextFeld>(name).text().isEmpty());
        EXPECT_TRUE(element<plattform::TTextFeld>(name).isReadOnly());
    }
    for (const char* name : {"SpEVerwaltungssemester", "SpEFachsemester"}) {
        SCOPED_TRACE(name);
        auto& feld = element<plattform::TSpinFeld>(name);
        EXPECT_EQ(feld.Wert(), 0);
        EXPECT_EQ(feld.text(), "0");
        EXPECT_TRUE(feld.isReadOnly());
    }
    // Navigation buttons are visible but disabled while the list is empty.
    for (const char* name : {"Buzurueck", "Buvor", "BuKlausurZurueck", "BuKlausurVor"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(element<QPushButton>(name).isEnabled());
        EXPECT_TRUE(element<QPushButton>(name).isVisible());
    }
    // Mode buttons are hidden yet still enabled: hiding alone keeps them out of reach in browse
    // mode.
    for (const char* name : {"BuPersonEinfuegen", "BuVerwerfen", "BuPersonAendern",
                             "BuKlausurEinfuegen", "BuKlausurVerwerfen", "BuKlausuraendern"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(element<QPushButton>(name).isVisible());
        EXPECT_TRUE(element<QPushButton>(name).isEnabled());
    }
    EXPECT_TRUE(element<QPushButton>("BiBSchliessen").isEnabled());
    EXPECT_TRUE(element<QPushButton>("BiBSchliessen").isVisible());

    // The field-of-study group is locked while browsing and lays out its nine entries in three
    // columns; the sorting group stays usable.
    auto& fachrichtung = element<plattform::TRadioGruppe>("RaGFachrichtung");
    EXPECT_FALSE(fachrichtung.isEnabled());
    EXPECT_EQ(fachrichtung.Gewaehlt(), 0);
    EXPECT_EQ(fachrichtung.title(), "Fachrichtung");
    EXPECT_EQ(fachrichtung.eintraege(),
              QStringList({"EA", "IA", "PA", "AI", "DI", "II", "MI", "PI", "WI"}));
    EXPECT_EQ(fachrichtung.spalten(), 3);
    auto& sortierung = element<plattform::TRadioGruppe>("RaGSortierung");
    EXPECT_TRUE(sortierung.isEnabled());
    EXPECT_EQ(sortierung.Gewaehlt(), 0);
    EXPECT_EQ(sortierung.title(), "Sortierung");
    EXPECT_EQ(sortierung.eintraege(), QStringList({"Matrikelnummer", "Name"}));
    EXPECT_EQ(sortierung.spalten(), 1);

    // FormCreate marked the exam buffer empty.
    EXPECT_TRUE(KlausurPuffer.Fachname.leer());
    EXPECT_TRUE(ListeLeer());
    EXPECT_TRUE(rekorder.meldungen().empty());
}

TEST_F(Fenstertest, FelderHabenIhreVorlagenUndGrenzen) {
    struct TFeld {
        const char* name;
        const char* vorlage;
        int laenge;
    };
    // The length is the displayed text's size, one character per mask position: "0000;1; " gives 4
    // and the phone mask 35.
    const TFeld felder[] = {
        {"MaEMatrikelnummer", "0000;1; ", 4},
        {"MaEPLZ", ">Lll-0000099;1; ", 11},
        {"MaETelefonnummer", "!+99 !(99999!) 99999999999999999999999;1; ", 35},
        {"MaEDatum", "!99/99/00;1;_", 8},
        {"MaEPunkte", "!999;1; ", 3},
    };
    for (const TFeld& f : felder) {
        SCOPED_TRACE(f.name);
        auto& feld = element<plattform::TMaskenFeld>(f.name);
        EXPECT_EQ(feld.vorlage(), QString::fromLatin1(f.vorlage));
        EXPECT_EQ(feld.Text().size(), f.laenge);
    }
    for (const char* name : {"EdName", "EdVorname", "EdStrasseHausnr", "EdWohnort", "EdEMail"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(element<plattform::TTextFeld>(name).maxLength(), 30);
    }
    // no limit of its own
    EXPECT_GE(element<plattform::TTextFeld>("EdFachname").maxLength(), 32767);
    for (const char* name : {"SpEVerwaltungssemester", "SpEFachsemester"}) {
        SCOPED_TRACE(name);
        auto& feld = element<plattform::TSpinFeld>(name);
        EXPECT_EQ(feld.minimum(), 0);
        EXPECT_EQ(feld.maximum(), 20);
        // Two characters suffice for the maximum of 20.
        EXPECT_EQ(feld.maxLength(), 2);
    }
}

// Builds the expected tab order from the form, with each radio button of both groups as its own
// stop.
TEST_F(Fenstertest, TabulatorfolgeWieImFormular) {
    auto& fachrichtung = element<plattform::TRadioGruppe>("RaGFachrichtung");
    auto& sortierung = element<plattform::TRadioGruppe>("RaGSortierung");
    std::vector<QWidget*> erwartet;
    const auto namen = [&](std::initializer_list<const char*> liste) {
        for (const char* name : liste) {
            erwartet.push_back(&element<QWidget>(name));
        }
    };
    namen({"MaEMatrikelnummer", "EdName", "EdVorname", "EdStrasseHausnr", "MaEPLZ", "EdWohnort",
           "MaETelefonnummer", "EdEMail"});
    // All nine field-of-study buttons sit in the chain in order, between the e-mail field and the
    // semester fields.
    for (int i = 0; i < 9; ++i) {
        erwartet.push_back(fachrichtung.Knopf(i));
    }
    namen({"SpEVerwaltungssemester", "SpEFachsemester", "BiBSchliessen", "Buzurueck", "Buvor",
           "BuPersonEinfuegen", "BuVerwerfen", "BuPersonAendern"});
    erwartet.push_back(sortierung.Knopf(0));
    erwartet.push_back(sortierung.Knopf(1));
    namen({"EdFachname", "MaEDatum", "MaEPunkte", "BuKlausurZurueck", "BuKlausurVor",
           "BuKlausurEinfuegen", "BuKlausurVerwerfen", "BuKlausuraendern"});

    // The focus chain, from the first field on, restricted to the controls that take focus.
    std::vector<QWidget*> kette;
    // Walks the circular focus chain once around from the first expected widget, keeping only the
    // expected controls so labels and containers are skipped; the loop ends on returning to the
    // start.
    QWidget* w = erwartet.front();
    do {
        if (std::find(erwartet.begin(), erwartet.end(), w) != erwartet.end()) {
            kette.push_back(w);
        }
        w = w->nextInFocusChain();
    } while (w != erwartet.front());
    EXPECT_EQ(kette, erwartet);

    // Tab walks it over the controls that can take the focus now.
    auto& matrikel = element<QWidget>("MaEMatrikelnummer");
    // A read-only field still takes the focus, so Tab from the number in browse mode reaches the
    // name field.
    matrikel.setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&matrikel, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &element<QWidget>("EdName"));
}

// Screen readers announce each field by its label's text, and tests find it by that name.
TEST_F(Fenstertest, EingabefelderTragenDenNamenIhrerBeschriftung) {
    // Each input field with its label, whose buddy it must be and whose text it must carry as
    // accessible name.
    const std::pair<const char*, const char*> paare[] = {
        {"MaEMatrikelnummer", "LaMatrikelnummer"},
        {"EdName", "LaName"},
        {"EdVorname", "LaVorname"},
        {"EdStrasseHausnr", "LaStrasseHausnr"},
        {"MaEPLZ", "LaPLZ"},
        {"EdWohnort", "LaWohnort"},
        {"MaETelefonnummer", "LaTelefonnummer"},
        {"EdEMail", "LaEMail"},
        {"SpEVerwaltungssemester", "LaVerwaltungssemester"},
        {"SpEFachsemester", "LaFachsemester"},
        {"EdFachname", "LFachname"},
        {"MaEDatum", "LDatum"},
        {"MaEPunkte", "LPunkte"},
    };
    for (const auto& [feld, beschriftung] : paare) {
        SCOPED_TRACE(feld);
        auto& label = element<QLabel>(beschriftung);
        EXPECT_EQ(label.buddy(), &element<QWidget>(feld));
        EXPECT_EQ(element<QWidget>(feld).accessibleName(), label.text());
    }
}

// The window's font reaches every control inside it, made before or after it was set; only the
// heading "Anschrift:" is bold.
TEST_F(Fenstertest, JedesElementHatDieSchriftDesFensters) {
    const QFont schrift = plattform::Fensterschrift();
    // findChildren searches recursively, so the controls inside the group box are checked too.
    for (const QWidget* widget : fenster().findChildren<QWidget*>()) {
        if (widget->isWindow()) {
            continue; // pop-ups (the menus) do not take a parent's font
        }
        SCOPED_TRACE(widget->objectName().toStdString());
        // Family and pixel size are compared, not the whole font, so that boldness can differ for
        // the heading alone.
        EXPECT_EQ(widget->font().family(), schrift.family());
        EXPECT_EQ(widget->font().pixelSize(), schrift.pixelSize());
        EXPECT_EQ(widget->font().bold(), widget->objectName() == QStringLiteral("LaAnschrift"));
    }
}

// The family is taken from QFontInfo, the font actually resolved, so a missing font fails here
// rather than silently changing every measurement below.
TEST_F(Fenstertest, JedeBeschriftungPasstInIhrenPlatz) {
    EXPECT_EQ(QFontInfo(fenster().font()).family(), "Liberation Sans");
    EXPECT_TRUE(element<QLabel>("LaAnschrift").font().bold());
    EXPECT_FALSE(element<QLabel>("LaName").font().bold());
    for (QLabel* label : fenster().findChildren<QLabel*>()) {
        SCOPED_TRACE(label->objectName().toStdString());
        // Each label's text must fit its width and its line height the label's height.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
        EXPECT_LE(label->fontMetrics().height(), label->height());
    }
    for (QPushButton* knopf : fenster().findChildren<QPushButton*>()) {
        SCOPED_TRACE(knopf->objectName().toStdString());
        QString text = knopf->text();
        // The '&' of a mnemonic is not drawn, so it is removed before measuring.
        text.remove(u'&');
        // A button with an icon needs the icon's width plus 4 pixels of gap, and 4 pixels of the
        // button's width are left for its frame.
        const int bild = knopf->icon().isNull() ? 0 : knopf->iconSize().width() + 4;
        EXPECT_LE(knopf->fontMetrics().horizontalAdvance(text) + bild, knopf->width() - 4);
    }
}

// The search window starts hidden as a tool window with no close box or system menu, at a fixed
// position, holding one number field and two buttons.
TEST_F(Fenstertest, SuchfensterIstVerborgenUndEingerichtet) {
    EXPECT_FALSE(Suche->isVisible());
    EXPECT_EQ(Suche->windowTitle(), "Personensuche");
    EXPECT_TRUE(Suche->windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(Suche->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(Suche->windowFlags().testFlag(Qt::WindowSystemMenuHint));
    EXPECT_EQ(Suche->pos(), QPoint(485, 391));
    const auto* nummer = Suche->findChild<plattform::TMaskenFeld*>("MaEdMatrikelnummer");
    ASSERT_NE(nummer, nullptr);
    // Unlike the main window's number field, this mask starts with '!', and the field is editable
    // from the start.
    EXPECT_EQ(nummer->vorlage(), "!0000;1; ");
    EXPECT_EQ(nummer->Text(), "    ");
    EXPECT_FALSE(nummer->isReadOnly());
    EXPECT_EQ(nummer->geometry(), QRect(128, 24, 32, 21));
    EXPECT_EQ(nummer->accessibleName(), "Matrikelnummer:");
    const auto* label = Suche->findChild<QLabel*>("LMatrikelnummer");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Matrikelnummer:");
    EXPECT_EQ(label->geometry(), QRect(48, 24, 77, 13));
    const auto* suchen = Suche->findChild<QPushButton*>("BuSuchen");
    const auto* abbrechen = Suche->findChild<QPushButton*>("BuAbbrechen");
    ASSERT_NE(suchen, nullptr);
    ASSERT_NE(abbrechen, nullptr);
    EXPECT_EQ(suchen->text(), "&Suchen");
    EXPECT_EQ(abbrechen->text(), "&Abbrechen");
    EXPECT_EQ(suchen->geometry(), QRect(24, 64, 89, 25));
    EXPECT_EQ(abbrechen->geometry(), QRect(128, 64, 89, 25));
    // tab order: "&Suchen", the number, "&Abbrechen"
    EXPECT_EQ(suchen->nextInFocusChain(), nummer);
    EXPECT_EQ(nummer->nextInFocusChain(), abbrechen);
}

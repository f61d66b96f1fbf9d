/*
 * Tests the application title taken from the program path, the full stop added to error texts, the
 * Behandelt wrapper, and TAnwendung's catching of exceptions that escape event handlers. It also
 * tests the real message boxes for notes, errors and questions. The box tests bind real
 * QMessageBox display, answer each box from NaechstenDialogBeantworten and restore the previous
 * binding afterwards.
 */
#include "gui/Anwendung.h"
#include "gui/Fehlerbericht.h"
#include "gui/Meldungsfenster.h"

#include "Arbeitszustand.h"
#include "GuiTesthilfen.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <stdexcept>

using namespace plattform;

TEST(Anwendungstitel, DateinameOhneVerzeichnisUndEndungKleinNachDemErsten) {
    struct Fall {
        const char* pfad;
        const char* titel;
    };
    // The title is the file name without directory, cut at its first dot, with everything after
    // the first letter in lower case. A dot in a directory does not count, and an all-lower name
    // keeps its lower first letter. An empty path gives an empty title.
    const Fall faelle[] = {
        {"/usr/bin/Karteiwart", "Karteiwart"},
        {"/opt/KARTEIWART.EXE", "Karteiwart"},
        {"karteiwart", "karteiwart"},
        {"/home/x/Kartei.Wart.bin", "Kartei"},
        {"/pfad.mit/punkt/ProGramm", "Programm"},
        {"/x/gui_tests", "gui_tests"},
        {"", ""},
    };
    for (const Fall& fall : faelle) {
        EXPECT_EQ(Anwendungstitel(QString::fromUtf8(fall.pfad)), QString::fromUtf8(fall.titel))
            << fall.pfad;
    }
}

// "After the dot" means in character order. '/', digits and letters, including 'ä', sort above
// '.', so a full stop is added after them. '!', ')', '-' and space sort below it, and '.' itself
// is not above it, so nothing is added; an empty text stays empty.
TEST(Fehlerbericht, EinPunktKommtHinzuWennDasLetzteZeichenNachDemPunktKommt) {
    struct Fall {
        const char* text;
        const char* gezeigt;
    };
    const Fall faelle[] = {
        {"'    ' ist kein gültiger Integerwert", "'    ' ist kein gültiger Integerwert."},
        {"'  .  .  ' ist kein gültiges Datum", "'  .  .  ' ist kein gültiges Datum."},
        {"Schon mit Punkt.", "Schon mit Punkt."},
        {"Ausruf!", "Ausruf!"},
        {"Klammer)", "Klammer)"},
        {"Strich-", "Strich-"},
        {"Schraeg/", "Schraeg/."},
        {"Zahl 7", "Zahl 7."},
        {"Umlaut ä", "Umlaut ä."},
        {"Blank ", "Blank "},
        {"", ""},
    };
    for (const Fall& fall : faelle) {
        EXPECT_EQ(FehlertextMitPunkt(fall.text), fall.gezeigt) << fall.text;
    }
}

TEST(Fehlerbericht, BehandeltMeldetDenFehlerUndBeendetDenBefehl) {
    Meldungsrekorder rekorder;
    int schritte = 0;
    // Behandelt runs the callable, catches the exception and reports its text as an error with a
    // full stop added. The step after the throw never runs.
    Behandelt([&] {
        ++schritte;
        throw std::runtime_error("'12  ' ist kein gültiger Integerwert");
        ++schritte;
    });
    EXPECT_EQ(schritte, 1);
    ASSERT_EQ(rekorder.eintraege().size(), 1u);
    EXPECT_EQ(rekorder.eintraege()[0].art, TMeldungsart::Fehler);
    EXPECT_EQ(rekorder.eintraege()[0].text, "'12  ' ist kein gültiger Integerwert.");

    // A callable that does not throw reports nothing.
    Behandelt([&] { ++schritte; });
    EXPECT_EQ(schritte, 2);
    EXPECT_EQ(rekorder.eintraege().size(), 1u);
}

namespace {

// Throws from event() for QEvent::User, so the exception leaves a handler while the application
// delivers the event.
struct Werfer : QObject {
    bool event(QEvent* ereignis) override {
        if (ereignis->type() == QEvent::User) {
            throw std::runtime_error("Entkommen");
        }
        return QObject::event(ereignis);
    }
};

} // namespace

TEST(Fehlerbericht, DieAnwendungFaengtWasEinemHandlerEntkommt) {
    // The catch under test belongs to TAnwendung, so the running application must be one.
    ASSERT_NE(qobject_cast<TAnwendung*>(QCoreApplication::instance()), nullptr);
    Meldungsrekorder rekorder;
    Werfer werfer;
    QEvent ereignis(QEvent::User);
    // sendEvent returns false because the exception was caught and reported instead of being
    // passed on.
    EXPECT_FALSE(QCoreApplication::sendEvent(&werfer, &ereignis));
    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{"Entkommen."});
}

namespace {

// What a message box showed, collected while it was open.
struct TGesehen {
    QString titel;
    QString text;
    QMessageBox::Icon bild = QMessageBox::NoIcon;
    QString bildname; // what a screen reader calls the icon
    QStringList knoepfe;
};

// Shows `zeigen` through the real boxes and closes the box with its one button.
TGesehen Gesehen(void (*zeigen)(std::string_view), std::string_view text) {
    // Detaches the current display, keeping it to restore at the end, and binds real boxes.
    const TMeldungsanzeige vorher = MeldungsanzeigeBinden({});
    MeldungsfensterBinden();
    TGesehen gesehen;
    // Armed before zeigen runs, because the box is answered from inside that call. Dialogs that
    // are not message boxes are just closed.
    NaechstenDialogBeantworten([&gesehen](QWidget& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        if (box == nullptr) {
            dialog.close();
            return;
        }
        gesehen.titel = box->windowTitle();
        gesehen.text = box->text();
        gesehen.bild = box->icon();
        // Looks up the box's icon label by its object name and reads its accessible name, which is
        // what a screen reader announces.
        if (auto* symbol = box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"))) {
            if (QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(symbol)) {
                gesehen.bildname = zugang->text(QAccessible::Name);
            }
        }
        for (QAbstractButton* knopf : box->buttons()) {
            gesehen.knoepfe.append(knopf->text());
        }
        // Clicking the first button ends the box and lets zeigen return.
        box->buttons().front()->click();
    });
    zeigen(text);
    MeldungsanzeigeBinden(vorher);
    return gesehen;
}

} // namespace

TEST(Meldungsfenster, MeldungenOhneBildMitTitelUndEinemOK) {
    const TGesehen gesehen = Gesehen(&MeldungZeigen, "War nicht viel zu tun!");
    // The box title is the application title taken from the executable path.
    EXPECT_EQ(gesehen.titel, Anwendungstitel(QCoreApplication::applicationFilePath()));
    EXPECT_EQ(gesehen.text, QStringLiteral("War nicht viel zu tun!"));
    EXPECT_EQ(gesehen.bild, QMessageBox::NoIcon);
    EXPECT_EQ(gesehen.bildname, "");
    EXPECT_EQ(gesehen.knoepfe, QStringList{"OK"});
}

TEST(Meldungsfenster, FehlerberichteMitFehlerbild) {
    const TGesehen gesehen = Gesehen(&FehlerZeigen, "'x' ist kein gültiger Integerwert.");
    EXPECT_EQ(gesehen.titel, Anwendungstitel(QCoreApplication::applicationFilePath()));
    EXPECT_EQ(gesehen.text, QStringLiteral("'x' ist kein gültiger Integerwert."));
    // Error reports differ from notes only in their Critical icon, which is announced as "Fehler".
    EXPECT_EQ(gesehen.bild, QMessageBox::Critical);
    EXPECT_EQ(gesehen.bildname, "Fehler");
    EXPECT_EQ(gesehen.knoepfe, QStringList{"OK"});
}

// A question: the program's message style with two buttons; Enter and Esc choose the one that
// changes nothing.
TEST(Meldungsfenster, FragenMitZweiKnoepfenUndAbbrechenAlsVorgabe) {
    // Detaches the question display, binds real boxes, and rebinds the saved display after the
    // loop.
    const TFrageanzeige vorher = FrageanzeigeBinden({});
    MeldungsfensterBinden();
    struct Fall {
        const char* was;
        std::function<void(QMessageBox&)> antworten;
        bool erwartet;
    };
    const Fall faelle[] = {
        {"Esc", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, false},
        {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, false},
        {"Trotzdem", [](QMessageBox& box) { box.buttons().front()->click(); }, true},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        TGesehen gesehen;
        QString vorgabe;
        NaechstenDialogBeantworten([&](QWidget& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            if (box == nullptr) {
                dialog.close();
                return;
            }
            gesehen.titel = box->windowTitle();
            gesehen.text = box->text();
            gesehen.bild = box->icon();
            for (QAbstractButton* knopf : box->buttons()) {
                gesehen.knoepfe.append(knopf->text());
            }
            // Reads the default button before the case answers the box.
            vorgabe = box->defaultButton() != nullptr ? box->defaultButton()->text() : QString();
            fall.antworten(*box);
        });
        const bool antwort =
            FrageStellen("Die Datei \"kurs.dat\" wird bearbeitet.", "Trotzdem laden", "Abbrechen");
        EXPECT_EQ(antwort, fall.erwartet);
        EXPECT_EQ(gesehen.titel, Anwendungstitel(QCoreApplication::applicationFilePath()));
        EXPECT_EQ(gesehen.text, QStringLiteral("Die Datei \"kurs.dat\" wird bearbeitet."));
        EXPECT_EQ(gesehen.bild, QMessageBox::NoIcon);
        EXPECT_EQ(gesehen.knoepfe, (QStringList{"Trotzdem laden", "Abbrechen"}));
        EXPECT_EQ(vorgabe, "Abbrechen");
    }
    FrageanzeigeBinden(vorher);
}

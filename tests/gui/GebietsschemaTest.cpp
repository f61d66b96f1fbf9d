/*
 * Checks how DatumsformatAus derives a short date format and a separator character from a locale,
 * including the German conventions used for the C locale. It also checks that Datumsformat follows
 * the system locale, or Qt's default locale once one is set. Finally it checks that Qt's own
 * dialog texts can be switched to German by the installed translators and back to English by
 * removing them.
 */
#include "gui/Gebietsschema.h"
#include "gui/Uebersetzungen.h"

#include "GuiTesthilfen.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

using namespace plattform;

TEST(Gebietsschema, KurzesDatumsformatUndTrenner) {
    struct Fall {
        const char* gebiet;
        const char* kurzformat;
        char trenner;
    };
    // For hu_HU the separator is '.' even though a blank follows each dot. For ar_SA it is '/',
    // even though a right-to-left mark stands before each slash.
    const Fall faelle[] = {
        {"de_DE", "dd.MM.yy", '.'},
        {"en_US", "M/d/yy", '/'},
        {"en_GB", "dd/MM/yyyy", '/'},
        {"sv_SE", "yyyy-MM-dd", '-'},
        {"hu_HU", "yyyy. MM. dd.", '.'},
        {"ko_KR", "yy. M. d.", '.'},
        {"bg_BG", "d.MM.yy '\xD0\xB3'.", '.'},
        {"ar_SA", "d\xE2\x80\x8F/M\xE2\x80\x8F/yyyy", '/'}, // right-to-left marks are skipped
    };
    for (const Fall& fall : faelle) {
        const TDatumsformat format = DatumsformatAus(QLocale(QString::fromLatin1(fall.gebiet)));
        EXPECT_EQ(format.Kurzformat, fall.kurzformat) << fall.gebiet;
        EXPECT_EQ(format.Trenner, fall.trenner) << fall.gebiet;
    }
}

TEST(Gebietsschema, ImCGebietGeltenDieDeutschenGepflogenheiten) {
    // The C locale has no conventions of its own, and German ones are expected.
    const TDatumsformat format = DatumsformatAus(QLocale::c());
    EXPECT_EQ(format.Kurzformat, "dd.MM.yy");
    EXPECT_EQ(format.Trenner, '.');
}

TEST(Gebietsschema, DasFormatDesBenutzersKommtAusDemSystem) {
    const TDatumsformat erwartet = DatumsformatAus(QLocale::system());
    EXPECT_EQ(Datumsformat().Kurzformat, erwartet.Kurzformat);
    EXPECT_EQ(Datumsformat().Trenner, erwartet.Trenner);
}

// The window tests choose the locale as Qt's default; the program never sets one.
TEST(Gebietsschema, EinVoreingestelltesGebietGiltFuerDasFormatDesBenutzers) {
    // QLocale() is the current default; it is put back at the end so that the tests which follow
    // see the same locale.
    const QLocale vorher;
    // en_US and de_DE have different separators ('/' and '.'), so each setDefault must show up in
    // the very next Datumsformat call.
    for (const char* gebiet : {"en_US", "de_DE"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(gebiet)));
        const TDatumsformat erwartet = DatumsformatAus(QLocale(QString::fromLatin1(gebiet)));
        EXPECT_EQ(Datumsformat().Kurzformat, erwartet.Kurzformat) << gebiet;
        EXPECT_EQ(Datumsformat().Trenner, erwartet.Trenner) << gebiet;
    }
    QLocale::setDefault(vorher);
}

TEST(Uebersetzungen, QtsEigeneTexteSprechenDeutsch) {
    auto& anwendung = *QCoreApplication::instance();
    // The translators are installed as children of the application, which is how the loop below
    // finds them.
    ASSERT_TRUE(DeutscheUebersetzungenLaden(anwendung));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Open"), QStringLiteral("Öffnen"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    // Removing and deleting every translator child returns Qt's texts to English for the tests
    // that follow.
    for (QTranslator* uebersetzer : anwendung.findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(uebersetzer);
        delete uebersetzer;
    }
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Open"), "Open");
}

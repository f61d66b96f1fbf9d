// A real client: LibreOffice Calc opens each export (.xlsx and .ods) and saves it as .xlsx and
// as .ods; each of the four imports to the pair exported, byte for byte. Two starts of soffice
// for all four, each with a profile of its own, so that it runs beside other tests.

#include "Mappenhilfen.h"
#include "Tabellenhilfen.h"
#include "Testordner.h"

#include "Arbeitszustand.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

namespace {

class LibreOffice : public ArbeitszustandTest {
protected:
    TTestordner ordner;
};

} // namespace

TEST_F(LibreOffice, SpeichertDenExportAlsXlsxUndOdsUndErKommtByteGleichZurueck) {
    std::mt19937 zufall(2026);
    auto sammlung = ZufallsSammlung(zufall, 60);
    // The days where spreadsheet programs count differently, and the ends of the calendar.
    sammlung.front().klausuren = {KlausurMit("Jan1900", 16),     KlausurMit("Feb1900", 60),
                                  KlausurMit("Mar1900", 61),     KlausurMit("Vor1900", -20000),
                                  KlausurMit("Erster", -693593), KlausurMit("Letzter", 2958465)};
    const std::string quelle = ordner.pfad("kurs.dat");
    PaarSchreiben(quelle, sammlung);
    for (const char* mappe : {"aus-xlsx.xlsx", "aus-ods.ods"}) {
        const TLauf lauf = Aufrufen(ordner.pfad(), {"export", "kurs.dat", "-o", mappe});
        ASSERT_EQ(lauf.rueckgabe, 0) << lauf.fehler;
    }
    for (const char* format : {"xlsx", "ods"}) {
        const std::string befehl = "cd '" + ordner.pfad() +
                                   "' && soffice -env:UserInstallation=file://" + ordner.pfad() +
                                   "/profil --headless --convert-to " + format + " --outdir lo-" +
                                   format + " aus-xlsx.xlsx aus-ods.ods >lo.log 2>&1";
        ASSERT_EQ(std::system(befehl.c_str()), 0) << Lesen(ordner.pfad("lo.log"));
    }
    for (const char* gespeichert : {"lo-xlsx/aus-xlsx.xlsx", "lo-xlsx/aus-ods.xlsx",
                                    "lo-ods/aus-xlsx.ods", "lo-ods/aus-ods.ods"}) {
        SCOPED_TRACE(gespeichert);
        ASSERT_TRUE(Vorhanden(ordner.pfad(gespeichert))) << Lesen(ordner.pfad("lo.log"));
        const TLauf lauf = Aufrufen(
            ordner.pfad(), {"import", gespeichert, "-o", "wieder.dat", "--ueberschreiben"});
        EXPECT_EQ(lauf.rueckgabe, 0) << lauf.fehler;
        EXPECT_EQ(Lesen(ordner.pfad("wieder.dat")), Lesen(quelle));
        EXPECT_EQ(Lesen(ordner.pfad("wieder.kls")), Lesen(ordner.pfad("kurs.kls")));
    }
    // LibreOffice took the .ods's autofilter, its bold header and its date format. (A headless
    // conversion has no view, so it keeps no frozen rows from either format; those are checked in
    // the parts themselves.)
    const std::string blatt =
        TeilLesen(Lesen(ordner.pfad("lo-xlsx/aus-ods.xlsx")), "xl/worksheets/sheet1.xml");
    EXPECT_NE(blatt.find("<autoFilter ref=\"A1:K61\""), std::string::npos) << blatt.substr(0, 2000);
    const std::string stile =
        TeilLesen(Lesen(ordner.pfad("lo-xlsx/aus-ods.xlsx")), "xl/styles.xml");
    EXPECT_NE(stile.find("<b val=\"true\"/>"), std::string::npos) << stile;
    EXPECT_NE(stile.find("formatCode=\"dd\\.mm\\.yyyy\""), std::string::npos) << stile;
}

// Files with every field at its limit, written byte by byte, loaded through the window: each
// loads without a message, shows without a crash, browses, searches, sorts both ways and saves
// back the canonical bytes of what it loaded (length bytes clamped to the capacity, zero behind
// every text and in every filler), so nothing changes unseen. A commit on the untouched fields
// changes exactly what the fields' rules make of the values shown, and nothing else.

#include "Klausurseite.h"
#include "Rohsatz.h"

#include "Invarianten.h"
#include "Literal.h"
#include "PersonenSuche.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"
#include "gui/Windows1252.h"

#include <QFile>
#include <QTemporaryDir>

#include <bit>
#include <cstring>
#include <functional>
#include <limits>

namespace {

constexpr std::int32_t kleinste = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t groesste = std::numeric_limits<std::int32_t>::max();
constexpr double unendlich = std::numeric_limits<double>::infinity();
const QString datumLeer = QStringLiteral("  .  .  ");

// One person with its exams, as the two files hold it.
struct TRohEintrag {
    TRohPerson person;
    std::vector<TRohKlausur> klausuren;
};

QByteArray Personendatei(const std::vector<TRohEintrag>& eintraege, bool kanonisch) {
    QByteArray bytes;
    for (const TRohEintrag& e : eintraege) {
        bytes += kanonisch ? e.person.kanonisch() : e.person.bytes();
    }
    return bytes;
}

QByteArray Klausurdatei(const std::vector<TRohEintrag>& eintraege, bool kanonisch) {
    QByteArray bytes;
    for (const TRohEintrag& e : eintraege) {
        for (const TRohKlausur& k : e.klausuren) {
            bytes += kanonisch ? k.kanonisch() : k.bytes();
        }
        bytes += kanonisch ? KanonischerEndesatz() : RohEndesatz();
    }
    return bytes;
}

// The telephone as its field makes it, and as the field shows it.
const QByteArray telefonWieDasFeld = "+49 (07111) 123456789012345678";
const QString telefonGezeigt = QString::fromLatin1(telefonWieDasFeld) + "     ";

// A person whose postcode and telephone are texts their fields make.
TRohPerson Grenzperson(std::int32_t nummer, const QByteArray& name) {
    return TRohPerson(nummer, name)
        .text(RohPLZ, "D  -12345 ")
        .text(RohTelefonnummer, telefonWieDasFeld);
}

} // namespace

class Dateigrenzentest : public Klausurseitentest {
protected:
    QString pfad(const QString& name) const { return ordner.filePath(name); }

    void schreiben(const QString& name, const QByteArray& inhalt) {
        QFile datei(pfad(name));
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        ASSERT_EQ(datei.write(inhalt), inhalt.size());
    }
    QByteArray lesen(const QString& name) {
        QFile datei(pfad(name));
        EXPECT_TRUE(datei.open(QIODevice::ReadOnly)) << name.toStdString();
        return datei.readAll();
    }

    // Writes the pair "<name>.dat"/"<name>.kls", with `anhang` behind the last end record.
    void paarSchreiben(const QString& name, const std::vector<TRohEintrag>& eintraege,
                       const QByteArray& anhang = {}) {
        schreiben(name + ".dat", Personendatei(eintraege, false));
        schreiben(name + ".kls", Klausurdatei(eintraege, false) + anhang);
    }

    // "Laden" of "<name>.dat" through the menu and the dialog.
    void laden(const QString& name) {
        dialoge.antworten(pfad(name + ".dat"));
        ASSERT_TRUE(dateiMenue("MeILaden"));
    }

    // "Speichern" under "<name>.dat" through the menu and the dialog; the pair written.
    std::pair<QByteArray, QByteArray> speichern(const QString& name) {
        dialoge.antworten(pfad(name + ".dat"));
        EXPECT_TRUE(dateiMenue("MeISpeichern"));
        return {lesen(name + ".dat"), lesen(name + ".kls")};
    }

    // "Klausur bearbeiten" and "Klausur ändern" without touching a field.
    void klausurUnberuehrtAendern() {
        ASSERT_TRUE(klausurMenue("MeIKlausurBearbeiten"));
        ASSERT_TRUE(klicken(knopf("BuKlausuraendern")));
    }

    // The search window: types `nummer` and presses "&Suchen".
    void suchen(const QString& nummer) {
        ASSERT_TRUE(personMenue("MeISuchen"));
        ASSERT_TRUE(Suche->isVisible());
        eintippen(*Suche->MaEdMatrikelnummer, nummer);
        ASSERT_TRUE(klicken(*Suche->BuSuchen));
        EXPECT_FALSE(Suche->isVisible());
        EXPECT_TRUE(fenster().isEnabled());
    }

    QStringList klausurfelder() { return {fach().text(), datum().Text(), punkte().Text()}; }

    QTemporaryDir ordner;
};

// A telephone text from a file whose characters stand where the field's template has its
// literals (or that is empty) reads otherwise in the field. Committed untouched it stays as it
// was; typed over, or typed for a new person, the field's text is taken.
TEST_F(Dateigrenzentest, TelefonAusDerDateiBleibtNurUnberuehrt) {
    const QString ungeformt = "+71 (12345) 99" + QString(21, u' ');
    auto& telefonfeld = element<plattform::TMaskenFeld>("MaETelefonnummer");
    for (const QByteArray& telefon : {QByteArray("0711/123456-99"), QByteArray()}) {
        SCOPED_TRACE(telefon.toStdString());
        paarSchreiben("telefon", {{Grenzperson(1000, "Alt").text(RohTelefonnummer, telefon), {}}});
        laden("telefon");
        ASSERT_TRUE(personMenue("MeIBearbeiten"));
        eintippen(vorname(), "Anders");
        ASSERT_TRUE(klicken(knopf("BuPersonAendern")));
        EXPECT_EQ(AktuellePerson->Daten.Telefonnummer.str(), telefon.toStdString());
        EXPECT_EQ(AktuellePerson->Daten.Vorname.str(), "Anders");
        EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
    }
    EXPECT_EQ(telefonfeld.Text(), "+   (     ) " + QString(23, u' '));

    // typed over: the field's text
    paarSchreiben("telefon",
                  {{Grenzperson(1000, "Alt").text(RohTelefonnummer, "0711/123456-99"), {}}});
    laden("telefon");
    ASSERT_EQ(telefonfeld.Text(), ungeformt);
    ASSERT_TRUE(personMenue("MeIBearbeiten"));
    eintippen(telefonfeld, "49");
    ASSERT_TRUE(klicken(knopf("BuPersonAendern")));
    EXPECT_EQ(AktuellePerson->Daten.Telefonnummer.str(), "+49 (     ) " + std::string(18, ' '));

    // a new person typed to read like the one shown before gets what was typed
    laden("telefon");
    ASSERT_TRUE(personMenue("MeIErfassen"));
    eintippen(matrikel(), "2000");
    eintippen(name(), "Neu");
    eintippen(telefonfeld, "711234599");
    ASSERT_EQ(telefonfeld.Text(), ungeformt);
    ASSERT_TRUE(klicken(knopf("BuPersonEinfuegen")));
    EXPECT_EQ(AktuellePerson->Daten.Matrikelnummer, 2000);
    EXPECT_EQ(AktuellePerson->Daten.Telefonnummer.str(), ungeformt.left(30).toStdString());
    EXPECT_EQ(rekorder.meldungen(), std::vector<std::string>{});
}

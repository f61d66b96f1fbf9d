// Choosing the user's next action, and doing it as the user does.

#include "Zufallsbedienung.h"

#include "Invarianten.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"
#include "gui/Gebietsschema.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// Every menu entry the random user may choose; Menue maps each one to its menu. Ending the program
// is drawn separately, as TArt::Programmende.
const QStringList menueeintraege = {
    "MeILaden",    "MeISpeichern",       "MeIErfassen",          "MeIBearbeiten",     "MeISuchen",
    "MeIloeschen", "MeIKlausurErfassen", "MeIKlausurBearbeiten", "MeIKlausurLoeschen"};

// Every button of the main window but the close button, which would end the program.
const QStringList hauptknoepfe = {"Buzurueck",          "Buvor",
                                  "BuPersonEinfuegen",  "BuVerwerfen",
                                  "BuPersonAendern",    "BuKlausurZurueck",
                                  "BuKlausurVor",       "BuKlausurEinfuegen",
                                  "BuKlausurVerwerfen", "BuKlausuraendern"};

// Object names of the person page's inputs. The entry plan draws its extra fields from index 2 on,
// because it fills the number and the name itself.
const QStringList eingabenPerson = {"MaEMatrikelnummer", "EdName",  "EdVorname",
                                    "EdStrasseHausnr",   "MaEPLZ",  "EdWohnort",
                                    "MaETelefonnummer",  "EdEMail", "SpEVerwaltungssemester",
                                    "SpEFachsemester"};
const QStringList eingabenKlausur = {"EdFachname", "MaEDatum", "MaEPunkte"};

// Maps an entry to its menu's object name: the two file entries go to MeIDatei, entries starting
// with MeIKlausur go to MeIKlausur, and all others go to MeIPerson. For example,
// MeIKlausurLoeschen gives MeIKlausur and MeIloeschen gives MeIPerson.
QString Menue(const QString& eintrag) {
    if (eintrag == QLatin1String("MeILaden") || eintrag == QLatin1String("MeISpeichern")) {
        return QStringLiteral("MeIDatei");
    }
    return eintrag.startsWith(QLatin1String("MeIKlausur")) ? QStringLiteral("MeIKlausur")
                                                           : QStringLiteral("MeIPerson");
}

// Line edits and spin boxes count as text inputs. Tun sends a whole text only to these and
// replaces contents only in them; anything else gets a single key.
bool Texteingabe(const QWidget* steuer) {
    return qobject_cast<const QLineEdit*>(steuer) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(steuer) != nullptr;
}

TAktion Einfach(TArt art, const QString& ziel = {}) {
    return TAktion(art, ziel);
}

// A typing step that first clears the field's whole contents; the plans use it right after
// clicking into a field.
TAktion Eintippen(const QString& text) {
    TAktion aktion(TArt::Tippen);
    aktion.text = text;
    aktion.ersetzen = true;
    return aktion;
}

} // namespace

// Inclusive at both ends and drawn from the fixture's generator zufall_, so the sequence of
// actions depends only on that generator's state.
int Zufallsbedienungstest::Zahl(int von, int bis) {
    return std::uniform_int_distribution<int>(von, bis)(zufall_);
}

// True for prozent of the 100 equally likely draws 1..100: Chance(0) is never true and Chance(100)
// always is.
bool Zufallsbedienungstest::Chance(int prozent) {
    return Zahl(1, 100) <= prozent;
}

// Callers pass a year of 0..99, so each part has two digits; jahr 5 gives "05".
QString Zufallsbedienungstest::Datumstext(int tag, int monat, int jahr) const {
    const QString t = QStringLiteral("%1").arg(tag, 2, 10, QLatin1Char('0'));
    const QString m = QStringLiteral("%1").arg(monat, 2, 10, QLatin1Char('0'));
    const QString j = QStringLiteral("%1").arg(jahr, 2, 10, QLatin1Char('0'));
    // Digits only, in the order of the locale's short date format; the field steps over its
    // separators itself.
    for (const char buchstabe : plattform::Datumsformat().Kurzformat) {
        // Only the first d, m or y in the format decides the order, and the month is always in the
        // middle. For tag 3, monat 7, jahr 24 with "dd.MM.yy", the result is "030724"; with
        // "yyyy-MM-dd" it is "240703".
        switch (buchstabe) {
        case 'd':
        case 'D':
            return t + m + j;
        case 'y':
        case 'Y':
            return j + m + t;
        case 'm':
        case 'M':
            return m + t + j;
        default:
            break;
        }
    }
    // A format with no d, m or y gets month first.
    return m + t + j;
}

// What a user would type into the field: mostly a value the field takes, sometimes one the
// program must refuse.
QString Zufallsbedienungstest::SinnvollerText(const QString& feld) {
    // Spellings that differ only by umlaut, ß, case or blank, a name made of blanks only, and one
    // of 31 characters.
    static const QStringList namen = {"Müller",
                                      "Mueller",
                                      "Muller",
                                      "MÜLLER",
                                      "Myers",
                                      "Großmann",
                                      "Grossmann",
                                      "Ärger",
                                      "de Vries",
                                      "De Vries",
                                      "Lang",
                                      "Lange",
                                      "Öztürk",
                                      "Çelik",
                                      "Ångström",
                                      "  ",
                                      "Überlänge-Überlänge-Überlänge-X"};
    static const QStringList vornamen = {"Jörg", "Anna", "Zoë", "Élise", "Ludwig", "ß"};
    const auto eines = [this](const QStringList& liste) {
        return liste[Zahl(0, static_cast<int>(liste.size()) - 1)];
    };
    // The main window's number field and the search window's field (MaEd…) both get numbers here.
    // If the list is not empty, half the draws give an existing number padded to four digits. Of
    // the rest, one in ten gives an unpadded one- or two-digit number. Otherwise the result is a
    // four-digit text, usually 1000..1030 and one in ten 0000..0099; for example, 42 becomes
    // "0042".
    if (feld == QLatin1String("MaEMatrikelnummer") || feld == QLatin1String("MaEdMatrikelnummer")) {
        const auto personen = PersonenknotenVomAnfang();
        if (!personen.empty() && Chance(50)) {
            const std::int32_t nummer =
                personen[Zahl(0, static_cast<int>(personen.size()) - 1)]->Daten.Matrikelnummer;
            return QStringLiteral("%1").arg(nummer, 4, 10, QLatin1Char('0'));
        }
        if (Chance(10)) {
            return QString::number(Zahl(0, 99)); // half a number
        }
        return QStringLiteral("%1").arg(Chance(10) ? Zahl(0, 99) : Zahl(1000, 1030), 4, 10,
                                        QLatin1Char('0'));
    }
    if (feld == QLatin1String("EdName")) {
        return Chance(5) ? QString() : eines(namen);
    }
    if (feld == QLatin1String("EdVorname")) {
        return Chance(10) ? QString() : eines(vornamen);
    }
    if (feld == QLatin1String("EdStrasseHausnr")) {
        return QStringLiteral("Königstraße %1").arg(Zahl(1, 200));
    }
    if (feld == QLatin1String("MaEPLZ")) {
        return eines({"D-70173", "ABC-1234567", "de-01234", "x-12"});
    }
    if (feld == QLatin1String("EdWohnort")) {
        return eines({"Köln", "Stuttgart", "Gießen", "Überlingen am Bodensee und Umgebung"});
    }
    if (feld == QLatin1String("MaETelefonnummer")) {
        QString ziffern;
        // One to 32 random digits.
        for (int i = Zahl(1, 32); i > 0; --i) {
            ziffern += QChar(u'0' + Zahl(0, 9));
        }
        return ziffern;
    }
    if (feld == QLatin1String("EdEMail")) {
        return eines({"anna@example.de", "jörg.müller@example.de",
                      "sehr.lange.adresse.die.nicht.passt@example.de"});
    }
    if (feld.startsWith(QLatin1String("SpE"))) {
        // Spin-box texts: plain and signed values, an empty text, and a decimal written with a
        // comma.
        return eines({"0", "1", "7", "20", "21", "25", "-3", "+4", "", "9,5"});
    }
    if (feld == QLatin1String("EdFachname")) {
        return Chance(5) ? QString()
                         : eines({"Mathematik", "Physik I", "Ölchemie", "  ",
                                  "Eine Klausur mit viel zu langem Namen"});
    }
    if (feld == QLatin1String("MaEDatum")) {
        if (Chance(10)) {
            // Day 31 and month 02 followed by a two-digit year, always in this order whatever the
            // locale's format is.
            return QStringLiteral("3102%1").arg(Zahl(0, 99), 2, 10, QLatin1Char('0'));
        }
        // The day usually comes from 1..28 and the month from 1..12. One draw in ten takes the day
        // from 1..31 and one in twenty takes the month from 1..13, so dates such as 30 February or
        // month 13 come up.
        return Datumstext(Zahl(1, Chance(10) ? 31 : 28), Zahl(1, Chance(5) ? 13 : 12), Zahl(0, 99));
    }
    if (feld == QLatin1String("MaEPunkte")) {
        // Points with leading zeros, zero, and values above 100.
        return eines({"100", "042", "7", "0", "55", "101", "999", "5", "010"});
    }
    // Any other name gets random text. This includes the empty name that eingefuegt passes when no
    // widget has the focus.
    return Zufallstext();
}

// Text of every kind a user can produce: digits, letters, umlauts, blanks, signs and
// separators, characters outside Windows-1252 (also beyond the 16-bit range), invisible
// formatting and control characters; short or far beyond every field's length.
QString Zufallsbedienungstest::Zufallstext() {
    // A class is picked first and then a character within it. This makes each class equally
    // likely, so the emoji pair comes up as often as the digits.
    static const QStringList arten = {"0123456789",
                                      "abcxyzABCXYZ",
                                      "äöüÄÖÜßéÉ€„…Š",
                                      " ",
                                      "+-",
                                      "./,:",
                                      "ŁőΩ漢ж",
                                      QString::fromUcs4(U"\U0001F600\U00010437"),
                                      QString::fromUcs4(U"\u200B\u00AD\uE000"),
                                      QString::fromUcs4(U"\u0001\u001B\u007F\u0085")};
    QString text;
    // One text in five is 31..80 units long; the rest are 1..6.
    const int laenge = Chance(20) ? Zahl(31, 80) : Zahl(1, 6);
    // Length is counted in UTF-16 units. A character beyond the 16-bit range adds two units, so
    // the text can end one unit past laenge, for example 7 when laenge is 6.
    while (text.size() < laenge) {
        const QString& art = arten[Zahl(0, static_cast<int>(arten.size()) - 1)];
        // The class is split into code points so that a surrogate pair is drawn as one character
        // and never as half of one.
        const QList<uint> zeichen = art.toUcs4();
        const uint eines = zeichen[Zahl(0, static_cast<int>(zeichen.size()) - 1)];
        text += QString::fromUcs4(reinterpret_cast<const char32_t*>(&eines), 1);
    }
    return text;
}

QString Zufallsbedienungstest::Ladename() {
    // A long list is cut back now and then by loading the empty pair.
    const bool lang = PersonenknotenVomAnfang().size() > 30;
    const int wahl = Zahl(0, lang ? 120 : 100);
    if (wahl < 20) {
        return QStringLiteral("a.dat");
    }
    if (wahl < 35) {
        return QStringLiteral("b.dat");
    }
    if (wahl < 45) {
        return QStringLiteral("liste.data");
    }
    if (wahl < 55) {
        return QStringLiteral("sonder.dat");
    }
    if (wahl < 70) {
        return QStringLiteral("kaputt.dat");
    }
    if (wahl < 75) {
        return QStringLiteral("fehlt.dat");
    }
    if (wahl < 80) {
        return QStringLiteral("ordner.dat");
    }
    if (wahl < 90) {
        // The empty name makes Tun answer the file dialog with no file.
        return QString();
    }
    return QStringLiteral("leer.dat");
}

// Weights out of 100: a.dat 35, b.dat 25, liste.data 10, fehlt/x.dat 10, ordner.dat 5, no file 15.
QString Zufallsbedienungstest::Speichername() {
    const int wahl = Zahl(0, 99);
    if (wahl < 35) {
        return QStringLiteral("a.dat");
    }
    if (wahl < 60) {
        return QStringLiteral("b.dat");
    }
    if (wahl < 70) {
        return QStringLiteral("liste.data");
    }
    if (wahl < 80) {
        return QStringLiteral("fehlt/x.dat");
    }
    if (wahl < 85) {
        return QStringLiteral("ordner.dat");
    }
    return QString();
}

TAktion Zufallsbedienungstest::NaechsteAktion() {
    // With no plan pending, one call in four starts a new one. EinzelneAktion's last branch can
    // also start one.
    if (vorhaben_.empty() && Chance(25)) {
        VorhabenPlanen();
    }
    // Now and then something else comes between the steps of a plan; more often while the
    // search window is open, which only a few steps of a plan keep open.
    if (!vorhaben_.empty() && Chance(Suche->isVisible() ? 50 : 90)) {
        // Steps are taken front to back, so a plan's menu choice comes before its field steps,
        // whatever is drawn in between.
        TAktion aktion = vorhaben_.front();
        vorhaben_.pop_front();
        return aktion;
    }
    return EinzelneAktion();
}

// A plan: the steps a user takes to get something done.
void Zufallsbedienungstest::VorhabenPlanen() {
    // A field takes two steps: a click into it and a typing step that replaces its contents. If
    // the field is hidden or disabled, Tun refuses the click, and the typing then goes wherever
    // the focus happens to be.
    const auto feldFuellen = [this](const QString& feld) {
        vorhaben_.push_back(Einfach(TArt::FeldKlick, feld));
        vorhaben_.push_back(Eintippen(SinnvollerText(feld)));
    };
    // Ends a plan. One draw in ten clicks the discard button. Where the button has an accelerator,
    // one in ten of the rest presses Alt with that key (9 in 100 overall). The rest click the
    // button. Exam plans pass Key_unknown and so never end by accelerator.
    const auto abschliessen = [this](const QString& knopf, Qt::Key kuerzel, const char* verwerfen) {
        if (Chance(10)) {
            vorhaben_.push_back(Einfach(TArt::Knopf, QString::fromLatin1(verwerfen)));
        } else if (kuerzel != Qt::Key_unknown && Chance(10)) {
            TAktion aktion = Einfach(TArt::Kuerzel, knopf);
            aktion.zahl = kuerzel;
            aktion.umschalter = Qt::AltModifier;
            vorhaben_.push_back(aktion);
        } else {
            vorhaben_.push_back(Einfach(TArt::Knopf, knopf));
        }
    };
    // Nine equally likely values. Entering a person, entering an exam and searching take two
    // values each; changing a person, changing an exam, and saving or loading take one each.
    switch (Zahl(0, 8)) {
    case 0:
    case 1: // enter a person
        vorhaben_.push_back(Einfach(TArt::Menue, QStringLiteral("MeIErfassen")));
        feldFuellen(QStringLiteral("MaEMatrikelnummer"));
        feldFuellen(QStringLiteral("EdName"));
        if (Chance(80)) {
            feldFuellen(QStringLiteral("EdVorname"));
        }
        // Zero to three further fields, drawn from index 2 on; the same field can come up more
        // than once.
        for (int i = Zahl(0, 3); i > 0; --i) {
            feldFuellen(eingabenPerson[Zahl(2, static_cast<int>(eingabenPerson.size()) - 1)]);
        }
        if (Chance(40)) {
            TAktion option = Einfach(TArt::Option, QStringLiteral("RaGFachrichtung"));
            // Any of the group's nine items, 0..8.
            option.zahl = Zahl(0, 8);
            vorhaben_.push_back(option);
        }
        abschliessen(QStringLiteral("BuPersonEinfuegen"), Qt::Key_E, "BuVerwerfen");
        break;
    case 2: // change the shown person
        vorhaben_.push_back(Einfach(TArt::Menue, QStringLiteral("MeIBearbeiten")));
        for (int i = Zahl(1, 3); i > 0; --i) {
            feldFuellen(eingabenPerson[Zahl(0, static_cast<int>(eingabenPerson.size()) - 1)]);
        }
        abschliessen(QStringLiteral("BuPersonAendern"), Qt::Key_Adiaeresis, "BuVerwerfen");
        break;
    case 3:
    case 4: // enter an exam, perhaps for another person than the one shown at first
        vorhaben_.push_back(Einfach(TArt::Menue, QStringLiteral("MeIKlausurErfassen")));
        for (const QString& feld : eingabenKlausur) {
            if (Chance(90)) {
                feldFuellen(feld);
            }
            if (Chance(10)) {
                // A step to another person in the middle of an exam entry.
                vorhaben_.push_back(Einfach(TArt::Knopf, Chance(50) ? QStringLiteral("Buvor")
                                                                    : QStringLiteral("Buzurueck")));
            }
        }
        abschliessen(QStringLiteral("BuKlausurEinfuegen"), Qt::Key_unknown, "BuKlausurVerwerfen");
        break;
    case 5: // change the shown exam
        vorhaben_.push_back(Einfach(TArt::Menue, QStringLiteral("MeIKlausurBearbeiten")));
        for (const QString& feld : eingabenKlausur) {
            if (Chance(50)) {
                feldFuellen(feld);
            }
        }
        if (Chance(15)) {
            vorhaben_.push_back(Einfach(TArt::Knopf, QStringLiteral("Buvor")));
        }
        abschliessen(QStringLiteral("BuKlausuraendern"), Qt::Key_unknown, "BuKlausurVerwerfen");
        break;
    case 6:
    case 7: // find a person
        vorhaben_.push_back(Einfach(TArt::Menue, QStringLiteral("MeISuchen")));
        if (Chance(90)) {
            // The search window's own number field, not the main window's.
            feldFuellen(QStringLiteral("MaEdMatrikelnummer"));
        }
        if (Chance(80)) {
            vorhaben_.push_back(Einfach(TArt::Knopf, QStringLiteral("BuSuchen")));
        } else {
            // Without the search button, the window is left by Abbrechen or by the window
            // manager's close request, half the time each.
            vorhaben_.push_back(Chance(50) ? Einfach(TArt::Knopf, QStringLiteral("BuAbbrechen"))
                                           : Einfach(TArt::Schliessanforderung));
        }
        break;
    default: { // save or load
        // The file name travels in aktion.datei, and Tun answers the file dialog with it.
        TAktion aktion = Einfach(TArt::Menue);
        if (Chance(50)) {
            aktion.ziel = QStringLiteral("MeISpeichern");
            aktion.datei = Speichername();
        } else {
            aktion.ziel = QStringLiteral("MeILaden");
            aktion.datei = Ladename();
        }
        vorhaben_.push_back(aktion);
        break;
    }
    }
}

// Draws one action that fits the current state. A separate table applies while the search window
// is visible. Otherwise, menu entries and buttons are drawn among the enabled ones where there are
// any.
TAktion Zufallsbedienungstest::EinzelneAktion() {
    const auto eines = [this](const QStringList& liste) {
        return liste[Zahl(0, static_cast<int>(liste.size()) - 1)];
    };
    // Taken once, before anything is drawn; getippt decides from this widget whether text that
    // suits a field can be typed.
    QWidget* fokus = QApplication::focusWidget();
    const auto taste = [this]() {
        static const std::pair<Qt::Key, Qt::KeyboardModifiers> tasten[] = {
            {Qt::Key_Backspace, Qt::NoModifier},  {Qt::Key_Delete, Qt::NoModifier},
            {Qt::Key_Escape, Qt::NoModifier},     {Qt::Key_Home, Qt::NoModifier},
            {Qt::Key_End, Qt::NoModifier},        {Qt::Key_Left, Qt::NoModifier},
            {Qt::Key_Right, Qt::NoModifier},      {Qt::Key_Tab, Qt::NoModifier},
            {Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_Tab, Qt::NoModifier},
            {Qt::Key_Up, Qt::NoModifier},         {Qt::Key_Down, Qt::NoModifier},
            {Qt::Key_Return, Qt::NoModifier},     {Qt::Key_Space, Qt::NoModifier},
            {Qt::Key_End, Qt::ShiftModifier},     {Qt::Key_Home, Qt::ShiftModifier},
            {Qt::Key_A, Qt::ControlModifier},     {Qt::Key_Z, Qt::ControlModifier},
            {Qt::Key_X, Qt::ControlModifier},     {Qt::Key_C, Qt::ControlModifier}};
        // Key_Tab is listed twice, so it is drawn twice as often as any other key.
        const auto& [t, u] = tasten[Zahl(0, std::size(tasten) - 1)];
        TAktion aktion(TArt::Taste);
        aktion.zahl = t;
        aktion.umschalter = u;
        return aktion;
    };
    const auto getippt = [this, fokus]() {
        TAktion aktion(TArt::Tippen);
        const bool feld = fokus != nullptr && Texteingabe(fokus);
        // In a text field, 60% of the texts suit the field's object name and 30% replace its
        // contents. Anywhere else the text is always random and never replaces anything.
        aktion.text = feld && Chance(60) ? SinnvollerText(fokus->objectName()) : Zufallstext();
        aktion.ersetzen = feld && Chance(30);
        return aktion;
    };
    const auto eingefuegt = [this](TArt art) {
        TAktion aktion(art);
        // 30% of the texts suit the focused widget's name, and one paste in ten gets a second
        // line, so the clipboard also holds a line break.
        aktion.text = Chance(30) ? SinnvollerText(QApplication::focusWidget() != nullptr
                                                      ? QApplication::focusWidget()->objectName()
                                                      : QString())
                                 : Zufallstext();
        if (Chance(10)) {
            aktion.text += QStringLiteral("\nzweite Zeile");
        }
        return aktion;
    };

    // Weights out of 100 while the search window is visible: typing 25, a key 20, a click into the
    // number field 7, a button 14, an accelerator 3, a close request 6, minimising 5, input to the
    // locked main window 10, and pasting or the context menu 10.
    if (Suche->isVisible()) {
        const int wahl = Zahl(0, 99);
        if (wahl < 25) {
            return getippt();
        }
        if (wahl < 45) {
            return taste();
        }
        if (wahl < 52) {
            return Einfach(TArt::FeldKlick, QStringLiteral("MaEdMatrikelnummer"));
        }
        if (wahl < 66) {
            return Einfach(TArt::Knopf,
                           Chance(60) ? QStringLiteral("BuSuchen") : QStringLiteral("BuAbbrechen"));
        }
        if (wahl < 69) {
            TAktion aktion = Einfach(TArt::Kuerzel, Chance(50) ? QStringLiteral("BuSuchen")
                                                               : QStringLiteral("BuAbbrechen"));
            // Alt+S for Suchen and Alt+A for Abbrechen, matching the & in their captions.
            aktion.zahl = aktion.ziel == QLatin1String("BuSuchen") ? Qt::Key_S : Qt::Key_A;
            aktion.umschalter = Qt::AltModifier;
            return aktion;
        }
        if (wahl < 75) {
            return Einfach(TArt::Schliessanforderung);
        }
        if (wahl < 80) {
            return Einfach(TArt::Minimieren);
        }
        if (wahl < 90) {
            TAktion aktion = Einfach(TArt::GesperrtKlicken);
            // One in ten is a close request to the disabled main window, marked by an empty ziel.
            // The rest click a main-window button or person field.
            aktion.ziel = Chance(10) ? QString() : eines(hauptknoepfe + eingabenPerson);
            return aktion;
        }
        return eingefuegt(Chance(80) ? TArt::Einfuegen : TArt::Kontextmenue);
    }

    const int wahl = Zahl(0, 99);
    // Only entries whose menu and action are both enabled are offered. When none is, any entry is
    // drawn, and Tun then refuses it.
    if (wahl < 15) {
        QStringList moeglich;
        for (const QString& eintrag : menueeintraege) {
            if (Verwaltung->findChild<QMenu*>(Menue(eintrag))->menuAction()->isEnabled() &&
                Verwaltung->findChild<QAction*>(eintrag)->isEnabled()) {
                moeglich << eintrag;
            }
        }
        TAktion aktion =
            Einfach(TArt::Menue, moeglich.isEmpty() ? eines(menueeintraege) : eines(moeglich));
        if (aktion.ziel == QLatin1String("MeILaden")) {
            aktion.datei = Ladename();
        } else if (aktion.ziel == QLatin1String("MeISpeichern")) {
            aktion.datei = Speichername();
        }
        return aktion;
    }
    // Buttons are drawn among the visible and enabled ones, or among all of them when none is, in
    // which case Tun's click decides.
    if (wahl < 33) {
        QStringList moeglich;
        for (const QString& knopf : hauptknoepfe) {
            if (steuer(knopf).isVisible() && steuer(knopf).isEnabled()) {
                moeglich << knopf;
            }
        }
        return Einfach(TArt::Knopf, moeglich.isEmpty() ? eines(hauptknoepfe) : eines(moeglich));
    }
    if (wahl < 45) {
        // Any input field, enabled or not; Tun refuses a hidden or disabled one.
        return Einfach(TArt::FeldKlick, eines(eingabenPerson + eingabenKlausur));
    }
    if (wahl < 62) {
        return getippt();
    }
    if (wahl < 76) {
        return taste();
    }
    if (wahl < 81) {
        return eingefuegt(Chance(85) ? TArt::Einfuegen : TArt::Kontextmenue);
    }
    if (wahl < 89) {
        // The field-of-study group is chosen only while it is enabled, and then half the time.
        // Otherwise the sort group is used, with its two items 0 and 1.
        const bool fach = Verwaltung->RaGFachrichtung->isEnabled() && Chance(50);
        TAktion aktion = Einfach(TArt::Option, fach ? QStringLiteral("RaGFachrichtung")
                                                    : QStringLiteral("RaGSortierung"));
        aktion.zahl = Zahl(0, fach ? 8 : 1);
        return aktion;
    }
    if (wahl < 91) {
        // The main window's accelerators: Alt+E, Alt+V and Alt+Ä.
        static const std::pair<const char*, Qt::Key> kuerzel[] = {
            {"BuPersonEinfuegen", Qt::Key_E},
            {"BuVerwerfen", Qt::Key_V},
            {"BuPersonAendern", Qt::Key_Adiaeresis}};
        const auto& [knopf, t] = kuerzel[Zahl(0, 2)];
        TAktion aktion = Einfach(TArt::Kuerzel, QString::fromLatin1(knopf));
        aktion.zahl = t;
        aktion.umschalter = Qt::AltModifier;
        return aktion;
    }
    if (wahl < 94) {
        return Einfach(TArt::Flaeche);
    }
    // Only wahl 94 reaches this test, and it passes 40% of the time, so 0.4 draws in 100 try to
    // end the program, in one of four ways.
    if (wahl < 95 && Chance(40)) {
        return Einfach(TArt::Programmende,
                       eines({"MeIProgrammende", "BiBSchliessen", "Kuerzel", "Schliessfeld"}));
    }
    // The remaining draws, 95..99 and 94 when Chance fails, start a plan if none is pending and
    // take its first step; otherwise they press a key.
    if (vorhaben_.empty()) {
        VorhabenPlanen();
        if (!vorhaben_.empty()) {
            TAktion aktion = vorhaben_.front();
            vorhaben_.pop_front();
            return aktion;
        }
    }
    return taste();
}

void Zufallsbedienungstest::ZeichenSenden(QWidget& steuer, const QString& zeichen) {
    // The key of a character of Latin-1 is that character's capital, as on a keyboard; other
    // characters come with no key of their own, as from an input method's key event.
    Qt::Key taste = Qt::Key_unknown;
    // Control characters below 0x20 get no key. 'ä' gives 'Ä', which is Qt::Key_Adiaeresis. 'ÿ'
    // gives U+0178, which is above 0xFF, so it gets no key.
    if (zeichen.size() == 1 && zeichen[0].unicode() >= 0x20 && zeichen[0].unicode() <= 0xFF) {
        const char16_t gross = zeichen[0].toUpper().unicode();
        taste = gross <= 0xFF ? static_cast<Qt::Key>(gross) : Qt::Key_unknown;
    }
    QTest::sendKeyEvent(QTest::Click, &steuer, taste, zeichen, Qt::NoModifier);
}

// Runs tun inside the application's event loop and returns exec's result: the program's own code
// if it quit, or 99 if the loop was still running after five seconds. The timer is local, so it
// cannot fire after exec returns.
int Zufallsbedienungstest::Ereignisschleife(const std::function<void()>& tun) {
    QTimer::singleShot(0, Verwaltung, tun);
    QTimer notbremse;
    notbremse.setSingleShot(true);
    QObject::connect(&notbremse, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    notbremse.start(5000);
    return QApplication::exec();
}

// Clears the ending state of the previous action. Actions that cannot end the program run
// directly. The others run inside an event loop, so a quit ends the loop rather than the test, and
// a main window that was closed is shown again.
bool Zufallsbedienungstest::Ausfuehren(const TAktion& aktion) {
    ende_.reset();
    endeGeschlossen_ = false;
    // Falls back to the active window so that key actions have a target even when no widget has
    // the focus.
    QWidget* fokus = QApplication::focusWidget();
    if (fokus == nullptr) {
        fokus = QApplication::activeWindow();
    }
    // Space and Enter on the close button end the program, as clicking it does.
    const bool schliessknopf =
        fokus == Verwaltung->BiBSchliessen &&
        ((aktion.art == TArt::Taste &&
          (aktion.zahl == Qt::Key_Space || aktion.zahl == Qt::Key_Return)) ||
         (aktion.art == TArt::Tippen && aktion.text.startsWith(QLatin1Char(' '))));
    if (!schliessknopf && aktion.art != TArt::Programmende) {
        return Tun(aktion, fokus);
    }
    // Every way to end is open whenever the main window takes input.
    if (!Verwaltung->isEnabled() || Suche->isVisible()) {
        return false;
    }
    bool moeglich = false;
    // ende_ holds the loop's result, and fokus was taken before the loop started.
    ende_ = Ereignisschleife([&] { moeglich = Tun(aktion, fokus); });
    // A hidden main window after the loop means the program closed it. It is shown and must become
    // active again within two seconds before the run goes on.
    endeGeschlossen_ = !Verwaltung->isVisible();
    if (endeGeschlossen_) {
        Verwaltung->show();
        Verlangen(QTest::qWaitForWindowActive(Verwaltung, 2000),
                  QStringLiteral("das wieder gezeigte Hauptfenster wird nicht aktiv"));
    }
    return moeglich;
}

// Performs one action as a user would. It returns false when the user could not have done it: a
// hidden or disabled target, no focus, or the wrong window state. True means the input was sent,
// not that it had any effect.
bool Zufallsbedienungstest::Tun(const TAktion& aktion, QWidget* fokus) {
    switch (aktion.art) {
    case TArt::Menue: {
        auto& menue = *Verwaltung->findChild<QMenu*>(Menue(aktion.ziel));
        auto& eintrag = *Verwaltung->findChild<QAction*>(aktion.ziel);
        // Refused unless the main window, the menu and the entry are all enabled.
        if (!Verwaltung->isEnabled() || !menue.menuAction()->isEnabled() || !eintrag.isEnabled()) {
            return false;
        }
        // Laden sets the expected outcome of the load, and may write the damaged pair, before the
        // entry is chosen.
        if (aktion.ziel == QLatin1String("MeILaden")) {
            Laden(aktion.datei);
        }
        if (aktion.ziel == QLatin1String("MeILaden") ||
            aktion.ziel == QLatin1String("MeISpeichern")) {
            // The dialog's answer is queued before the entry is chosen; an empty name is answered
            // with no file.
            dialoge.antworten(aktion.datei.isEmpty() ? std::nullopt
                                                     : std::optional<QString>(pfad(aktion.datei)));
        }
        return waehlen(menue, eintrag);
    }
    case TArt::Knopf:
        return klicken(steuer(aktion.ziel));
    case TArt::Kuerzel:
        if (fokus == nullptr) {
            return false;
        }
        // Recorded before the key goes out: whether the accelerator's button could take it.
        kuerzelFrei_ = steuer(aktion.ziel).isVisible() && steuer(aktion.ziel).isEnabled();
        QTest::sendKeyEvent(QTest::Click, fokus, static_cast<Qt::Key>(aktion.zahl),
                            QString(QChar(static_cast<char16_t>(aktion.zahl)).toLower()),
                            aktion.umschalter);
        return true;
    case TArt::Option: {
        auto& gruppe = static_cast<plattform::TRadioGruppe&>(steuer(aktion.ziel));
        if (!gruppe.isVisible() || !gruppe.isEnabled()) {
            return false;
        }
        optionKlicken(gruppe, aktion.zahl);
        return true;
    }
    case TArt::FeldKlick: {
        QWidget& feld = steuer(aktion.ziel);
        if (!feld.isVisible() || !feld.isEnabled()) {
            return false;
        }
        // Into the text, not onto a spin field's arrows.
        QWidget* ziel = &feld;
        // A spin box is clicked on its inner line edit, so the click lands in the text.
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(&feld)) {
            ziel = spin->findChild<QLineEdit*>();
        }
        // x is drawn from 2 to width − 4, but never below 2 for narrow widgets, and y is at
        // mid-height; a field 100 pixels wide gives x in 2..96.
        const QPoint ort(Zahl(2, std::max(2, ziel->width() - 4)), ziel->height() / 2);
        QTest::mouseClick(ziel, Qt::LeftButton, Qt::NoModifier, ort);
        return true;
    }
    case TArt::Flaeche: {
        if (!Verwaltung->isEnabled()) {
            return false;
        }
        QWidget* flaeche = Verwaltung->centralWidget();
        QPoint ort;
        // Up to 30 tries to find a point on no child widget. After that the last point is clicked
        // even if it lies on a child.
        for (int versuch = 0; versuch < 30; ++versuch) {
            ort = QPoint(Zahl(0, flaeche->width() - 1), Zahl(0, flaeche->height() - 1));
            if (flaeche->childAt(ort) == nullptr) {
                break;
            }
        }
        const bool frei = flaeche->childAt(ort) == nullptr;
        flaecheKlicken(ort);
        if (frei) {
            // Only a click on free area sets erwartet_, from AnzahlNew and AnzahlDispose as they
            // stand at this moment.
            erwartet_.neu = QStringLiteral("New = %1").arg(AnzahlNew);
            erwartet_.entfernt = QStringLiteral("Dispse = %1").arg(AnzahlDispose);
        }
        return true;
    }
    case TArt::Tippen: {
        if (fokus == nullptr) {
            return false;
        }
        const bool feld = Texteingabe(fokus);
        // Home, Shift+End and Delete select and remove the whole text, and Home puts the cursor
        // back at the start before typing.
        if (aktion.ersetzen && feld) {
            QTest::keyClick(fokus, Qt::Key_Home);
            QTest::keyClick(fokus, Qt::Key_End, Qt::ShiftModifier);
            QTest::keyClick(fokus, Qt::Key_Delete);
            QTest::keyClick(fokus, Qt::Key_Home);
        }
        const QList<uint> zeichen = aktion.text.toUcs4();
        // One code point per key event, so a surrogate pair is sent as a single character.
        for (const uint z : zeichen) {
            ZeichenSenden(*fokus, QString::fromUcs4(reinterpret_cast<const char32_t*>(&z), 1));
            // A button or an option takes one key: a blank presses it, and what it does then
            // is checked as one press.
            if (!feld) {
                break;
            }
        }
        return true;
    }
    case TArt::Taste:
        if (fokus == nullptr) {
            return false;
        }
        QTest::keyClick(fokus, static_cast<Qt::Key>(aktion.zahl), aktion.umschalter);
        return true;
    case TArt::Einfuegen:
        if (fokus == nullptr) {
            return false;
        }
        QApplication::clipboard()->setText(aktion.text);
        // The clipboard is set first and then Ctrl+V is pressed, so the widget's own paste
        // handling decides how much of the text it keeps.
        QTest::keyClick(fokus, Qt::Key_V, Qt::ControlModifier);
        return true;
    case TArt::Kontextmenue: {
        // Only the text and masked fields have the program's own edit menu.
        auto* zeile = qobject_cast<QLineEdit*>(fokus);
        // Refused when the focus is not a line edit or has no object name.
        if (zeile == nullptr || zeile->objectName().isEmpty()) {
            return false;
        }
        QApplication::clipboard()->setText(aktion.text);
        KontextmenueWaehlen(*zeile, QStringLiteral("&Einfügen"));
        // Once Einfügen has been chosen, the field's own window must be active again.
        Verlangen(QApplication::activeWindow() == zeile->window(),
                  QStringLiteral("das Fenster wird nach dem Kontextmenü nicht aktiv"));
        return true;
    }
    case TArt::Schliessanforderung:
        if (!Suche->isVisible()) {
            return false;
        }
        // Through the platform window, as the window manager sends it, not through QWidget::close.
        Suche->windowHandle()->close();
        return true;
    case TArt::Minimieren:
        if (!Suche->isVisible()) {
            return false;
        }
        Suche->showMinimized();
        // Waits up to two seconds for the minimised window to stop being visible.
        Verlangen(QTest::qWaitFor([] { return !Suche->isVisible(); }, 2000),
                  QStringLiteral("das minimierte Suchfenster bleibt sichtbar"));
        return true;
    case TArt::GesperrtKlicken:
        // Only possible while the main window is disabled, which happens while the search window
        // is open.
        if (Verwaltung->isEnabled()) {
            return false;
        }
        if (aktion.ziel.isEmpty()) {
            Verwaltung->windowHandle()->close(); // the main window's close box
        } else {
            QTest::mouseClick(&steuer(aktion.ziel), Qt::LeftButton);
        }
        return true;
    case TArt::Programmende:
        if (aktion.ziel == QLatin1String("MeIProgrammende")) {
            return waehlen(*Verwaltung->MeIDatei, *Verwaltung->MeIProgrammende);
        }
        if (aktion.ziel == QLatin1String("BiBSchliessen")) {
            return klicken(*Verwaltung->BiBSchliessen);
        }
        if (aktion.ziel == QLatin1String("Kuerzel")) {
            // Alt+S goes to the focused widget, or to the main window when nothing has the focus.
            QTest::sendKeyEvent(QTest::Click, fokus != nullptr ? fokus : Verwaltung, Qt::Key_S,
                                QStringLiteral("s"), Qt::AltModifier);
            return true;
        }
        // The remaining way, "Schliessfeld".
        Verwaltung->windowHandle()->close(); // the main window's close box
        return true;
    }
    return false;
}

// Lets the windows settle after an action. It handles pending events, then waits up to two seconds
// until no push button in either window is held down, and then waits for the window that should be
// active to become active: the search window if it is visible, otherwise the main window.
void Zufallsbedienungstest::Beruhigen() {
    QCoreApplication::processEvents();
    // A button pressed by key (Enter, an accelerator) clicks itself a moment later.
    const bool losgelassen = QTest::qWaitFor(
        [] {
            for (QWidget* fenster :
                 {static_cast<QWidget*>(Verwaltung), static_cast<QWidget*>(Suche)}) {
                for (const QPushButton* knopf : fenster->findChildren<QPushButton*>()) {
                    if (knopf->isDown()) {
                        return false;
                    }
                }
            }
            return true;
        },
        2000);
    Verlangen(losgelassen, QStringLiteral("ein Knopf bleibt gedrückt"));
    // A second pass for events posted by the click of the released button.
    QCoreApplication::processEvents();
    // The search window must hold the activation while it is visible; otherwise the main window
    // must.
    QWidget* aktiv = Suche->isVisible() ? static_cast<QWidget*>(Suche) : Verwaltung;
    if (QApplication::activeWindow() != aktiv) {
        Verlangen(QTest::qWaitForWindowActive(aktiv, 2000),
                  aktiv->objectName() + QStringLiteral(" wird nicht aktiv"));
    }
}

// Sets up what a load should lead to before the file dialog is answered. An empty name leaves no
// target. kaputt.dat first gets a damaged pair written. Any other name with no pair in paare_
// expects the error that the file cannot be opened.
void Zufallsbedienungstest::Laden(const QString& datei) {
    // Both are reset first, so a load with no file keeps no expectation from an earlier one.
    ladeziel_.reset();
    ladefehler_.clear();
    if (datei.isEmpty()) {
        return;
    }
    ladeziel_ = pfad(datei);
    if (datei == QLatin1String("kaputt.dat")) {
        BeschaedigtesPaarSchreiben();
    } else if (paare_.count(*ladeziel_) == 0) {
        ladefehler_ = QStringLiteral("Öffnen der Datei ist nicht möglich!");
    }
}

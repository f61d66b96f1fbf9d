// What a screen reader learns of both windows: every control walked through Qt's accessibility
// interfaces in browsing and in each entry mode, with role, name, label and states, as a table.
// With KARTEIWART_ZUGANGSTABELLE set, the test prints what it saw as a Markdown table.

#include "Klausurseite.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QLabel>
#include <QMenuBar>
#include <QMetaEnum>
#include <QRadioButton>

#include <cstdio>
#include <map>

namespace {

// The enumerators double as column numbers: Blaettern is 0 and KlausurBearbeiten is 4. They index
// modusnamen and the letters of each row's zustaende, so their order must match the order of those
// letters.
enum TAnsicht { Blaettern, PersonErfassen, PersonBearbeiten, KlausurErfassen, KlausurBearbeiten };
// Must equal the number of enumerators in TAnsicht and the number of letters in every hauptfenster
// row. Rows of suchfenster carry one letter and are only read at column 0.
constexpr int modusanzahl = 5;
// Used in failure traces and as the column headers of the printed table, in TAnsicht order.
const char* const modusnamen[modusanzahl] = {"Blättern", "Person erfassen", "Person bearbeiten",
                                             "Klausur erfassen", "Klausur bearbeiten"};

// One row: a control, found by its object name (option buttons as "group/caption", menus of
// the menu bar as "MaMBearbeitung/caption"), its role, its exact name, the label tied to it,
// (several separated by commas: a control in a group box is labelled by the box's caption too)
// and one letter for its state in each mode of TAnsicht: w editable, r read-only, a enabled,
// d disabled, v hidden.
struct TZeile {
    // Compared with the key that Schluessel builds from an interface in the tree.
    const char* schluessel;
    QAccessible::Role rolle;
    const char* name;
    // nullptr means the control must report no Label relation at all.
    const char* beschriftung;
    // Read as zustaende[spalte], with spalte a TAnsicht value.
    const char* zustaende;
};

// Short aliases so each row fits on one line.
constexpr auto Feld = QAccessible::EditableText;
constexpr auto Knopf = QAccessible::PushButton;
constexpr auto Option = QAccessible::RadioButton;
constexpr auto Text = QAccessible::StaticText;

// The items of a closed menu are hidden; the menu is named by its item in the menu bar.
// The person with its first exam shown: "<" of both lists disabled, ">" enabled.
const TZeile hauptfenster[] = {
    {"TVerwaltung", QAccessible::Window, "Verwaltung", nullptr, "aaaaa"},
    {"MaMBearbeitung", QAccessible::MenuBar, "", nullptr, "aaaaa"},
    {"MaMBearbeitung/Datei", QAccessible::MenuItem, "Datei", nullptr, "aaaaa"},
    {"MeIDatei", QAccessible::PopupMenu, "", nullptr, "vvvvv"},
    {"MeILaden", QAccessible::MenuItem, "Laden", nullptr, "vvvvv"},
    {"MeISpeichern", QAccessible::MenuItem, "Speichern", nullptr, "vvvvv"},
    {"MeIProgrammende", QAccessible::MenuItem, "Programmende", nullptr, "vvvvv"},
    {"MaMBearbeitung/Person", QAccessible::MenuItem, "Person", nullptr, "adddd"},
    {"MeIPerson", QAccessible::PopupMenu, "", nullptr, "vvvvv"},
    {"MeIErfassen", QAccessible::MenuItem, "Erfassen", nullptr, "vvvvv"},
    {"MeIBearbeiten", QAccessible::MenuItem, "Bearbeiten", nullptr, "vvvvv"},
    {"MeISuchen", QAccessible::MenuItem, "Suchen", nullptr, "vvvvv"},
    {"MeIloeschen", QAccessible::MenuItem, "Löschen", nullptr, "vvvvv"},
    {"MaMBearbeitung/Klausur", QAccessible::MenuItem, "Klausur", nullptr, "adddd"},
    {"MeIKlausur", QAccessible::PopupMenu, "", nullptr, "vvvvv"},
    {"MeIKlausurErfassen", QAccessible::MenuItem, "Klausur erfassen", nullptr, "vvvvv"},
    {"MeIKlausurBearbeiten", QAccessible::MenuItem, "Klausur bearbeiten", nullptr, "vvvvv"},
    {"MeIKlausurLoeschen", QAccessible::MenuItem, "Klausur löschen", nullptr, "vvvvv"},
    {"LaMatrikelnummer", Text, "Matrikelnummer", nullptr, "aaaaa"},
    {"MaEMatrikelnummer", Feld, "Matrikelnummer", "LaMatrikelnummer", "rwwrr"},
    {"LaName", Text, "Name", nullptr, "aaaaa"},
    {"EdName", Feld, "Name", "LaName", "rwwrr"},
    {"LaVorname", Text, "Vorname", nullptr, "aaaaa"},
    {"EdVorname", Feld, "Vorname", "LaVorname", "rwwrr"},
    {"LaAnschrift", QAccessible::Heading, "Anschrift", nullptr, "aaaaa"},
    {"LaStrasseHausnr", Text, "Strasse/Hausnr.", nullptr, "aaaaa"},
    {"EdStrasseHausnr", Feld, "Strasse/Hausnr.", "LaStrasseHausnr", "rwwrr"},
    {"LaPLZ", Text, "PLZ", nullptr, "aaaaa"},
    {"MaEPLZ", Feld, "PLZ", "LaPLZ", "rwwrr"},
    {"LaWohnort", Text, "Wohnort", nullptr, "aaaaa"},
    {"EdWohnort", Feld, "Wohnort", "LaWohnort", "rwwrr"},
    {"LaTelefonnummer", Text, "Telefonnummer", nullptr, "aaaaa"},
    {"MaETelefonnummer", Feld, "Telefonnummer", "LaTelefonnummer", "rwwrr"},
    {"LaEMail", Text, "E-Mail", nullptr, "aaaaa"},
    {"EdEMail", Feld, "E-Mail", "LaEMail", "rwwrr"},
    {"RaGFachrichtung", QAccessible::Grouping, "Fachrichtung", nullptr, "daadd"},
    {"RaGFachrichtung/EA", Option, "EA", "RaGFachrichtung", "daadd"},
    {"RaGFachrichtung/IA", Option, "IA", "RaGFachrichtung", "daadd"},
    {"RaGFachrichtung/PA", Option, "PA", "RaGFachrichtung", "daadd"},
    {"RaGFachrichtung/AI", Option, "AI", "RaGFachrichtung", "daadd"},
    {"RaGFachrichtung/DI", Option, "DI", "RaGFachrichtung", "daadd"},
    {"RaGFachrichtung/II", Option, "II", "RaGFachrichtung", "daadd"},
    {"RaGFachrichtung/MI", Option, "MI", "RaGFachrichtung", "daadd"},
    {"RaGFachrichtung/PI", Option, "PI", "RaGFachrichtung", "daadd"},
    {"RaGFachrichtung/WI", Option, "WI", "RaGFachrichtung", "daadd"},
    {"LaVerwaltungssemester", Text, "Verwaltungssemester", nullptr, "aaaaa"},
    {"SpEVerwaltungssemester", QAccessible::SpinBox, "Verwaltungssemester", "LaVerwaltungssemester",
     "rwwrr"},
    {"LaFachsemester", Text, "Fachsemester", nullptr, "aaaaa"},
    {"SpEFachsemester", QAccessible::SpinBox, "Fachsemester", "LaFachsemester", "rwwrr"},
    {"LNew", Text, "", nullptr, "aaaaa"},
    {"LDispose", Text, "", nullptr, "aaaaa"},
    {"BiBSchliessen", Knopf, "Schließen", nullptr, "aaaaa"},
    {"Buzurueck", Knopf, "Vorherige Person", nullptr, "ddddd"},
    {"Buvor", Knopf, "Nächste Person", nullptr, "addaa"},
    {"BuPersonEinfuegen", Knopf, "Person einfügen", nullptr, "vavvv"},
    {"BuVerwerfen", Knopf, "Verwerfen", nullptr, "vaavv"},
    {"BuPersonAendern", Knopf, "Person ändern", nullptr, "vvavv"},
    {"RaGSortierung", QAccessible::Grouping, "Sortierung", nullptr, "adddd"},
    {"RaGSortierung/Matrikelnummer", Option, "Matrikelnummer", "RaGSortierung", "adddd"},
    {"RaGSortierung/Name", Option, "Name", "RaGSortierung", "adddd"},
    {"GrBKlausuren", QAccessible::Grouping, "Klausuren:", nullptr, "aaaaa"},
    {"LFachname", Text, "Fachname", "GrBKlausuren", "aaaaa"},
    {"EdFachname", Feld, "Fachname", "LFachname,GrBKlausuren", "rrrww"},
    {"LDatum", Text, "Datum", "GrBKlausuren", "aaaaa"},
    {"MaEDatum", Feld, "Datum", "LDatum,GrBKlausuren", "rrrww"},
    {"LPunkte", Text, "Punkte", "GrBKlausuren", "aaaaa"},
    {"MaEPunkte", Feld, "Punkte", "LPunkte,GrBKlausuren", "rrrww"},
    {"BuKlausurZurueck", Knopf, "Vorherige Klausur", "GrBKlausuren", "ddddd"},
    {"BuKlausurVor", Knopf, "Nächste Klausur", "GrBKlausuren", "adddd"},
    {"BuKlausurEinfuegen", Knopf, "Klausur einfügen", "GrBKlausuren", "vvvav"},
    {"BuKlausurVerwerfen", Knopf, "Verwerfen", "GrBKlausuren", "vvvaa"},
    {"BuKlausuraendern", Knopf, "Klausur ändern", "GrBKlausuren", "vvvva"},
};

// Open over the browsing main window; only the first letter counts.
const TZeile suchfenster[] = {
    {"TSuche", QAccessible::Dialog, "Personensuche", nullptr, "a"},
    {"LMatrikelnummer", Text, "Matrikelnummer:", nullptr, "a"},
    {"MaEdMatrikelnummer", Feld, "Matrikelnummer:", "LMatrikelnummer", "w"},
    {"BuSuchen", Knopf, "Suchen", nullptr, "a"},
    {"BuAbbrechen", Knopf, "Abbrechen", nullptr, "a"},
};

// Builds the key that joins a table row to an interface. For an option button it is the parent's
// object name, a slash and the caption, e.g. "RaGFachrichtung/EA". For an action it is the object
// name, or "MaMBearbeitung/" plus the text when the action has no object name, e.g.
// "MaMBearbeitung/Datei". For anything else it is the object name.
QString Schluessel(QAccessibleInterface& schnittstelle) {
    QObject* objekt = schnittstelle.object();
    if (auto* option = qobject_cast<QRadioButton*>(objekt)) {
        // The parent must exist; its name groups the buttons.
        return option->parent()->objectName() + u'/' + option->text();
    }
    if (auto* eintrag = qobject_cast<QAction*>(objekt); eintrag != nullptr) {
        return eintrag->objectName().isEmpty() ? QStringLiteral("MaMBearbeitung/") + eintrag->text()
                                               : eintrag->objectName();
    }
    // An interface with no object gets an empty key, and two of them would meet in Sammeln as a
    // duplicate.
    return objekt != nullptr ? objekt->objectName() : QString();
}

// Turns "LFachname,GrBKlausuren" into {"LFachname", "GrBKlausuren"} and nullptr into an empty
// list. The list comparison goes element by element, so the order must be the order in which the
// relations arrive.
QStringList Beschriftungen(const char* liste) {
    return liste != nullptr ? QString::fromUtf8(liste).split(u',') : QStringList{};
}

// Every interface below `wurzel` (itself included) by its key. Containers without a meaning of
// their own (the client area) are passed through.
void Sammeln(QAccessibleInterface* wurzel, std::map<QString, QAccessibleInterface*>& gefunden) {
    // A Client interface gets no key and needs no row, but its children are still walked below.
    if (wurzel->role() != QAccessible::Client) {
        const QString schluessel = Schluessel(*wurzel);
        // A duplicate key is reported, then the later interface replaces the earlier one in the
        // map.
        EXPECT_FALSE(gefunden.count(schluessel)) << "zweimal: " << schluessel.toStdString();
        gefunden[schluessel] = wurzel;
    }
    for (int i = 0; i < wurzel->childCount(); ++i) {
        QAccessibleInterface* kind = wurzel->child(i);
        // A missing child is reported, and the walk goes on with the other children.
        EXPECT_NE(kind, nullptr) << Schluessel(*wurzel).toStdString() << " Kind " << i;
        if (kind != nullptr) {
            Sammeln(kind, gefunden);
        }
    }
}

// Roles are compared by their enumerator name, so a failure message shows "EditableText" rather
// than a number.
QString Rollenname(QAccessible::Role rolle) {
    return QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(rolle));
}

// Spin boxes count as fields, so they get the letters w and r instead of a.
bool IstFeld(QAccessible::Role rolle) {
    return rolle == Feld || rolle == QAccessible::SpinBox;
}

// The state as one letter of the table, and as words for the printed table. A field is
// editable when it says so and does not say read-only.
char Zustandsbuchstabe(QAccessible::Role rolle, const QAccessible::State& zustand) {
    // The checks run in order of priority: hidden first, then disabled. A hidden button that is
    // also disabled therefore reads 'v'.
    if (zustand.invisible) {
        return 'v';
    }
    if (zustand.disabled) {
        return 'd';
    }
    // A control that is not a field reads 'a' whatever its read-only flag says.
    if (!IstFeld(rolle)) {
        return 'a';
    }
    if (zustand.readOnly) {
        return 'r';
    }
    // A field that is neither read-only nor editable gives '?'. No table uses that letter, so such
    // a field always fails.
    return zustand.editable ? 'w' : '?';
}

// Visibility and enablement always appear. The other words appear only when their flag is set,
// e.g. "visible, enabled, editable, focusable".
QString Zustandswoerter(const QAccessible::State& zustand) {
    QStringList woerter;
    woerter << (zustand.invisible ? "hidden" : "visible");
    woerter << (zustand.disabled ? "disabled" : "enabled");
    if (zustand.editable) {
        woerter << "editable";
    }
    if (zustand.readOnly) {
        woerter << "read-only";
    }
    if (zustand.focusable) {
        woerter << "focusable";
    }
    if (zustand.checked) {
        woerter << "checked";
    }
    return woerter.join(u", ");
}

// Adds to the Klausurseitentest fixture the table checks and the maps in which pruefen keeps what
// it saw for drucken.
class Zugangstest : public Klausurseitentest {
protected:
    // Browsing needs no step. The other modes are reached through one item of the person or exam
    // menu. A failed ASSERT_TRUE leaves only this helper, so the caller goes on and checks
    // whatever mode the window is in.
    void modusHerstellen(TAnsicht modus) {
        switch (modus) {
        case Blaettern:
            break;
        case PersonErfassen:
            ASSERT_TRUE(personMenue("MeIErfassen"));
            break;
        case PersonBearbeiten:
            ASSERT_TRUE(personMenue("MeIBearbeiten"));
            break;
        case KlausurErfassen:
            ASSERT_TRUE(klausurMenue("MeIKlausurErfassen"));
            break;
        case KlausurBearbeiten:
            ASSERT_TRUE(klausurMenue("MeIKlausurBearbeiten"));
            break;
        }
    }

    // Checks every row against the window's interfaces in `modus` (the letter at `spalte`) and
    // notes what was seen for the printed table.
    void pruefen(QWidget& fenster, const TZeile* zeilen, std::size_t anzahl, int spalte) {
        // The map is built anew for each call. Matched entries are erased from it, so what is left
        // at the end is controls that have no row.
        std::map<QString, QAccessibleInterface*> gefunden;
        QAccessibleInterface* wurzel = QAccessible::queryAccessibleInterface(&fenster);
        // On failure this returns from pruefen only.
        ASSERT_NE(wurzel, nullptr);
        Sammeln(wurzel, gefunden);
        for (std::size_t i = 0; i < anzahl; ++i) {
            const TZeile& zeile = zeilen[i];
            // Each failure below names the row and the mode.
            SCOPED_TRACE(std::string(zeile.schluessel) + " in " + modusnamen[spalte]);
            const auto treffer = gefunden.find(QString::fromUtf8(zeile.schluessel));
            if (treffer == gefunden.end()) {
                ADD_FAILURE() << "nicht im Baum";
                continue;
            }
            QAccessibleInterface& schnittstelle = *treffer->second;
            // Erasing here is what makes the loop at the end see only the unmatched interfaces.
            gefunden.erase(treffer);
            EXPECT_EQ(Rollenname(schnittstelle.role()), Rollenname(zeile.rolle));
            EXPECT_EQ(schnittstelle.text(QAccessible::Name), QString::fromUtf8(zeile.name));
            const QAccessible::State zustand = schnittstelle.state();
            // The letter is worked out with the table's role, not the role found, so a wrong role
            // does not also change which letter rule applies.
            EXPECT_EQ(Zustandsbuchstabe(zeile.rolle, zustand), zeile.zustaende[spalte]);
            // The result is pairs of the labelling interface and the relation type. Only the
            // labelling interface's key is kept.
            const auto beschriftungen = schnittstelle.relations(QAccessible::Label);
            QStringList gefundeneBeschriftungen;
            for (const auto& [andere, art] : beschriftungen) {
                gefundeneBeschriftungen << Schluessel(*andere);
            }
            EXPECT_EQ(gefundeneBeschriftungen, Beschriftungen(zeile.beschriftung));
            // What was seen is noted whether or not the checks above passed, so the printed table
            // shows the actual state.
            gesehen[zeile.schluessel][spalte] = Zustandswoerter(zustand);
            rollen[zeile.schluessel] = Rollenname(schnittstelle.role());
            namen[zeile.schluessel] = schnittstelle.text(QAccessible::Name);
        }
        // Any interface in the tree without a row fails, so every new control needs a row in the
        // table.
        for (const auto& [schluessel, schnittstelle] : gefunden) {
            ADD_FAILURE() << "nicht in der Tabelle: " << schluessel.toStdString() << " ("
                          << Rollenname(schnittstelle->role()).toStdString() << ")";
        }
    }

    // Does nothing unless the variable is set and non-empty. Otherwise it prints one Markdown
    // table with a column for each of the first `spalten` modes.
    void drucken(const TZeile* zeilen, std::size_t anzahl, int spalten) {
        if (qEnvironmentVariableIsEmpty("KARTEIWART_ZUGANGSTABELLE")) {
            return;
        }
        QString tabelle = QStringLiteral("| Control | Role | Name |");
        for (int spalte = 0; spalte < spalten; ++spalte) {
            tabelle += u' ' + QString::fromUtf8(modusnamen[spalte]) + QStringLiteral(" |");
        }
        // The separator has three fixed columns and one "---|" per mode. With spalten 1 it becomes
        // "|---|---|---|---|".
        tabelle += QStringLiteral("\n|---|---|---|") + QStringLiteral("---|").repeated(spalten);
        for (std::size_t i = 0; i < anzahl; ++i) {
            const char* schluessel = zeilen[i].schluessel;
            // operator[] on the maps yields empty strings for a key that pruefen never reached, so
            // such a row prints blank cells.
            tabelle +=
                QStringLiteral("\n| `%1` | %2 | \"%3\" |")
                    .arg(QString::fromUtf8(schluessel), rollen[schluessel], namen[schluessel]);
            for (int spalte = 0; spalte < spalten; ++spalte) {
                tabelle += u' ' + gesehen[schluessel][spalte] + QStringLiteral(" |");
            }
        }
        // Written to stdout as UTF-8, with a blank line after the table.
        std::printf("%s\n\n", tabelle.toUtf8().constData());
    }

    // For each key, one state text per mode column. It is filled across the five passes of one
    // test, because the fixture object lives through them all.
    std::map<std::string, QString[modusanzahl]> gesehen;
    std::map<std::string, QString> rollen;
    std::map<std::string, QString> namen;
};

} // namespace

TEST_F(Zugangstest, JedesSteuerelementInJedemModus) {
    for (int modus = Blaettern; modus <= KlausurBearbeiten; ++modus) {
        SCOPED_TRACE(modusnamen[modus]);
        // Each mode from browsing on the first of three persons, its first exam shown.
        TearDown();
        SetUp();
        dreiPersonenZeigen();
        modusHerstellen(static_cast<TAnsicht>(modus));
        pruefen(fenster(), std::begin(hauptfenster), std::size(hauptfenster), modus);
    }
    // Printed once, after all five modes have been recorded.
    drucken(std::begin(hauptfenster), std::size(hauptfenster), modusanzahl);
}

// The search window has one column, read at index 0 (Blaettern).
TEST_F(Zugangstest, DasOffeneSuchfenster) {
    dreiPersonenZeigen();
    ASSERT_TRUE(personMenue("MeISuchen"));
    // Without this, pruefen would walk a window that is not shown and every row would fail.
    ASSERT_TRUE(Suche->isVisible());
    pruefen(*Suche, std::begin(suchfenster), std::size(suchfenster), Blaettern);
    drucken(std::begin(suchfenster), std::size(suchfenster), 1);
}

// The spin fields give their value and limits, not only a text; the text fields their text.
TEST_F(Zugangstest, WerteUndGrenzen) {
    dreiPersonenZeigen();
    ASSERT_TRUE(personMenue("MeIBearbeiten"));
    // After this the test expects 7 with limits 0 to 20. It also expects the Value text "7" with a
    // character count of 1.
    auto& semester = element<plattform::TSpinFeld>("SpEFachsemester");
    eintippen(semester, "7");
    QAccessibleInterface* schnittstelle = QAccessible::queryAccessibleInterface(&semester);
    ASSERT_NE(schnittstelle, nullptr);
    QAccessibleValueInterface* wert = schnittstelle->valueInterface();
    ASSERT_NE(wert, nullptr);
    EXPECT_EQ(wert->currentValue().toInt(), 7);
    EXPECT_EQ(wert->minimumValue().toInt(), 0);
    EXPECT_EQ(wert->maximumValue().toInt(), 20);
    EXPECT_EQ(schnittstelle->text(QAccessible::Value), "7");
    ASSERT_NE(schnittstelle->textInterface(), nullptr);
    EXPECT_EQ(schnittstelle->textInterface()->characterCount(), 1);
    // Set through the interface, as an assistive tool may, the value is limited like any set.
    wert->setCurrentValue(25);
    // 25 lies above the maximum, so the test expects it to be limited to 20.
    EXPECT_EQ(semester.Wert(), 20);
    // After Verwerfen the test expects the field to refuse the 3 and to hold 0.
    ASSERT_TRUE(klicken(knopf("BuVerwerfen")));
    wert->setCurrentValue(3);
    EXPECT_EQ(semester.Wert(), 0) << "ein schreibgeschütztes Feld nimmt keinen Wert";

    // The local pointer shadows the fixture's name(), so the accessor is reached through this.
    QAccessibleInterface* name = QAccessible::queryAccessibleInterface(&this->name());
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(QAccessible::Value), this->name().text());
    // Without this check, the comparison above could pass on two empty texts.
    EXPECT_FALSE(this->name().text().isEmpty());
}

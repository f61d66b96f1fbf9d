// The checks after every action: what holds between any two actions, what the action must
// have done, and what it must have left alone.

#include "Zufallsbedienung.h"

#include "Invarianten.h"
#include "UKlausur.h"
#include "Zeigeroperationen.h"
#include "gui/Gebietsschema.h"
#include "gui/MaskenEngine.h"
#include "gui/SpinFeld.h"
#include "gui/TextFeld.h"
#include "gui/Windows1252.h"
#include "kern/Umwandlung.h"

#include <QApplication>
#include <QMenu>

#include <algorithm>
#include <cstring>
#include <set>

namespace {

// The text of the error a masked field reports when it refuses to give up the focus.
// MeldungenPruefen allows it only for clicks and for Tab or Backtab. When it appears, the whole
// action counts as refused, and nothing else may have happened.
constexpr char ungueltig[] = "Ungültiger Eingabewert. Benutzen Sie die ESC-Taste, um die "
                             "Änderungen rückgängig zu machen.";
// Allowed for "MeILaden" and for any action during which the sort choice changed. LadenPruefen
// drops it before comparing the remaining texts. SortierungPruefen requires it when an empty list
// was sorted.
constexpr char nichtVielZuTun[] = "War nicht viel zu tun!";
// Allowed for both "Bearbeiten" menu items and after a click on BuKlausuraendern.
constexpr char keinDatensatz[] = "Kein Datensatz zum Bearbeiten verfügbar!";
// Allowed only after a click on BuPersonEinfuegen or BuPersonAendern, like keinName below.
constexpr char vergeben[] = "Diese Matrikelnummer wurde bereits vergeben!";
constexpr char keinName[] = "Sie haben keinen Namen für die Person eingeben!";
// Allowed only after a click on one of the two exam commit buttons.
constexpr char eingabePruefen[] = "Bitte die Eingabe überprüfen.";
// Allowed only after BuSuchen. KnopfwirkungPruefen demands it when no person before the action had
// the parsed number.
constexpr char nichtGefunden[] = "Matrikelnummer wurde nicht gefunden!";
// Stand for the conversion errors of the integer and the date rule in the allowed texts.
constexpr char ganzzahlfehler[] = "<Integerwert>";
// Also serves as the allowed-set key of a date error, so a set that holds it accepts any rejected
// date text, not one particular message.
constexpr char datumsfehler[] = "<Datum>";
// The closing quote and the tail of an integer conversion error. A report that starts with a quote
// and ends with this is classified as ganzzahlfehler, and Umwandlungstext recovers the quoted
// text.
constexpr char ganzzahlEnde[] = "' ist kein gültiger Integerwert.";
// The same for the date rule. A report of this shape is classified as datumsfehler and must name
// MaEDatum's current text.
constexpr char datumEnde[] = "' ist kein gültiges Datum.";

// Every message the program itself shows.
const std::set<std::string> systemmeldungen = {
    "Liste ist leer!",
    "Speichern fehlgeschlagen!",
    "Die Datei paßt nicht zum Dateiformat!",
    "Öffnen der Datei ist nicht möglich!",
    nichtVielZuTun,
    keinDatensatz,
    "Keine Person zum löschen!",
    "Ich werde in dieser leeren Liste nicht suchen.",
    vergeben,
    keinName,
    "Wollen Sie nicht lieber eine Person erstellen?",
    "Fertig!",
    eingabePruefen,
    nichtGefunden,
};

// The five plain text fields of a person, without masked, spin or radio controls. Pruefen checks
// them, together with EdFachname, for characters a record can hold and for length.
// PersonfelderLeerPruefen requires them empty, and AnzeigePruefen matches them against
// PersonPuffer.
const QStringList personTextfelder = {"EdName", "EdVorname", "EdStrasseHausnr", "EdWohnort",
                                      "EdEMail"};

// The size test comes first, so the offset given to compare can never wrap below zero. An empty
// ende matches any text.
bool EndetMit(const std::string& text, const std::string& ende) {
    return text.size() >= ende.size() &&
           text.compare(text.size() - ende.size(), ende.size(), ende) == 0;
}

// The text between the quotes of a conversion error.
std::string Umwandlungstext(const std::string& meldung, const std::string& ende) {
    // Skips the opening quote and cuts off the tail, which itself begins with the closing quote.
    // For "'12x' ist kein gültiger Integerwert." this yields "12x". The caller must already have
    // checked the leading quote and the tail with EndetMit.
    return meldung.substr(1, meldung.size() - 1 - ende.size());
}

// Compares the raw bytes of two objects, so padding inside the record structs counts as well. This
// is how the buffers are matched against node data and against their snapshot.
bool GleicheBytes(const void* a, const void* b, std::size_t n) {
    return std::memcmp(a, b, n) == 0;
}

// Turns a cursor pointer into its position in the person list by linear search. It gives -1 when
// the node is not in the list, which is also the case for a null cursor, so -1 means no current
// person.
int Stelle(const std::vector<TPersonKnoten*>& liste, const TPersonKnoten* knoten) {
    const auto it = std::find(liste.begin(), liste.end(), knoten);
    return it == liste.end() ? -1 : static_cast<int>(it - liste.begin());
}

// The same for a person's exam chain. With an empty chain, as Erfassen keeps it when no person is
// current, any cursor gives -1.
int Stelle(const std::vector<TKlausurKnoten*>& kette, const TKlausurKnoten* knoten) {
    const auto it = std::find(kette.begin(), kette.end(), knoten);
    return it == kette.end() ? -1 : static_cast<int>(it - kette.begin());
}

// The name under which a control (or the control it is part of) is known.
QString NameVon(const QWidget* steuer) {
    // Walks from the control up through its parents and skips unnamed widgets and Qt's own "qt_"
    // children. Focus inside a composite control therefore reports the outer control's name, the
    // one the window images use.
    for (const QWidget* k = steuer; k != nullptr; k = k->parentWidget()) {
        if (!k->objectName().isEmpty() && !k->objectName().startsWith(QLatin1String("qt_"))) {
            return k->objectName();
        }
    }
    // Empty for a null control or one with no named ancestor.
    return {};
}

// What a masked field reads as when nothing is set in it.
QString LeerText(const plattform::TMaskenFeld& feld) {
    // Builds a fresh mask engine from the field's template and the current locale's date
    // separator, and reads it without setting any text. The blank text thus follows the locale the
    // test runs in.
    return plattform::TMaskenEngine(feld.vorlage(),
                                    QChar::fromLatin1(plattform::Datumsformat().Trenner))
        .Text();
}

// The spin field `steuer` is or is part of, if any.
const plattform::TSpinFeld* SpinfeldVon(const QWidget* steuer) {
    // Climbs the parents, so focus on a spin field's inner editor still finds the spin field. It
    // gives null when there is no focus or the focus is outside any spin field.
    for (const QWidget* k = steuer; k != nullptr; k = k->parentWidget()) {
        if (const auto* spin = qobject_cast<const plattform::TSpinFeld*>(k)) {
            return spin;
        }
    }
    return nullptr;
}

// A field's text as a record field of capacity 30 takes it.
std::string Kurz30(const QString& text) {
    // Sends the text through the same Windows-1252 conversion and TKurzString<30>::setzen that a
    // record field uses. The result can be compared with the stored str() even for text the record
    // changes on the way in.
    TKurzString<30> feld{};
    feld.setzen(plattform::NachWindows1252(text));
    return feld.str();
}

} // namespace

// Keeps only the first failing check. Later failures of the same action are ignored, so befund_
// names the earliest cause.
void Zufallsbedienungstest::Verlangen(bool bedingung, const QString& was) {
    if (!bedingung && befund_.isEmpty()) {
        befund_ = was;
    }
}

// Takes the snapshot before an action, which every later check of that action compares against.
Zufallsbedienungstest::TVorher Zufallsbedienungstest::Erfassen() const {
    TVorher v;
    v.daten = Datenbild();
    v.personPuffer = PersonPuffer;
    v.klausurPuffer = KlausurPuffer;
    v.aktuellePerson = AktuellePerson;
    v.aktuelleKlausur = AktuelleKlausur;
    // The two counter labels are left out of the image, because Pruefen checks their text
    // separately against erwartet_.
    v.haupt = Fensterbild(*Verwaltung, {QStringLiteral("LNew"), QStringLiteral("LDispose")});
    v.suche = Fensterbild(*Suche);
    v.personen = PersonenknotenVomAnfang();
    // -1 when no person is current. The exam chain then stays empty, so klausur below is also -1.
    v.person = Stelle(v.personen, AktuellePerson);
    if (AktuellePerson != nullptr) {
        v.kette = KlausurknotenVon(AktuellePerson);
    }
    v.klausur = Stelle(v.kette, AktuelleKlausur);
    v.name = Verwaltung->EdName->text();
    v.vorname = Verwaltung->EdVorname->text();
    v.fach = Verwaltung->EdFachname->text();
    v.suchtext = Suche->MaEdMatrikelnummer->Text();
    v.fokus = QApplication::focusWidget();
    // The read-only flag is taken only from a line edit or a spin box. For any other focused
    // widget, or no focus, it stays false.
    if (const auto* zeile = qobject_cast<const QLineEdit*>(v.fokus)) {
        v.fokusNurLesen = zeile->isReadOnly();
    } else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(v.fokus)) {
        v.fokusNurLesen = spin->isReadOnly();
    }
    // Read from the enclosing spin field, even when the focus is its inner editor.
    // UnveraendertPruefen needs this value to allow the clamp that happens when the focus leaves.
    if (const auto* spin = SpinfeldVon(v.fokus)) {
        v.spinWert = spin->Wert();
    }
    v.sortierung = Verwaltung->RaGSortierung->Gewaehlt();
    v.sucheOffen = Suche->isVisible();
    // Counted, so that loading and saving can demand exactly one new file dialog request.
    v.dialoganfragen = dialoge.anfragen().size();
    v.neu = AnzahlNew;
    v.entfernt = AnzahlDispose;
    return v;
}

// With all defaults, any change at all fails: lists, cursors, buffers, counters, or either
// window's controls.
void Zufallsbedienungstest::UnveraendertPruefen(const TVorher& vorher, const QStringList& ausser,
                                                bool zaehlerWachsen) {
    // The data image covers lists, cursors and buffers. On a difference, the report names the
    // cursors first, then each buffer, and otherwise the lists.
    if (Datenbild() != vorher.daten) {
        QString was = QStringLiteral("die Listen");
        if (AktuellePerson != vorher.aktuellePerson || AktuelleKlausur != vorher.aktuelleKlausur) {
            was = QStringLiteral("die Cursor");
        } else if (!GleicheBytes(&PersonPuffer, &vorher.personPuffer, sizeof(TPerson))) {
            was = QStringLiteral("PersonPuffer");
        } else if (!GleicheBytes(&KlausurPuffer, &vorher.klausurPuffer, sizeof(TKlausur))) {
            was = QStringLiteral("KlausurPuffer");
        }
        Verlangen(false, was + QStringLiteral(" verändert"));
    }
    // With zaehlerWachsen, only equal growth is demanded. For example, neu going from 5 to 8 with
    // entfernt going from 2 to 5 passes, but 5 to 8 with 2 to 4 fails. Zero growth passes too.
    const bool zaehler = zaehlerWachsen
                             ? AnzahlNew - vorher.neu == AnzahlDispose - vorher.entfernt
                             : AnzahlNew == vorher.neu && AnzahlDispose == vorher.entfernt;
    Verlangen(zaehler, QStringLiteral("Zähler verändert: %1/%2 statt %3/%4")
                           .arg(AnzahlNew)
                           .arg(AnzahlDispose)
                           .arg(vorher.neu)
                           .arg(vorher.entfernt));
    // A spin field that the focus left (also when its window was disabled or closed) puts a
    // value outside its range to the nearer limit, read-only or not.
    QStringList auch = ausser;
    // The exception applies when the focus was in a spin field before and is now outside it. If
    // that field held 25 with range 0 to 20, it may now read "20".
    if (const auto* spin = SpinfeldVon(vorher.fokus);
        spin != nullptr && SpinfeldVon(QApplication::focusWidget()) != spin) {
        const int grenze = std::clamp(vorher.spinWert, spin->minimum(), spin->maximum());
        // The field is excused only when the value really was out of range and the text now shows
        // exactly the nearer limit.
        if (grenze != vorher.spinWert && spin->text() == QString::number(grenze)) {
            auch << spin->objectName();
        }
    }
    // The main window is compared without the counter labels and without the controls in auch.
    const QString haupt = ErsterUnterschied(
        vorher.haupt,
        Fensterbild(*Verwaltung, {QStringLiteral("LNew"), QStringLiteral("LDispose")}), auch);
    Verlangen(haupt.isEmpty(), QStringLiteral("Hauptfenster verändert: ") + haupt);
    // The search window is compared with the caller's exceptions only; the spin field exception
    // applies just to the main window.
    const QString suche = ErsterUnterschied(vorher.suche, Fensterbild(*Suche), ausser);
    Verlangen(suche.isEmpty(), QStringLiteral("Suchfenster verändert: ") + suche);
}

void Zufallsbedienungstest::Pruefen(const TAktion& aktion, const TVorher& vorher, bool moeglich) {
    // Between any two actions.
    const auto invarianten = InvariantenHalten();
    Verlangen(invarianten,
              QStringLiteral("Invariante: ") + QString::fromUtf8(invarianten.message()));
    // Together with the next two checks: the main window stays visible, and it is disabled exactly
    // while the search window is visible.
    Verlangen(Verwaltung->isVisible(), QStringLiteral("das Hauptfenster ist geschlossen"));
    Verlangen(Verwaltung->isEnabled() || Suche->isVisible(),
              QStringLiteral("Hauptfenster gesperrt, Suchfenster verborgen"));
    Verlangen(!Verwaltung->isEnabled() || !Suche->isVisible(),
              QStringLiteral("Suchfenster offen, Hauptfenster nicht gesperrt"));
    // No message box, file dialog or menu may still be open when the action has finished.
    Verlangen(QApplication::activeModalWidget() == nullptr &&
                  QApplication::activePopupWidget() == nullptr,
              QStringLiteral("ein Dialog oder Menü ist offen geblieben"));
    // At most one button click is accepted per action.
    Verlangen(geklickt_.size() <= 1, QStringLiteral("mehr als ein Knopf gedrückt"));
    // The buffer must be a byte copy of the current node. Without a current person, only an empty
    // name is demanded of the buffer.
    if (AktuellePerson != nullptr) {
        Verlangen(GleicheBytes(&PersonPuffer, &AktuellePerson->Daten, sizeof(TPerson)),
                  QStringLiteral("PersonPuffer ist nicht die aktuelle Person"));
    } else {
        Verlangen(PersonPuffer.Name.leer(), QStringLiteral("leere Liste, PersonPuffer nicht leer"));
    }
    if (AktuelleKlausur != nullptr) {
        Verlangen(GleicheBytes(&KlausurPuffer, &AktuelleKlausur->Daten, sizeof(TKlausur)),
                  QStringLiteral("KlausurPuffer ist nicht die aktuelle Klausur"));
    } else {
        Verlangen(KlausurPuffer.Fachname.leer(),
                  QStringLiteral("keine aktuelle Klausur, KlausurPuffer nicht leer"));
    }

    // When MeldungenPruefen finds a refusal by a masked field, it has already checked that nothing
    // changed. The effect checks are then skipped.
    if (MeldungenPruefen(aktion, vorher)) {
        WirkungPruefen(aktion, vorher, moeglich);
    }
    // WirkungPruefen and the checks it calls update erwartet_.sucheOffen, so this check must come
    // after them.
    Verlangen(Suche->isVisible() == erwartet_.sucheOffen,
              erwartet_.sucheOffen ? QStringLiteral("Suchfenster nicht offen")
                                   : QStringLiteral("Suchfenster offen"));
    // While the search window stays closed, its whole image must stay the same.
    if (!vorher.sucheOffen && !Suche->isVisible()) {
        // The program never sets the search window's number field.
        Verlangen(ErsterUnterschied(vorher.suche, Fensterbild(*Suche)).isEmpty(),
                  QStringLiteral("das Suchfenster hat sich geschlossen verändert"));
    }

    // The expected label texts are kept in erwartet_.neu and erwartet_.entfernt.
    Verlangen(Verwaltung->LNew->text() == erwartet_.neu &&
                  Verwaltung->LDispose->text() == erwartet_.entfernt,
              QStringLiteral("Zähleranzeige: ") + Verwaltung->LNew->text() + QStringLiteral(", ") +
                  Verwaltung->LDispose->text());
    // Fields hold only what a record can hold.
    for (const QString& name : personTextfelder + QStringList{QStringLiteral("EdFachname")}) {
        // Every text field must hold only characters a record can store. All but EdFachname are
        // also limited to 30 characters.
        const QString text = static_cast<QLineEdit&>(steuer(name)).text();
        Verlangen(plattform::TTextFeld::Eingebbar(text),
                  name + QStringLiteral(" hält Zeichen, die kein Satz halten kann: ") + text);
        Verlangen(name == QLatin1String("EdFachname") || text.size() <= 30,
                  name + QStringLiteral(" länger als 30 Zeichen"));
    }
    // Each masked field must always read with its mask's full length, for example 4 characters for
    // both number fields, padding included.
    for (const auto& [name, laenge] :
         std::initializer_list<std::pair<const char*, int>>{{"MaEMatrikelnummer", 4},
                                                            {"MaEPLZ", 11},
                                                            {"MaETelefonnummer", 35},
                                                            {"MaEDatum", 8},
                                                            {"MaEPunkte", 3},
                                                            {"MaEdMatrikelnummer", 4}}) {
        // The text must also consist only of characters a record can store.
        const QString text =
            static_cast<plattform::TMaskenFeld&>(steuer(QString::fromLatin1(name))).Text();
        Verlangen(text.size() == laenge && plattform::TTextFeld::Eingebbar(text),
                  QString::fromLatin1(name) + QStringLiteral(" liest sich als \"") + text +
                      QLatin1Char('"'));
    }
    // The order is checked only while erwartet_ says the list is ordered; a changed person keeps
    // its place, so the order may break there. Choice 1 compares names with NamenVergleichen, and
    // any other choice compares numbers. Equal neighbours pass.
    if (erwartet_.geordnet) {
        const bool nachName = Verwaltung->RaGSortierung->Gewaehlt() == 1;
        const auto personen = PersonenknotenVomAnfang();
        for (std::size_t i = 1; i < personen.size(); ++i) {
            const TPerson& a = personen[i - 1]->Daten;
            const TPerson& b = personen[i]->Daten;
            Verlangen(nachName ? NamenVergleichen(a.Name.text(), b.Name.text()) <= 0
                               : a.Matrikelnummer <= b.Matrikelnummer,
                      QStringLiteral("die Liste ist nicht in der gewählten Ordnung"));
        }
    }
    // Modes and field contents are checked only while the search window is hidden.
    if (!Suche->isVisible()) {
        ModusPruefen();
        AnzeigePruefen();
    }
}

// Every message is one of the program's own texts, of its kind, and one that this action can
// give. Returns false when the action was refused by a masked field (then nothing else may
// have happened, which this checks).
bool Zufallsbedienungstest::MeldungenPruefen(const TAktion& aktion, const TVorher& vorher) {
    // Collects the message kinds this action may give: first by the action's kind, then by the
    // buttons it clicked, then by a change of the sort choice.
    std::set<std::string> erlaubt;
    switch (aktion.art) {
    case TArt::Menue: {
        // The messages each menu command can give. map::at throws std::out_of_range for a target
        // without an entry, so every Menue action's target must be listed here.
        static const std::map<QString, std::set<std::string>> menue = {
            {"MeILaden",
             {nichtVielZuTun, "Die Datei paßt nicht zum Dateiformat!",
              "Öffnen der Datei ist nicht möglich!"}},
            {"MeISpeichern", {"Liste ist leer!", "Speichern fehlgeschlagen!"}},
            {"MeIErfassen", {}},
            {"MeIBearbeiten", {keinDatensatz}},
            {"MeISuchen", {"Ich werde in dieser leeren Liste nicht suchen."}},
            {"MeIloeschen", {"Keine Person zum löschen!"}},
            {"MeIKlausurErfassen", {"Wollen Sie nicht lieber eine Person erstellen?"}},
            {"MeIKlausurBearbeiten", {keinDatensatz}},
            {"MeIKlausurLoeschen", {"Fertig!"}}};
        erlaubt = menue.at(aktion.ziel);
        break;
    }
    // A click can move the focus off a masked field, which may refuse it. Of the key actions, only
    // Tab and Backtab move the focus, so only they may give the same error.
    case TArt::Knopf:
    case TArt::Kuerzel:
    case TArt::Option:
    case TArt::FeldKlick:
        erlaubt = {ungueltig};
        break;
    case TArt::Taste:
        if (aktion.zahl == Qt::Key_Tab || aktion.zahl == Qt::Key_Backtab) {
            erlaubt = {ungueltig};
        }
        break;
    default:
        break;
    }
    // Each clicked button adds its own validation messages, and a conversion error placeholder
    // wherever it converts field text.
    for (const QString& knopf : geklickt_) {
        if (knopf == QLatin1String("BuPersonEinfuegen") ||
            knopf == QLatin1String("BuPersonAendern")) {
            erlaubt.insert({vergeben, keinName, ganzzahlfehler});
        } else if (knopf == QLatin1String("BuKlausurEinfuegen")) {
            erlaubt.insert({eingabePruefen, ganzzahlfehler, datumsfehler});
        } else if (knopf == QLatin1String("BuKlausuraendern")) {
            erlaubt.insert({keinDatensatz, eingabePruefen, ganzzahlfehler, datumsfehler});
        } else if (knopf == QLatin1String("BuSuchen")) {
            erlaubt.insert({ganzzahlfehler, nichtGefunden});
        }
    }
    // A change of the sort choice may report an empty list.
    if (sortiert_) {
        erlaubt.insert(nichtVielZuTun);
    }

    bool zurueckgewiesen = false;
    // The three number fields whose current text an integer conversion error may name.
    const QStringList umgewandelt = {Verwaltung->MaEMatrikelnummer->Text(),
                                     Verwaltung->MaEPunkte->Text(),
                                     Suche->MaEdMatrikelnummer->Text()};
    // Each entry's kind is first its own text. Message-kind entries must be among the program's
    // messages. Error-kind entries are classified as a refusal, an integer error, a date error, or
    // unknown.
    for (const auto& eintrag : rekorder.eintraege()) {
        const std::string& text = eintrag.text;
        const QString anzeige = QString::fromStdString(text);
        std::string art = text;
        if (eintrag.art == plattform::TMeldungsart::Meldung) {
            Verlangen(systemmeldungen.count(text) == 1,
                      QStringLiteral("unbekannte Meldung: ") + anzeige);
        } else if (text == ungueltig) {
            zurueckgewiesen = true;
        } else if (text.starts_with('\'') && EndetMit(text, ganzzahlEnde)) {
            art = ganzzahlfehler;
            // The text named is a number field's text, and the integer rule does reject it.
            const std::string zahl = Umwandlungstext(text, ganzzahlEnde);
            Verlangen(umgewandelt.contains(QString::fromStdString(zahl)),
                      QStringLiteral("Umwandlungsfehler nennt keinen Feldtext: ") + anzeige);
            bool abgelehnt = false;
            try {
                plattform::TextZuGanzzahl(zahl);
            } catch (const plattform::EKonvertierungsfehler&) {
                abgelehnt = true;
            }
            Verlangen(abgelehnt, QStringLiteral("Umwandlungsfehler für eine Zahl: ") + anzeige);
        } else if (text.starts_with('\'') && EndetMit(text, datumEnde)) {
            art = datumsfehler;
            const std::string datum = Umwandlungstext(text, datumEnde);
            Verlangen(QString::fromStdString(datum) == Verwaltung->MaEDatum->Text(),
                      QStringLiteral("Datumsfehler nennt nicht das Datumsfeld: ") + anzeige);
            bool abgelehnt = false;
            try {
                plattform::TextZuDatum(datum, plattform::Datumsformat());
            } catch (const plattform::EKonvertierungsfehler&) {
                abgelehnt = true;
            }
            Verlangen(abgelehnt, QStringLiteral("Datumsfehler für ein Datum: ") + anzeige);
        } else {
            Verlangen(false, QStringLiteral("unbekannter Fehlerbericht: ") + anzeige);
        }
        // Each entry's kind, after classification, must be allowed for this action.
        Verlangen(erlaubt.count(art) == 1,
                  QStringLiteral("Meldung, die diese Aktion nicht geben kann: ") + anzeige);
    }
    // An action may give at most two messages.
    Verlangen(rekorder.eintraege().size() <= 2, QStringLiteral("mehr als zwei Meldungen"));
    // A refusal must be the only message, with no click and no sort change, and everything must be
    // as before. Returning false stops Pruefen from checking the action's effect.
    if (zurueckgewiesen) {
        // A masked field that holds the focus back stops the action: nothing was pressed,
        // chosen or changed.
        Verlangen(rekorder.eintraege().size() == 1 && geklickt_.empty() && !sortiert_,
                  QStringLiteral("zurückgewiesen, aber doch ausgeführt"));
        UnveraendertPruefen(vorher);
        return false;
    }
    return true;
}

// The current exam must be the head of the current person's exam list, and null when no person is
// current. The checks call this after any change of the current person.
void Zufallsbedienungstest::ErsteKlausurPruefen() {
    Verlangen(AktuelleKlausur == (AktuellePerson != nullptr ? AktuellePerson->Klausuren : nullptr),
              QStringLiteral("nicht die erste Klausur der aktuellen Person"));
}

void Zufallsbedienungstest::WirkungPruefen(const TAktion& aktion, const TVorher& vorher,
                                           bool moeglich) {
    // An action that was not possible must have clicked nothing, sorted nothing, shown nothing and
    // changed nothing.
    if (!moeglich) {
        Verlangen(geklickt_.empty() && !sortiert_ && rekorder.eintraege().empty(),
                  QStringLiteral("was nicht möglich war, hat etwas getan"));
        UnveraendertPruefen(vorher);
        return;
    }
    // A set ende_ means the action's own event loop returned, so the end checks replace all
    // others.
    if (ende_) {
        EndePruefen(aktion, vorher);
        return;
    }
    // True only when exactly this one button was clicked.
    const auto nurDer = [this](const QString& knopf) {
        return geklickt_.size() == 1 && geklickt_.front() == knopf;
    };
    switch (aktion.art) {
    case TArt::Menue:
        MenuewirkungPruefen(aktion, vorher);
        return;
    case TArt::Knopf:
        Verlangen(nurDer(aktion.ziel), QStringLiteral("der Klick hat den Knopf nicht gedrückt"));
        break;
    case TArt::Kuerzel:
        // An accelerator must press its button exactly when kuerzelFrei_ recorded the button as
        // available. Otherwise it must press nothing.
        Verlangen(kuerzelFrei_ ? nurDer(aktion.ziel) : geklickt_.empty(),
                  kuerzelFrei_ ? QStringLiteral("das Kürzel hat den Knopf nicht gedrückt")
                               : QStringLiteral("das Kürzel eines verborgenen oder gesperrten "
                                                "Knopfes hat etwas gedrückt"));
        break;
    case TArt::Option:
        if (aktion.ziel == QLatin1String("RaGSortierung")) {
            // sortiert_ must be set exactly when the chosen index differs from the one before.
            // Choosing the option already selected must not count as a change.
            Verlangen(sortiert_ == (aktion.zahl != vorher.sortierung),
                      QStringLiteral("die Wahl der Sortierung kam nicht oder ungewählt an"));
        }
        break;
    // The window manager's close or minimise only hides the search window. The expectation is set
    // here, before Pruefen compares the window's visibility.
    case TArt::Schliessanforderung:
    case TArt::Minimieren:
        Verlangen(geklickt_.empty(), QStringLiteral("ein Knopf wurde gedrückt"));
        erwartet_.sucheOffen = false;
        UnveraendertPruefen(vorher);
        return;
    case TArt::GesperrtKlicken:
        Verlangen(geklickt_.empty() && !sortiert_ && rekorder.eintraege().empty(),
                  QStringLiteral("das gesperrte Hauptfenster hat etwas angenommen"));
        UnveraendertPruefen(vorher);
        return;
    default:
        break;
    }
    // Only the first click is checked, since Pruefen allows no more than one. gemeldet is true
    // when the action recorded any message.
    if (!geklickt_.empty()) {
        KnopfwirkungPruefen(geklickt_.front(), vorher, !rekorder.eintraege().empty());
        return;
    }
    if (sortiert_) {
        SortierungPruefen(vorher);
        return;
    }
    // Nothing pressed or chosen: the action changed at most the control that had the focus
    // (typing, or its value limited when the focus left), and the field of study while it
    // takes input.
    QStringList ausser{QStringLiteral("RaGFachrichtung")};
    // A null focus adds nothing. RaGFachrichtung is always excepted because it may change while it
    // takes input.
    if (vorher.fokus != nullptr) {
        ausser << NameVon(vorher.fokus);
    }
    UnveraendertPruefen(vorher, ausser);
}

// Every way to end leaves the event loop with 0, asks nothing and stores nothing of what was
// being entered; all but "Programmende" close the main window.
void Zufallsbedienungstest::EndePruefen(const TAktion& aktion, const TVorher& vorher) {
    // Every way of ending must leave the event loop with 0.
    Verlangen(*ende_ == 0, QStringLiteral("das Programm endet mit %1").arg(*ende_));
    const bool menue = aktion.ziel == QLatin1String("MeIProgrammende");
    // Ending counts as a button press for every kind other than Programmende, and for Programmende
    // with target BiBSchliessen or Kuerzel. Those require exactly one click on BiBSchliessen. The
    // close box and the menu item require no click.
    const bool knopf = aktion.art != TArt::Programmende ||
                       aktion.ziel == QLatin1String("BiBSchliessen") ||
                       aktion.ziel == QLatin1String("Kuerzel");
    Verlangen(knopf ? geklickt_ == std::vector<QString>{QStringLiteral("BiBSchliessen")}
                    : geklickt_.empty(),
              QStringLiteral("zum Programmende der falsche Knopf gedrückt"));
    // Only the "Programmende" menu item leaves the main window open; every other way of ending
    // must have closed it.
    Verlangen(endeGeschlossen_ != menue,
              menue ? QStringLiteral("Programmende hat das Hauptfenster geschlossen")
                    : QStringLiteral("das Hauptfenster ist offen geblieben"));
    Verlangen(!sortiert_, QStringLiteral("die Sortierung hat sich geändert"));
    UnveraendertPruefen(vorher);
    // Counted under the action's target for the Programmende kind, and under "Taste" for a key.
    ++statistik_[QStringLiteral("Programmende: ") +
                 (aktion.art == TArt::Programmende ? aktion.ziel : QStringLiteral("Taste"))];
}

// Both lists are sorted by pointer value, so only membership is compared here. The order itself is
// checked in Pruefen through erwartet_.geordnet.
void Zufallsbedienungstest::SortierungPruefen(const TVorher& vorher) {
    auto personen = PersonenknotenVomAnfang();
    auto bisher = vorher.personen;
    std::sort(personen.begin(), personen.end());
    std::sort(bisher.begin(), bisher.end());
    Verlangen(personen == bisher, QStringLiteral("Sortieren hat Personen verändert"));
    // The same node must stay current, or none if none was.
    Verlangen(AktuellePerson == (vorher.person >= 0 ? vorher.personen[vorher.person] : nullptr),
              QStringLiteral("Sortieren hat eine andere Person aktuell gemacht"));
    ErsteKlausurPruefen();
    erwartet_.personGezeigt = true;
    const auto& eintraege = rekorder.eintraege();
    // An empty list must have given "War nicht viel zu tun!".
    Verlangen(!vorher.personen.empty() ||
                  std::any_of(eintraege.begin(), eintraege.end(),
                              [](const auto& e) { return e.text == nichtVielZuTun; }),
              QStringLiteral("leere Liste sortiert ohne Meldung"));
    erwartet_.geordnet = true;
}

// A load first switches the sort choice to 0, whether the dialog is answered or cancelled.
void Zufallsbedienungstest::LadenPruefen(const TAktion& aktion, const TVorher& vorher) {
    Verlangen(dialoge.anfragen().size() == vorher.dialoganfragen + 1,
              QStringLiteral("Laden hat den Dialog nicht genau einmal gezeigt"));
    Verlangen(Verwaltung->RaGSortierung->Gewaehlt() == 0,
              QStringLiteral("Laden hat nicht nach Matrikelnummer sortiert"));
    // The sort change must be reported exactly when the choice was not 0 before.
    Verlangen(sortiert_ == (vorher.sortierung != 0),
              QStringLiteral("Laden hat die Sortierung falsch umgestellt"));
    // The empty-list message of that switch is dropped, so only the load's own messages remain.
    std::vector<std::string> texte;
    for (const auto& eintrag : rekorder.eintraege()) {
        if (eintrag.text != nichtVielZuTun) {
            texte.push_back(eintrag.text);
        }
    }
    // If the choice was already 0, nothing may change except the two counters rising by the same
    // amount. Otherwise the result is checked as a sort.
    const auto sortierungOderNichts = [&] {
        if (vorher.sortierung == 0) {
            UnveraendertPruefen(vorher, {}, true);
        } else {
            SortierungPruefen(vorher);
        }
    };
    // An empty answer is a cancelled dialog.
    if (aktion.datei.isEmpty()) {
        Verlangen(texte.empty(), QStringLiteral("abgebrochenes Laden meldet etwas"));
        sortierungOderNichts();
        return;
    }
    // A name known to fail must give exactly its one message and otherwise leave the state as a
    // cancel would.
    if (!ladefehler_.isEmpty()) {
        Verlangen(texte == std::vector<std::string>{ladefehler_.toStdString()},
                  QStringLiteral("Laden meldet nicht: ") + ladefehler_);
        sortierungOderNichts();
        return;
    }
    // A good load must reproduce the collection saved under that name. at() throws when nothing
    // was stored under ladeziel_.
    Verlangen(texte.empty(), QStringLiteral("ein ganzes Paar lädt nicht"));
    const TSammlung& erwartet = paare_.at(*ladeziel_);
    Verlangen(SammlungDerListe() == erwartet,
              QStringLiteral("geladen ist nicht, was gespeichert war"));
    const auto personen = PersonenknotenVomAnfang();
    // The new counter rises by the number of persons loaded and the dispose counter by the number
    // there were before. For example, 3 persons before and 5 loaded give neu+5 and entfernt+3.
    Verlangen(AnzahlNew == vorher.neu + static_cast<std::int32_t>(personen.size()) &&
                  AnzahlDispose ==
                      vorher.entfernt + static_cast<std::int32_t>(vorher.personen.size()),
              QStringLiteral("Zähler nach dem Laden"));
    // The first person becomes current, or none when the pair was empty.
    Verlangen(AktuellePerson == (personen.empty() ? nullptr : personen.front()),
              QStringLiteral("nach dem Laden ist nicht die erste Person aktuell"));
    ErsteKlausurPruefen();
    erwartet_.geordnet = true;
    erwartet_.personGezeigt = true;
    ++statistik_[QStringLiteral("geladen")];
}

void Zufallsbedienungstest::MenuewirkungPruefen(const TAktion& aktion, const TVorher& vorher) {
    const QString& z = aktion.ziel;
    const bool gemeldet = !rekorder.eintraege().empty();
    // Data and counters both unchanged.
    const bool datenGleich =
        Datenbild() == vorher.daten && AnzahlNew == vorher.neu && AnzahlDispose == vorher.entfernt;
    if (z == QLatin1String("MeILaden")) {
        LadenPruefen(aktion, vorher);
        return;
    }
    // No menu command other than loading may change the sort choice.
    Verlangen(!sortiert_, QStringLiteral("die Sortierung hat sich geändert"));
    // Saving shows one dialog and never changes the state. Only its messages depend on the answer.
    if (z == QLatin1String("MeISpeichern")) {
        Verlangen(dialoge.anfragen().size() == vorher.dialoganfragen + 1,
                  QStringLiteral("Speichern hat den Dialog nicht genau einmal gezeigt"));
        UnveraendertPruefen(vorher);
        std::vector<std::string> texte;
        for (const auto& eintrag : rekorder.eintraege()) {
            texte.push_back(eintrag.text);
        }
        // A cancel gives no message, and an empty list gives "Liste ist leer!". A plain name other
        // than "ordner.dat" must save, and is recorded under its full path so a later load can be
        // compared. Any other answer must report failure.
        if (aktion.datei.isEmpty()) {
            Verlangen(texte.empty(), QStringLiteral("abgebrochenes Speichern meldet etwas"));
        } else if (vorher.personen.empty()) {
            Verlangen(texte == std::vector<std::string>{"Liste ist leer!"},
                      QStringLiteral("leere Liste gespeichert"));
        } else if (!aktion.datei.contains(QLatin1Char('/')) &&
                   aktion.datei != QLatin1String("ordner.dat")) {
            Verlangen(texte.empty(), QStringLiteral("Speichern ist misslungen"));
            paare_[pfad(aktion.datei)] = SammlungDerListe();
            ++statistik_[QStringLiteral("gespeichert")];
        } else {
            Verlangen(texte == std::vector<std::string>{"Speichern fehlgeschlagen!"},
                      QStringLiteral("unmögliches Speichern ohne Meldung"));
        }
        return;
    }
    // The guards: a failed one shows its message and changes nothing.
    bool verwehrt = false;
    // The guards read the field texts from before the action, not the buffers. Person commands are
    // refused on an empty EdName; exam editing and deleting on an empty EdFachname or when no exam
    // is current.
    if (z == QLatin1String("MeIBearbeiten") || z == QLatin1String("MeISuchen") ||
        z == QLatin1String("MeIloeschen") || z == QLatin1String("MeIKlausurErfassen")) {
        verwehrt = vorher.name.isEmpty();
    } else if (z == QLatin1String("MeIKlausurBearbeiten") ||
               z == QLatin1String("MeIKlausurLoeschen")) {
        verwehrt = vorher.fach.isEmpty() || vorher.klausur < 0;
    }
    // A message must appear exactly when a guard refused.
    Verlangen(gemeldet == verwehrt, verwehrt ? QStringLiteral("Wächter ohne Meldung")
                                             : QStringLiteral("Meldung ohne Grund"));
    if (verwehrt) {
        UnveraendertPruefen(vorher);
        return;
    }
    ++statistik_[QStringLiteral("ausgeführt: ") + z];
    // Entering a person clears the fields, with the field of study on 8 and both semesters on 0.
    if (z == QLatin1String("MeIErfassen")) {
        Verlangen(datenGleich, QStringLiteral("Erfassen hat Daten verändert"));
        erwartet_.person = TModus::Erfassen;
        erwartet_.personGezeigt = true;
        PersonfelderLeerPruefen();
    } else if (z == QLatin1String("MeIBearbeiten")) {
        Verlangen(datenGleich, QStringLiteral("Bearbeiten hat Daten verändert"));
        erwartet_.person = TModus::Bearbeiten;
        // The commit buttons are enabled only when both name fields held text at the start.
        erwartet_.knoepfeFrei = !vorher.name.isEmpty() && !vorher.vorname.isEmpty();
    } else if (z == QLatin1String("MeISuchen")) {
        UnveraendertPruefen(vorher);
        // Opening the search window changes nothing else.
        erwartet_.sucheOffen = true;
    } else if (z == QLatin1String("MeIKlausurErfassen") ||
               z == QLatin1String("MeIKlausurBearbeiten")) {
        Verlangen(datenGleich, QStringLiteral("der Beginn eines Modus hat Daten verändert"));
        erwartet_.klausur =
            z == QLatin1String("MeIKlausurErfassen") ? TModus::Erfassen : TModus::Bearbeiten;
        erwartet_.klausurknoepfeFrei = false;
    } else if (z == QLatin1String("MeIloeschen")) {
        // The successor becomes current, or the predecessor of the last.
        auto rest = vorher.personen;
        // The guard passed, so a person is current and vorher.person is a valid index. Deleting
        // index 3 of 4 makes index 2 current; index 1 of 4 keeps index 1; the only person leaves
        // -1, so no current person.
        rest.erase(rest.begin() + vorher.person);
        const int neu =
            vorher.person < static_cast<int>(rest.size()) ? vorher.person : vorher.person - 1;
        Verlangen(PersonenknotenVomAnfang() == rest && AnzahlDispose == vorher.entfernt + 1 &&
                      AnzahlNew == vorher.neu,
                  QStringLiteral("Löschen hat nicht genau die gezeigte Person entfernt"));
        Verlangen(AktuellePerson == (neu >= 0 ? rest[neu] : nullptr),
                  QStringLiteral("nach dem Löschen ist die falsche Person aktuell"));
        ErsteKlausurPruefen();
        erwartet_.personGezeigt = true;
    } else if (z == QLatin1String("MeIKlausurLoeschen")) {
        auto rest = vorher.kette;
        rest.erase(rest.begin() + vorher.klausur);
        const int m = static_cast<int>(vorher.kette.size());
        const int i = vorher.klausur;
        // For an exam chain of m entries with index i deleted: m=1 gives no current exam, the last
        // gives i-1, and any other keeps i. For example, m=3 and i=2 gives 1.
        const int neu = m == 1 ? -1 : (i == m - 1 ? i - 1 : i);
        Verlangen(AktuellePerson == vorher.personen[vorher.person] &&
                      KlausurknotenVon(AktuellePerson) == rest &&
                      PersonenknotenVomAnfang() == vorher.personen,
                  QStringLiteral("Klausur löschen hat nicht genau die gezeigte entfernt"));
        Verlangen(AktuelleKlausur == (neu >= 0 ? rest[neu] : nullptr),
                  QStringLiteral("nach dem Löschen ist die falsche Klausur aktuell"));
    }
}

void Zufallsbedienungstest::KnopfwirkungPruefen(const QString& knopf, const TVorher& vorher,
                                                bool gemeldet) {
    // Positions after the action are computed the same way Erfassen computed them before.
    const auto personen = PersonenknotenVomAnfang();
    const int person = Stelle(personen, AktuellePerson);
    const auto kette = AktuellePerson != nullptr ? KlausurknotenVon(AktuellePerson)
                                                 : std::vector<TKlausurKnoten*>{};
    const int klausur = Stelle(kette, AktuelleKlausur);
    const bool datenGleich =
        Datenbild() == vorher.daten && AnzahlNew == vorher.neu && AnzahlDispose == vorher.entfernt;
    // True when an exam mode was expected before this click.
    const bool imKlausurmodus = erwartet_.klausur != TModus::Blaettern;

    // A refused insert (one with a message) must change nothing. A successful one adds exactly one
    // person, raises neu by 1, makes a node current that was not in the old list, and leaves no
    // exam current.
    if (knopf == QLatin1String("BuPersonEinfuegen")) {
        if (gemeldet) {
            Verlangen(datenGleich, QStringLiteral("abgelehnte Person hat Daten verändert"));
            return;
        }
        Verlangen(personen.size() == vorher.personen.size() + 1 && AnzahlNew == vorher.neu + 1 &&
                      Stelle(vorher.personen, AktuellePerson) < 0,
                  QStringLiteral("die neue Person ist nicht neu in der Liste"));
        Verlangen(AktuelleKlausur == nullptr, QStringLiteral("neue Person mit Klausur"));
        erwartet_.person = TModus::Blaettern;
        // The new person is expected in its sorted place.
        erwartet_.geordnet = true;
    } else if (knopf == QLatin1String("BuPersonAendern")) {
        if (gemeldet) {
            Verlangen(datenGleich, QStringLiteral("abgelehnte Änderung hat Daten verändert"));
            return;
        }
        Verlangen(personen == vorher.personen && person == vorher.person && kette == vorher.kette &&
                      klausur == vorher.klausur,
                  QStringLiteral("Person ändern hat mehr als den Satz verändert"));
        erwartet_.person = TModus::Blaettern;
        erwartet_.geordnet = false; // a changed number or name keeps its place
    } else if (knopf == QLatin1String("BuVerwerfen")) {
        Verlangen(datenGleich, QStringLiteral("Verwerfen hat Daten verändert"));
        erwartet_.person = TModus::Blaettern;
        erwartet_.personGezeigt = true;
    } else if (knopf == QLatin1String("Buvor") || knopf == QLatin1String("Buzurueck")) {
        const int schritt = knopf == QLatin1String("Buvor") ? 1 : -1;
        Verlangen(personen == vorher.personen && person == vorher.person + schritt,
                  QStringLiteral("nicht zum Nachbarn gegangen"));
        ErsteKlausurPruefen();
        erwartet_.personGezeigt = true;
        // A person step during an exam mode makes the exam arrows follow the exams again.
        if (imKlausurmodus) {
            erwartet_.klausurknoepfeFrei = true;
        }
    } else if (knopf == QLatin1String("BuKlausurEinfuegen")) {
        if (gemeldet) {
            Verlangen(datenGleich, QStringLiteral("abgelehnte Klausur hat Daten verändert"));
            return;
        }
        auto ohneNeue = kette;
        if (klausur >= 0) {
            ohneNeue.erase(ohneNeue.begin() + klausur);
        }
        Verlangen(personen == vorher.personen && person == vorher.person &&
                      klausur == vorher.klausur + 1 && ohneNeue == vorher.kette,
                  QStringLiteral("die neue Klausur steht nicht hinter der gezeigten"));
        erwartet_.klausur = TModus::Blaettern;
    } else if (knopf == QLatin1String("BuKlausuraendern")) {
        if (gemeldet) {
            Verlangen(datenGleich, QStringLiteral("abgelehnte Änderung hat Daten verändert"));
            return;
        }
        Verlangen(personen == vorher.personen && person == vorher.person && kette == vorher.kette &&
                      klausur == vorher.klausur && klausur >= 0,
                  QStringLiteral("Klausur ändern hat mehr als den Satz verändert"));
        erwartet_.klausur = TModus::Blaettern;
    } else if (knopf == QLatin1String("BuKlausurVerwerfen")) {
        Verlangen(datenGleich, QStringLiteral("Verwerfen hat Daten verändert"));
        erwartet_.klausur = TModus::Blaettern;
    } else if (knopf == QLatin1String("BuKlausurVor") ||
               knopf == QLatin1String("BuKlausurZurueck")) {
        // Same person and chain, and the exam index moves by exactly one.
        const int schritt = knopf == QLatin1String("BuKlausurVor") ? 1 : -1;
        Verlangen(personen == vorher.personen && person == vorher.person && kette == vorher.kette &&
                      klausur == vorher.klausur + schritt,
                  QStringLiteral("nicht zur Nachbarklausur gegangen"));
    } else if (knopf == QLatin1String("BuSuchen")) {
        std::optional<std::int32_t> nummer;
        try {
            nummer = plattform::TextZuGanzzahl(vorher.suchtext.toStdString());
        } catch (const plattform::EKonvertierungsfehler&) {
        }
        // Without a valid number the window stays open, a message is required and nothing may
        // change.
        if (!nummer) {
            // The window stays open for the user to correct the number.
            Verlangen(gemeldet, QStringLiteral("keine Zahl, aber keine Meldung"));
            UnveraendertPruefen(vorher);
            return;
        }
        // With a valid number the search window closes, found or not.
        erwartet_.sucheOffen = false;
        // The first person in list order with that number.
        const auto gefunden = std::find_if(
            vorher.personen.begin(), vorher.personen.end(),
            [&](const TPersonKnoten* k) { return k->Daten.Matrikelnummer == *nummer; });
        if (gefunden == vorher.personen.end()) {
            Verlangen(gemeldet && datenGleich,
                      QStringLiteral("nicht gefunden, aber nicht gemeldet oder etwas verändert"));
            return;
        }
        Verlangen(!gemeldet && personen == vorher.personen && AktuellePerson == *gefunden,
                  QStringLiteral("die Suche hat nicht die erste Person dieser Nummer gezeigt"));
        ErsteKlausurPruefen();
        erwartet_.personGezeigt = true;
    } else if (knopf == QLatin1String("BuAbbrechen")) {
        erwartet_.sucheOffen = false;
        UnveraendertPruefen(vorher);
    } else {
        Verlangen(false, QStringLiteral("unerwarteter Knopf gedrückt: ") + knopf);
    }
}

void Zufallsbedienungstest::ModusPruefen() {
    const TModus p = erwartet_.person;
    const TModus k = erwartet_.klausur;
    const bool personBlaettern = p == TModus::Blaettern;
    const bool klausurBlaettern = k == TModus::Blaettern;
    const bool blaettern = personBlaettern && klausurBlaettern;
    // The person side and the exam side are never both in a mode.
    Verlangen(personBlaettern || klausurBlaettern, QStringLiteral("beide Seiten in einem Modus"));
    const auto soll = [this](const QString& was, bool ist, bool sollWert) {
        Verlangen(ist == sollWert, was + (sollWert ? QStringLiteral(" sollte sein")
                                                   : QStringLiteral(" sollte nicht sein")));
    };
    // The person fields are read-only exactly while persons are browsed.
    for (const char* name : {"MaEMatrikelnummer", "EdName", "EdVorname", "EdStrasseHausnr",
                             "MaEPLZ", "EdWohnort", "MaETelefonnummer", "EdEMail"}) {
        soll(QString::fromLatin1(name) + QStringLiteral(" nur lesbar"),
             static_cast<QLineEdit&>(steuer(QString::fromLatin1(name))).isReadOnly(),
             personBlaettern);
    }
    for (const char* name : {"SpEVerwaltungssemester", "SpEFachsemester"}) {
        soll(QString::fromLatin1(name) + QStringLiteral(" nur lesbar"),
             static_cast<QAbstractSpinBox&>(steuer(QString::fromLatin1(name))).isReadOnly(),
             personBlaettern);
    }
    // The exam fields are read-only exactly while exams are browsed.
    for (const char* name : {"EdFachname", "MaEDatum", "MaEPunkte"}) {
        soll(QString::fromLatin1(name) + QStringLiteral(" nur lesbar"),
             static_cast<QLineEdit&>(steuer(QString::fromLatin1(name))).isReadOnly(),
             klausurBlaettern);
    }
    // The field of study is enabled only in a person mode.
    soll(QStringLiteral("RaGFachrichtung frei"), Verwaltung->RaGFachrichtung->isEnabled(),
         !personBlaettern);
    const TNachbarn pn = PersonNachbarn();
    const TNachbarn kn = KlausurNachbarn();
    // The exam arrows are enabled while persons are browsed, and either exams are browsed too or a
    // person step has re-enabled them during an exam mode.
    const bool klausurknoepfe =
        personBlaettern && (klausurBlaettern || erwartet_.klausurknoepfeFrei);
    const auto frei = [this](const char* name) {
        return steuer(QString::fromLatin1(name)).isEnabled();
    };
    const auto sichtbar = [this](const char* name) {
        return steuer(QString::fromLatin1(name)).isVisible();
    };
    // Each arrow is enabled only when a neighbour exists on its side.
    soll(QStringLiteral("Buzurueck frei"), frei("Buzurueck"), personBlaettern && pn.Vorgaenger);
    soll(QStringLiteral("Buvor frei"), frei("Buvor"), personBlaettern && pn.Nachfolger);
    soll(QStringLiteral("BuKlausurZurueck frei"), frei("BuKlausurZurueck"),
         klausurknoepfe && kn.Vorgaenger);
    soll(QStringLiteral("BuKlausurVor frei"), frei("BuKlausurVor"),
         klausurknoepfe && kn.Nachfolger);
    // Each commit button is visible only in its mode, and each discard button in either mode of
    // its side.
    soll(QStringLiteral("BuPersonEinfuegen sichtbar"), sichtbar("BuPersonEinfuegen"),
         p == TModus::Erfassen);
    soll(QStringLiteral("BuPersonAendern sichtbar"), sichtbar("BuPersonAendern"),
         p == TModus::Bearbeiten);
    soll(QStringLiteral("BuVerwerfen sichtbar"), sichtbar("BuVerwerfen"), !personBlaettern);
    soll(QStringLiteral("BuKlausurEinfuegen sichtbar"), sichtbar("BuKlausurEinfuegen"),
         k == TModus::Erfassen);
    soll(QStringLiteral("BuKlausuraendern sichtbar"), sichtbar("BuKlausuraendern"),
         k == TModus::Bearbeiten);
    soll(QStringLiteral("BuKlausurVerwerfen sichtbar"), sichtbar("BuKlausurVerwerfen"),
         !klausurBlaettern);
    // Both person commit buttons follow erwartet_.knoepfeFrei, whether or not they are visible.
    soll(QStringLiteral("BuPersonEinfuegen frei"), frei("BuPersonEinfuegen"),
         erwartet_.knoepfeFrei);
    soll(QStringLiteral("BuPersonAendern frei"), frei("BuPersonAendern"), erwartet_.knoepfeFrei);
    // Menus, loading, saving and the sort choice are enabled only while both sides browse.
    soll(QStringLiteral("Menü Person frei"), Verwaltung->MeIPerson->menuAction()->isEnabled(),
         blaettern);
    soll(QStringLiteral("Menü Klausur frei"), Verwaltung->MeIKlausur->menuAction()->isEnabled(),
         blaettern);
    soll(QStringLiteral("Laden frei"), Verwaltung->MeILaden->isEnabled(), blaettern);
    soll(QStringLiteral("Speichern frei"), Verwaltung->MeISpeichern->isEnabled(), blaettern);
    soll(QStringLiteral("Sortierung frei"), Verwaltung->RaGSortierung->isEnabled(), blaettern);
    // Never locked.
    soll(QStringLiteral("Menü Datei frei"), Verwaltung->MeIDatei->menuAction()->isEnabled(), true);
    // Quitting through the menu or the close button must stay available in every mode.
    soll(QStringLiteral("Programmende frei"), Verwaltung->MeIProgrammende->isEnabled(), true);
    soll(QStringLiteral("Schließen frei"), frei("BiBSchliessen") && sichtbar("BiBSchliessen"),
         true);
}

// The masked fields must read as their blank masks and the text fields as empty. The radio group
// must show the given index, and both semester fields must show 0.
void Zufallsbedienungstest::PersonfelderLeerPruefen(int fachrichtung) {
    auto& f = *Verwaltung;
    for (const plattform::TMaskenFeld* feld : {f.MaEMatrikelnummer, f.MaEPLZ, f.MaETelefonnummer}) {
        Verlangen(feld->Text() == LeerText(*feld),
                  feld->objectName() + QStringLiteral(" nicht leer"));
    }
    for (const QString& name : personTextfelder) {
        Verlangen(static_cast<QLineEdit&>(steuer(name)).text().isEmpty(),
                  name + QStringLiteral(" nicht leer"));
    }
    Verlangen(f.RaGFachrichtung->Gewaehlt() == fachrichtung &&
                  f.SpEVerwaltungssemester->Wert() == 0 && f.SpEFachsemester->Wert() == 0,
              QStringLiteral("leere Personenfelder zeigen nicht Fachrichtung %1, 0, 0")
                  .arg(fachrichtung));
}

// EdFachname empty, and the date and points fields equal to their blank masks.
void Zufallsbedienungstest::KlausurfelderLeerPruefen() {
    auto& f = *Verwaltung;
    Verlangen(f.EdFachname->text().isEmpty() && f.MaEDatum->Text() == LeerText(*f.MaEDatum) &&
                  f.MaEPunkte->Text() == LeerText(*f.MaEPunkte),
              QStringLiteral("die Klausurfelder sind nicht leer"));
}

// What the fields show matches the buffers wherever the window shows them; after a commit the
// fields keep the text as typed, so a field matches when it reads back as the stored value.
void Zufallsbedienungstest::AnzeigePruefen() {
    // The date separator of the current locale, needed to build mask engines like the real fields.
    auto& f = *Verwaltung;
    const QChar trenner = QChar::fromLatin1(plattform::Datumsformat().Trenner);
    // While a person is entered, the exam fields are blank. While exams are browsed, they show
    // KlausurPuffer, or blanks when its subject is empty.
    if (erwartet_.person == TModus::Erfassen) {
        KlausurfelderLeerPruefen();
    } else if (erwartet_.klausur == TModus::Blaettern) {
        const TKlausur& k = KlausurPuffer;
        if (k.Fachname.leer()) {
            KlausurfelderLeerPruefen();
        } else {
            // Compared after the same 30-character conversion the record applies.
            Verlangen(Kurz30(f.EdFachname->text()) == k.Fachname.str(),
                      QStringLiteral("EdFachname zeigt nicht KlausurPuffer"));
            const QString datum = f.MaEDatum->Text();
            // The date matches when it equals the buffer's date formatted and put through the
            // mask, or when the shown text parses to the same date as it was typed.
            plattform::TMaskenEngine gezeigt(f.MaEDatum->vorlage(), trenner);
            gezeigt.TextSetzen(
                QString::fromStdString(plattform::DatumZuText(k.Datum, plattform::Datumsformat())));
            bool gleich = datum == gezeigt.Text();
            try {
                gleich = gleich || plattform::TextZuDatum(datum.toStdString(),
                                                          plattform::Datumsformat()) == k.Datum;
            } catch (const plattform::EKonvertierungsfehler&) {
            }
            Verlangen(gleich, QStringLiteral("MaEDatum zeigt nicht KlausurPuffer: ") + datum);
            bool punkte = false;
            try {
                // The points match when the field's text parses to the stored number; any text
                // that fails to parse does not match.
                punkte = plattform::TextZuGanzzahl(f.MaEPunkte->Text().toStdString()) == k.Punkte;
            } catch (const plattform::EKonvertierungsfehler&) {
            }
            Verlangen(punkte, QStringLiteral("MaEPunkte zeigt nicht KlausurPuffer: ") +
                                  f.MaEPunkte->Text());
        }
    }
    // The person fields are checked only while persons are browsed.
    if (erwartet_.person != TModus::Blaettern) {
        return;
    }
    // EdName is empty exactly when no person is current or the current person has no name.
    Verlangen(f.EdName->text().isEmpty() ==
                  (AktuellePerson == nullptr || AktuellePerson->Daten.Name.leer()),
              QStringLiteral("EdName leer, obwohl eine Person mit Namen gezeigt wird, oder "
                             "umgekehrt"));
    const TPerson& p = PersonPuffer;
    if (p.Name.leer()) {
        // The field of study of blank fields is 0 until the program has shown or cleared the
        // person fields, and 8 from then on.
        PersonfelderLeerPruefen(erwartet_.personGezeigt ? 8 : 0);
        return;
    }
    bool nummer = false;
    try {
        QString text = f.MaEMatrikelnummer->Text();
        // Trailing spaces of the mask are dropped before the number is parsed.
        while (text.endsWith(QLatin1Char(' '))) {
            text.chop(1);
        }
        nummer = plattform::TextZuGanzzahl(text.toStdString()) == p.Matrikelnummer;
    } catch (const plattform::EKonvertierungsfehler&) {
    }
    Verlangen(nummer, QStringLiteral("MaEMatrikelnummer zeigt nicht PersonPuffer: ") +
                          f.MaEMatrikelnummer->Text());
    // The five text fields, each compared after the record's 30-character conversion.
    const std::pair<const QLineEdit*, const TKurzString<30>*> texte[] = {
        {f.EdName, &p.Name},
        {f.EdVorname, &p.Vorname},
        {f.EdStrasseHausnr, &p.StrasseHausnr},
        {f.EdWohnort, &p.Wohnort},
        {f.EdEMail, &p.EMail}};
    for (const auto& [feld, wert] : texte) {
        Verlangen(Kurz30(feld->text()) == wert->str(),
                  feld->objectName() + QStringLiteral(" zeigt nicht PersonPuffer"));
    }
    // The stored postcode is put into a fresh mask. Only the first 10 of the field's 11 characters
    // are compared.
    plattform::TMaskenEngine plz(f.MaEPLZ->vorlage(), trenner);
    plz.TextSetzen(plattform::AusWindows1252(p.PLZ.text()));
    Verlangen(f.MaEPLZ->Text().left(10) == plz.Text().left(10),
              QStringLiteral("MaEPLZ zeigt nicht PersonPuffer: ") + f.MaEPLZ->Text());
    plattform::TMaskenEngine telefon(f.MaETelefonnummer->vorlage(), trenner);
    // The stored phone number is laid onto a fresh mask. Only the first 30 of the field's 35
    // characters are compared.
    telefon.TextAuflegen(plattform::AusWindows1252(p.Telefonnummer.text()));
    Verlangen(f.MaETelefonnummer->Text().left(30) == telefon.Text().left(30),
              QStringLiteral("MaETelefonnummer zeigt nicht PersonPuffer: ") +
                  f.MaETelefonnummer->Text());
    // A stored field of study above 8 must show as 8.
    Verlangen(f.RaGFachrichtung->Gewaehlt() == std::min<int>(p.Fachrichtung, 8),
              QStringLiteral("RaGFachrichtung zeigt nicht PersonPuffer"));
    // The shown value is clamped to 0 to 20 and the stored one capped at 20. A stored 25 therefore
    // passes whether the field shows 25 or 20.
    Verlangen(std::clamp(f.SpEVerwaltungssemester->Wert(), 0, 20) ==
                      std::min<int>(p.Verwaltungssemester, 20) &&
                  std::clamp(f.SpEFachsemester->Wert(), 0, 20) == std::min<int>(p.Fachsemester, 20),
              QStringLiteral("die Semesterfelder zeigen nicht PersonPuffer"));
}

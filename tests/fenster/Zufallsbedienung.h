#pragma once
// Seeded random user actions on the main window and the search window, each followed by the
// checks of everything the program guarantees between two actions. The user does only what a
// user can: menu commands while their menu and item are enabled, clicks on visible and enabled
// controls, keys into whatever has the focus; messages and file dialogs are answered through
// their seams. Now and then the user follows a plan (enter a person, change an exam, search
// for a number, ...) so that the random actions reach every state; any action of such a plan
// may fail or be interrupted by another.

#include "Fensterbild.h"
#include "Suchfenster.h"

#include <QLocale>
#include <QTemporaryDir>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

enum class TArt {
    Menue,               // a menu command
    Knopf,               // a mouse click on a button
    Kuerzel,             // Alt and a letter: a button's keyboard accelerator
    Option,              // a mouse click on an option of a radio group
    FeldKlick,           // a mouse click into a field
    Flaeche,             // a mouse click on the main window where no control is
    Tippen,              // text typed key by key into the control that has the focus
    Taste,               // one key, with modifiers, into the control that has the focus
    Einfuegen,           // text put on the clipboard and pasted with Ctrl+V
    Kontextmenue,        // text put on the clipboard and pasted from the field's context menu
    Schliessanforderung, // the window manager's close request to the search window
    Minimieren,          // the window manager minimises the search window
    GesperrtKlicken,     // a click on the main window while the search window disables it
    Programmende, // the close button (click or Alt+S), the main window's close box, "Programmende"
};

// The kind's name, as the run reports it.
QString Artname(TArt art);

struct TAktion {
    explicit TAktion(TArt art_, QString ziel_ = {})
        : art(art_)
        , ziel(std::move(ziel_)) {}

    TArt art;
    QString ziel;          // object name of the menu item, button, radio group or field
    QString text;          // what is typed or pasted
    int zahl = 0;          // the option's index; the key
    bool ersetzen = false; // typing replaces the field's whole text (Home, Shift+End, Delete)
    Qt::KeyboardModifiers umschalter = Qt::NoModifier;
    QString datei; // the file dialog's answer: a name in the folder; empty, cancel

    QString beschreibung() const;
};

class Zufallsbedienungstest : public Suchtest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `anzahl` actions chosen with `saat`, checking after each; stops at the first check
    // that fails and reports it with the actions that led there.
    void Laufen(std::uint64_t saat, long anzahl);

    // The collection of a pair as the file images of each person with its exams, sorted: what a
    // load of that pair must give, in any order of equal numbers.
    using TSammlung = std::vector<std::string>;

private:
    struct TErwartet {
        TModus person = TModus::Blaettern;
        TModus klausur = TModus::Blaettern;
        bool sucheOffen = false;
        bool knoepfeFrei = true; // "Person &einfügen"/"&ändern", as the last "Bearbeiten" set them
        bool klausurknoepfeFrei = false; // exam "<" ">" follow the exams again during an exam mode
        bool geordnet = true;            // the list is in the order of the sort choice
        // The program has shown or cleared the person fields; until then the field of study
        // shows the form's first item, afterwards blank fields show the last.
        bool personGezeigt = false;
        QString neu, entfernt; // the counter labels
    };

    struct TVorher {
        std::string daten;
        TPerson personPuffer;
        TKlausur klausurPuffer;
        TPersonKnoten* aktuellePerson = nullptr;
        TKlausurKnoten* aktuelleKlausur = nullptr;
        std::vector<TSteuerbild> haupt, suche;
        std::vector<TPersonKnoten*> personen;
        int person = -1;
        std::vector<TKlausurKnoten*> kette; // the current person's exams
        int klausur = -1;
        QString name, vorname, fach, suchtext;
        QWidget* fokus = nullptr;
        bool fokusNurLesen = false;
        int spinWert = 0; // the value of the spin field that has the focus
        int sortierung = 0;
        bool sucheOffen = false;
        std::size_t dialoganfragen = 0;
        std::int32_t neu = 0, entfernt = 0;
    };

    // Choosing actions.
    TAktion NaechsteAktion();
    TAktion EinzelneAktion();
    void VorhabenPlanen();
    int Zahl(int von, int bis);
    bool Chance(int prozent);
    QString SinnvollerText(const QString& feld);
    QString Zufallstext();
    QString Datumstext(int tag, int monat, int jahr) const;
    QString Ladename();
    QString Speichername();

    // Counting what the run reached.
    void Zaehlen(const TAktion& aktion, bool moeglich);

    // Doing them. An action that can end the program runs in an event loop of its own, whose
    // result is kept; a closed main window is shown again to go on with the same state.
    bool Ausfuehren(const TAktion& aktion);
    bool Tun(const TAktion& aktion, QWidget* fokus);
    int Ereignisschleife(const std::function<void()>& tun);
    void Beruhigen();
    void ZeichenSenden(QWidget& steuer, const QString& zeichen);
    void Laden(const QString& datei);
    void BeschaedigtesPaarSchreiben();

    // Checking.
    TVorher Erfassen() const;
    void Pruefen(const TAktion& aktion, const TVorher& vorher, bool moeglich);
    void Verlangen(bool bedingung, const QString& was);
    bool MeldungenPruefen(const TAktion& aktion, const TVorher& vorher);
    void WirkungPruefen(const TAktion& aktion, const TVorher& vorher, bool moeglich);
    void MenuewirkungPruefen(const TAktion& aktion, const TVorher& vorher);
    void KnopfwirkungPruefen(const QString& knopf, const TVorher& vorher, bool gemeldet);
    void EndePruefen(const TAktion& aktion, const TVorher& vorher);
    void ModusPruefen();
    void AnzeigePruefen();
    void PersonfelderLeerPruefen(int fachrichtung = 8);
    void KlausurfelderLeerPruefen();
    void ErsteKlausurPruefen();
    // Nothing changed but the controls named in `ausser`; with `zaehlerWachsen` both counters
    // may have risen by the same number (a failed load allocates and releases what it read).
    void UnveraendertPruefen(const TVorher& vorher, const QStringList& ausser = {},
                             bool zaehlerWachsen = false);
    void SortierungPruefen(const TVorher& vorher);
    void LadenPruefen(const TAktion& aktion, const TVorher& vorher);

    QWidget& steuer(const QString& name);
    QString pfad(const QString& name) const { return ordner_.filePath(name); }
    static TSammlung SammlungDerListe();

    std::mt19937_64 zufall_;
    std::deque<TAktion> vorhaben_;
    TErwartet erwartet_;
    QTemporaryDir ordner_;
    std::map<QString, TSammlung> paare_; // the pairs on disk that load, by person file name
    std::optional<QString> ladeziel_;    // the name answered to the last "Laden"
    QString ladefehler_;                 // the message a load of that name must give, if any
    std::vector<QString> geklickt_;      // buttons clicked during the action
    bool kuerzelFrei_ = false;           // the accelerator's button was there to be pressed
    bool sortiert_ = false;              // the sort choice changed during the action
    std::optional<int> ende_;            // the result of the action's own event loop
    bool endeGeschlossen_ = false;       // the main window was closed within it
    std::map<QString, QWidget*> steuer_;
    QString befund_;                    // the first failed check of the action
    std::map<QString, long> statistik_; // what the run reached, reported at its end
    QLocale vorher_;
};

#pragma once
// The main window: one person and that person's current exam at a time, the menus, the
// navigation and the commit buttons. No variable holds the mode: it is the combination of
// read-only, enabled and visible states that the shared operations switch as groups.

#include "gui/Dateidialog.h"

#include "ui_Verwaltung.h"

#include <QMainWindow>

class TVerwaltung : public QMainWindow, public Ui::TVerwaltung {
    Q_OBJECT

public:
    explicit TVerwaltung(QWidget* eltern = nullptr);

    // Shared operations of the controls.
    void Navigation_aktualisieren();
    void KlausurNavigation_aktualisieren();
    void PersonBox_leeren();
    void PersonBox_sperren(bool sperren);
    void KlausurBox_leeren();
    void KlausurBox_sperren(bool sperren);
    void Klausur_in_Edit();
    void Menue_sperren(bool sperren);
    void Navigation_sperren(bool sperren);

    // The person side.
    bool Person_in_Edit();
    // With `gespeichertesTelefonBehalten`, a telephone field that still reads as the stored
    // text is shown keeps that text, wherever its characters stand.
    void Edit_in_Person(bool gespeichertesTelefonBehalten = false);
    void PersonKnoepfe_pruefen();
    bool Name_pruefen();
    bool Matrikelnummer_pruefen();

    // The exam side. With `gespeichertesDatumBehalten`, a date field that still reads as the
    // stored date is shown keeps that date, whatever its century or value.
    void Edit_in_Klausur(bool gespeichertesDatumBehalten = false);
    bool Klausur_pruefen();

    // Event handlers.
    void FormCreate();
    void FormClick();
    void MeIProgrammendeClick();
    void MeIErfassenClick();
    void MeIBearbeitenClick();
    void BuPersonEinfuegenClick();
    void BuPersonAendernClick();
    void BuVerwerfenClick();
    void BuvorClick();
    void BuzurueckClick();
    void MeIloeschenClick();
    void RaGSortierungClick();
    void MeILadenClick();
    void MeISpeichernClick();
    void MeISuchenClick();
    void MeIKlausurErfassenClick();
    void MeIKlausurBearbeitenClick();
    void MeIKlausurLoeschenClick();
    void BuKlausurEinfuegenClick();
    void BuKlausuraendernClick();
    void BuKlausurVerwerfenClick();
    void BuKlausurZurueckClick();
    void BuKlausurVorClick();

    // The two file dialogs; each remembers the name chosen last.
    plattform::TDateidialog OpDQuelldatei;
    plattform::TDateidialog SaDZieldatei;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void closeEvent(QCloseEvent* ereignis) override;

private:
    void Einrichten();
    void TabfolgeSetzen();
    void Verbinden();

    bool klickBegonnen_ = false; // a press on the empty client area, waiting for its release
};

// The one main window.
extern TVerwaltung* Verwaltung;

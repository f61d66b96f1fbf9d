#pragma once
// Helpers for window tests. The test executable's main (in this library) has already set the
// offscreen platform and constructed the application object.

#include "gui/Dateidialog.h"
#include "gui/Signalton.h"

#include <QByteArray>
#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

class QWidget;

// Failed comparisons show texts as text.
void PrintTo(const QString& text, std::ostream* aus);

// The whole file `pfad` written or read; a failure fails the test.
void DateiSchreiben(const QString& pfad, const QByteArray& inhalt);
QByteArray DateiLesen(const QString& pfad);

// Counts the beeps instead of sounding them; restores the previous binding when destroyed.
class Signaltonzaehler {
public:
    Signaltonzaehler();
    ~Signaltonzaehler();
    Signaltonzaehler(const Signaltonzaehler&) = delete;
    Signaltonzaehler& operator=(const Signaltonzaehler&) = delete;

    int anzahl() const { return anzahl_; }

private:
    int anzahl_ = 0;
    plattform::TSignaltongeber vorher_;
};

// Answers the file dialogs instead of showing them: each request takes the next answer (a
// file name, or nothing for a cancel; a cancel once the answers run out) and is recorded.
class Dateidialogantwort {
public:
    explicit Dateidialogantwort(std::deque<std::optional<QString>> antworten = {});
    ~Dateidialogantwort();
    Dateidialogantwort(const Dateidialogantwort&) = delete;
    Dateidialogantwort& operator=(const Dateidialogantwort&) = delete;

    void antworten(std::optional<QString> antwort) { antworten_.push_back(std::move(antwort)); }
    const std::vector<plattform::TDateidialog>& anfragen() const { return anfragen_; }

private:
    std::deque<std::optional<QString>> antworten_;
    std::vector<plattform::TDateidialog> anfragen_;
    plattform::TDateiwahl vorher_;
};

// Shows `fenster`, makes it the active window and waits until it is; false if it never is.
bool FensterAktivieren(QWidget& fenster);

// Types `text` into `widget` key by key, umlauts and all (QTest::keyClicks knows ASCII only).
void Tippen(QWidget& widget, const QString& text);

// Opens the context menu of `feld` and chooses the entry captioned `eintrag`; false when the
// menu has no such enabled entry (the menu is then closed without a choice). Afterwards the
// field's window is the active one again, as on a desktop.
bool KontextmenueWaehlen(QWidget& feld, const QString& eintrag);

// Answers the next modal dialog (a message box, a file dialog) from within its own event loop
// by calling `antwort` with it.
void NaechstenDialogBeantworten(std::function<void(QWidget& dialog)> antwort);

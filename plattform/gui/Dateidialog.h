#pragma once
// The standard file-open and file-save dialogs behind a seam that tests answer.

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace plattform {

struct TDateidialog {
    bool speichern = false;      // a save dialog; otherwise an open dialog
    QString filter;              // "label|pattern|label|pattern...", patterns ";"-separated
    QString standarderweiterung; // e.g. "*.dat": appended to a name without one
    QString bisher;              // the name chosen last time, offered again
};

// Shows the dialog (modal over `eltern`) and returns the full name of the chosen file, or
// nothing when the user cancelled. No question before overwriting, no demand that the file
// exists, no title or start folder of its own.
std::optional<QString> DateiWaehlen(QWidget* eltern, const TDateidialog& dialog);

using TDateiwahl = std::function<std::optional<QString>(QWidget*, const TDateidialog&)>;

// Binds what `DateiWaehlen` does; returns the one bound before. An empty function restores
// the real dialog.
TDateiwahl DateidialogBinden(TDateiwahl wahl);

// The filter in Qt's form ("label (patterns)", one per entry).
QStringList Namensfilter(const QString& filter);

} // namespace plattform

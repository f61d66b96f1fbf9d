#pragma once
// Pictures of what a command can change: the working state (every node with its address and
// bytes, the cursors, both buffers) and every control of a window (text, choice,
// enabled, visible, read-only). A picture taken before a command and one taken after show
// whether the command changed something, and what it changed first.

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class QWidget;

// The lists (every node with its address and bytes), the cursors and both buffers as one string
// of bytes: equal exactly when nothing of them changed. The counters are not part of it.
std::string Datenbild();

struct TSteuerbild {
    QString name; // the object name, or the class and a number for controls without one
    QString wert;
};

// Every control of `fenster` with its text or choice and whether it is enabled, visible and
// read-only within the window (so that disabling or hiding the whole window changes nothing
// here). Controls named in `ohne`, and their own parts, are left out.
std::vector<TSteuerbild> Fensterbild(const QWidget& fenster, const QStringList& ohne = {});

// The first control that differs, with both values; empty when none does. Controls named in
// `ausser` may differ.
QString ErsterUnterschied(const std::vector<TSteuerbild>& vorher,
                          const std::vector<TSteuerbild>& nachher, const QStringList& ausser = {});

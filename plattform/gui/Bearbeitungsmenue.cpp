/*
 * Builds a context menu from callbacks, shows it modally at a global point, and deletes it
 * afterwards. An entry is left out when its callback is empty. Undo, cut, paste and delete appear
 * only for writable fields.
 */
#include "Bearbeitungsmenue.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPointer>

namespace plattform {

namespace {

void Eintrag(QMenu& menue, const QString& text, bool an, const std::function<void()>& befehl) {
    if (!befehl) {
        return;
    }
    QAction* aktion = menue.addAction(text);
    aktion->setEnabled(an);
    // The menu is the connection's context object, so the connection ends when the menu is
    // deleted.
    QObject::connect(aktion, &QAction::triggered, &menue, befehl);
}

} // namespace

void BearbeitungsmenueZeigen(QWidget* feld, const QPoint& ort,
                             const TBearbeitungsbefehle& befehle) {
    // The QPointer turns null if the menu dies with its parent field while exec runs, and deleting
    // null does nothing.
    QPointer<QMenu> menue = new QMenu(feld);
    // Paste is enabled only when the clipboard holds text.
    const bool ablage = !QApplication::clipboard()->text().isEmpty();
    if (befehle.schreibbar) {
        Eintrag(*menue, QStringLiteral("&Rückgängig"), befehle.rueckgaengigMoeglich,
                befehle.rueckgaengig);
        menue->addSeparator();
        Eintrag(*menue, QStringLiteral("&Ausschneiden"), befehle.auswahl, befehle.ausschneiden);
    }
    Eintrag(*menue, QStringLiteral("&Kopieren"), befehle.auswahl, befehle.kopieren);
    if (befehle.schreibbar) {
        Eintrag(*menue, QStringLiteral("&Einfügen"), ablage, befehle.einfuegen);
        Eintrag(*menue, QStringLiteral("&Löschen"), befehle.auswahl, befehle.loeschen);
    }
    menue->addSeparator();
    // Select all is always enabled, but it still appears only when its callback is set.
    Eintrag(*menue, QStringLiteral("Alles &markieren"), true, befehle.allesMarkieren);
    menue->exec(ort);
    delete menue;
}

} // namespace plattform

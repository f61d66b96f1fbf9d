/*
 * Application object that adds two things to QApplication: a global key filter that lets Enter
 * press a focused push button outside dialogs, and a catch for std::exception around event
 * delivery.
 */
#include "Anwendung.h"

#include "Fehlerbericht.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

namespace plattform {

TAnwendung::TAnwendung(int& argc, char** argv)
    : QApplication(argc, argv) {
    // A filter installed on the application sees events for every object before their own handlers
    // do.
    installEventFilter(this);
}

bool TAnwendung::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (ereignis->type() == QEvent::KeyPress) {
        const auto* taste = static_cast<QKeyEvent*>(ereignis);
        auto* knopf = qobject_cast<QPushButton*>(objekt);
        const bool eingabetaste = taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter;
        // Enter on the number pad carries KeypadModifier, so that modifier is removed before the
        // plain-press test.
        const auto zusatz = taste->modifiers() & ~Qt::KeypadModifier;
        if (eingabetaste && zusatz == Qt::NoModifier && knopf != nullptr && knopf->hasFocus() &&
            knopf->isEnabled() && qobject_cast<QDialog*>(knopf->window()) == nullptr) {
            knopf->animateClick();
            return true;
        }
    }
    return QApplication::eventFilter(objekt, ereignis);
}

bool TAnwendung::notify(QObject* empfaenger, QEvent* ereignis) {
    try {
        return QApplication::notify(empfaenger, ereignis);
    } catch (const std::exception& fehler) {
        FehlerBerichten(fehler.what());
        // The event counts as not handled once the exception has been reported.
        return false;
    }
}

} // namespace plattform

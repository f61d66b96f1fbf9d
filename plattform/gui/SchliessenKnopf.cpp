/*
 * A push button that closes its top-level window when clicked and handles its own accelerator
 * without taking the focus.
 */
#include "SchliessenKnopf.h"

#include <QShortcutEvent>
#include <QStyle>

namespace plattform {

TSchliessenKnopf::TSchliessenKnopf(QWidget* eltern)
    : QPushButton(eltern) {
    setText(QStringLiteral("&Schließen"));
    setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton, nullptr, this));
    setFocusPolicy(Qt::TabFocus);
    // close() lets the window's close handling run, so the window may still refuse to close.
    connect(this, &QPushButton::clicked, this, [this] { window()->close(); });
}

bool TSchliessenKnopf::event(QEvent* ereignis) {
    if (ereignis->type() == QEvent::Shortcut) {
        // QPushButton would take the focus first.
        if (!static_cast<QShortcutEvent*>(ereignis)->isAmbiguous()) {
            // Shows the press, then emits clicked; an ambiguous accelerator does nothing.
            animateClick();
        }
        return true;
    }
    return QPushButton::event(ereignis);
}

} // namespace plattform

/*
 * A QLineEdit that admits only characters representable in Windows-1252 that are not control
 * characters. It checks each way text comes in: typed keys, input-method commits, paste by key or
 * by its own context menu, and drag and drop. A refused key, commit or paste beeps through
 * SignaltonGeben and leaves the text as it was. A refused drag or drop is simply ignored.
 */
#include "TextFeld.h"

#include "Bearbeitungsmenue.h"
#include "Signalton.h"
#include "Windows1252.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMimeData>

#include <algorithm>

namespace plattform {

TTextFeld::TTextFeld(QWidget* eltern)
    : QLineEdit(eltern) {}

void TTextFeld::setMaxLength(int laenge) {
    // Zero or less becomes 32767, QLineEdit's default length.
    QLineEdit::setMaxLength(laenge <= 0 ? 32767 : laenge);
}

// An empty text passes, because all_of over nothing is true.
bool TTextFeld::Eingebbar(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar zeichen) {
        return Windows1252Darstellbar(zeichen) && zeichen.category() != QChar::Other_Control;
    });
}

void TTextFeld::Einfuegen() {
    // The whole clipboard is judged: "a\tb" is refused entirely because of the tab, and nothing of
    // it is pasted.
    if (Eingebbar(QApplication::clipboard()->text())) {
        paste();
    } else {
        SignaltonGeben();
    }
}

void TTextFeld::keyPressEvent(QKeyEvent* ereignis) {
    // A read-only field passes every key to QLineEdit, so cursor movement and copying still work.
    if (!isReadOnly()) {
        if (ereignis->matches(QKeySequence::Paste)) {
            Einfuegen();
            ereignis->accept();
            return;
        }
        // Every key text but the control characters of the editing keys (Backspace, Enter,
        // Ctrl and a letter) may be inserted: QLineEdit also takes characters beyond 16 bits
        // and invisible formatting characters, which are not "printable".
        const QString text = ereignis->text();
        // Only the first character decides whether a key is an editing key: Backspace gives "\b"
        // and goes on to QLineEdit unchecked.
        if (!text.isEmpty() && text.front().category() != QChar::Other_Control &&
            !Eingebbar(text)) {
            SignaltonGeben();
            ereignis->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(ereignis);
}

void TTextFeld::inputMethodEvent(QInputMethodEvent* ereignis) {
    if (!isReadOnly() && !Eingebbar(ereignis->commitString())) {
        SignaltonGeben();
        // Rebuilt without the commit string, the event keeps the composition that is being typed
        // on screen and drops only the refused text.
        QInputMethodEvent ohneText(ereignis->preeditString(), ereignis->attributes());
        QLineEdit::inputMethodEvent(&ohneText);
        ereignis->accept();
        return;
    }
    QLineEdit::inputMethodEvent(ereignis);
}

// Builds the shared edit menu from this field's state. Paste goes through Einfuegen, so the menu
// is filtered like Ctrl+V, while cut, copy and delete go straight to QLineEdit.
void TTextFeld::contextMenuEvent(QContextMenuEvent* ereignis) {
    TBearbeitungsbefehle befehle;
    befehle.auswahl = hasSelectedText();
    befehle.schreibbar = !isReadOnly();
    befehle.rueckgaengigMoeglich = isUndoAvailable();
    befehle.rueckgaengig = [this] { undo(); };
    befehle.ausschneiden = [this] { cut(); };
    befehle.kopieren = [this] { copy(); };
    befehle.einfuegen = [this] { Einfuegen(); };
    befehle.loeschen = [this] { del(); };
    befehle.allesMarkieren = [this] { selectAll(); };
    BearbeitungsmenueZeigen(this, ereignis->globalPos(), befehle);
    ereignis->accept();
}

void TTextFeld::dragEnterEvent(QDragEnterEvent* ereignis) {
    if (ereignis->mimeData()->hasText() && !Eingebbar(ereignis->mimeData()->text())) {
        // Refusing at entry makes the whole drag unwelcome over the field; drags without text
        // still go to QLineEdit.
        ereignis->ignore();
        return;
    }
    QLineEdit::dragEnterEvent(ereignis);
}

void TTextFeld::dropEvent(QDropEvent* ereignis) {
    // Checked again at the drop, on the text that would actually be inserted.
    if (ereignis->mimeData()->hasText() && !Eingebbar(ereignis->mimeData()->text())) {
        ereignis->ignore();
        return;
    }
    QLineEdit::dropEvent(ereignis);
}

} // namespace plattform

#include "MaskenFeld.h"

#include "Bearbeitungsmenue.h"
#include "Fehlerbericht.h"
#include "Gebietsschema.h"
#include "Signalton.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPointer>

#include <algorithm>

namespace plattform {

namespace {

constexpr char ungueltigerEingabewert[] =
    "Ungültiger Eingabewert. Benutzen Sie die ESC-Taste, um die Änderungen rückgängig zu "
    "machen.";

} // namespace

TMaskenFeld::TMaskenFeld(QWidget* eltern)
    : QLineEdit(eltern) {
    setAcceptDrops(false);
    // Texts set through QLineEdit itself (a Designer form's "text") are fitted as well.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!eigeneAenderung_ && !engine_.Leer()) {
            TextSetzen(text);
        }
    });
    qApp->installEventFilter(this);
}

TMaskenFeld::~TMaskenFeld() {
    qApp->removeEventFilter(this);
}

void TMaskenFeld::setVorlage(const QString& vorlage) {
    // The text there is fitted into the new template: a form may set it first.
    const QString bisher = Text();
    vorlage_ = vorlage;
    engine_ = TMaskenEngine(vorlage, QChar::fromLatin1(Datumsformat().Trenner));
    engine_.TextSetzen(bisher);
    LaengeAnwenden();
    if (engine_.Leer()) {
        gesichert_.clear();
        rueckholung_ = false;
    } else {
        ProgrammtextZeigen();
    }
}

QString TMaskenFeld::Text() const {
    return engine_.Leer() ? QLineEdit::text() : engine_.Text();
}

void TMaskenFeld::TextSetzen(const QString& text) {
    if (engine_.Leer()) {
        QLineEdit::setText(text);
        return;
    }
    engine_.TextSetzen(text);
    ProgrammtextZeigen();
}

QString TMaskenFeld::GesetztGelesen(const QString& text) const {
    if (engine_.Leer()) {
        return text;
    }
    TMaskenEngine probe = engine_;
    probe.TextSetzen(text);
    return probe.Text();
}

QString TMaskenFeld::AufgelegtGelesen(const QString& text) const {
    if (engine_.Leer()) {
        return text;
    }
    TMaskenEngine probe = engine_;
    probe.TextAuflegen(text);
    return probe.Text();
}

void TMaskenFeld::TextAuflegen(const QString& text) {
    if (engine_.Leer()) {
        QLineEdit::setText(text);
        return;
    }
    engine_.TextAuflegen(text);
    ProgrammtextZeigen();
}

// What the program sets is the new base for Esc and needs no check.
void TMaskenFeld::ProgrammtextZeigen() {
    gesichert_ = engine_.Inhalt();
    rueckholung_ = false;
    Anzeigen(engine_.NaechsterHalt(0));
}

bool TMaskenFeld::Geaendert() const {
    return engine_.Inhalt() != gesichert_;
}

bool TMaskenFeld::EingabeAbschliessen() {
    if (PruefungVerlangt()) {
        Zurueckweisen();
        return false;
    }
    if (!engine_.Leer()) {
        gesichert_ = engine_.Inhalt();
    }
    return true;
}

void TMaskenFeld::setMaxLength(int laenge) {
    maxLaenge_ = laenge <= 0 ? 32767 : laenge;
    LaengeAnwenden();
}

void TMaskenFeld::LaengeAnwenden() {
    QLineEdit::setMaxLength(std::max(maxLaenge_, engine_.Laenge()));
}

void TMaskenFeld::Anzeigen(int cursor) {
    eigeneAenderung_ = true;
    QLineEdit::setText(engine_.Anzeige());
    setCursorPosition(cursor);
    eigeneAenderung_ = false;
}

void TMaskenFeld::Eingeben(const QString& text) {
    TMaskenEngine neu = engine_;
    int cursor = cursorPosition();
    if (hasSelectedText()) {
        cursor = selectionStart();
        neu.Leeren(cursor, cursor + selectionLength());
    }
    const int neuerCursor = neu.Eingeben(cursor, text);
    if (neuerCursor < 0) {
        SignaltonGeben();
        return;
    }
    engine_ = std::move(neu);
    Anzeigen(neuerCursor);
}

void TMaskenFeld::Kopieren() const {
    if (hasSelectedText()) {
        QApplication::clipboard()->setText(
            engine_.Ausschnitt(selectionStart(), selectionStart() + selectionLength()));
    }
}

void TMaskenFeld::Ausschneiden() {
    Kopieren();
    AuswahlLeeren();
}

void TMaskenFeld::Einfuegen() {
    const QString text = QApplication::clipboard()->text();
    if (!text.isEmpty()) {
        Eingeben(text);
    }
}

void TMaskenFeld::AuswahlLeeren() {
    if (hasSelectedText()) {
        const int von = selectionStart();
        engine_.Leeren(von, von + selectionLength());
        Anzeigen(von);
    }
}

void TMaskenFeld::Rueckgaengig() {
    engine_.InhaltSetzen(gesichert_);
    Anzeigen(engine_.NaechsterHalt(0));
}

void TMaskenFeld::Rueckschritt() {
    if (hasSelectedText()) {
        AuswahlLeeren();
    } else if (const int cursor = engine_.Rueckschritt(cursorPosition()); cursor >= 0) {
        Anzeigen(cursor);
    }
}

void TMaskenFeld::Entfernen() {
    if (hasSelectedText()) {
        AuswahlLeeren();
    } else if (const int cursor = engine_.Entfernen(cursorPosition()); cursor >= 0) {
        Anzeigen(cursor);
    }
}

bool TMaskenFeld::event(QEvent* ereignis) {
    if (ereignis->type() != QEvent::KeyPress) {
        return QLineEdit::event(ereignis);
    }
    // Only a Tab the user pressed is checked; Qt also moves the focus on when a field is
    // hidden or disabled, and that must not be held up.
    const int taste = static_cast<QKeyEvent*>(ereignis)->key();
    tabGedrueckt_ = taste == Qt::Key_Tab || taste == Qt::Key_Backtab;
    const bool ergebnis = QLineEdit::event(ereignis);
    tabGedrueckt_ = false;
    return ergebnis;
}

void TMaskenFeld::keyPressEvent(QKeyEvent* ereignis) {
    if (engine_.Leer()) {
        QLineEdit::keyPressEvent(ereignis);
        return;
    }
    ereignis->accept();
    if (ereignis->matches(QKeySequence::Copy)) {
        Kopieren();
        return;
    }
    if (!isReadOnly()) {
        if (ereignis->key() == Qt::Key_Escape) {
            if (Geaendert()) {
                Rueckgaengig();
            } else {
                ereignis->ignore();
            }
            return;
        }
        if (ereignis->matches(QKeySequence::Undo)) {
            Rueckgaengig();
            return;
        }
        if (ereignis->matches(QKeySequence::Redo) ||
            ereignis->matches(QKeySequence::DeleteStartOfWord) ||
            ereignis->matches(QKeySequence::DeleteEndOfWord) ||
            ereignis->matches(QKeySequence::DeleteCompleteLine)) {
            return; // no meaning in fixed positions
        }
        if (ereignis->matches(QKeySequence::Paste)) {
            Einfuegen();
            return;
        }
        if (ereignis->matches(QKeySequence::Cut)) {
            Ausschneiden();
            return;
        }
        if (ereignis->key() == Qt::Key_Backspace) {
            Rueckschritt();
            return;
        }
        if (ereignis->matches(QKeySequence::Delete)) {
            Entfernen();
            return;
        }
        // Ctrl with a letter is a command; Ctrl with Alt is AltGr and types.
        const auto umschalter = ereignis->modifiers() & ~Qt::KeypadModifier;
        const bool befehl = umschalter == Qt::ControlModifier ||
                            umschalter == (Qt::ControlModifier | Qt::ShiftModifier);
        // Any key text that Qt would type goes through the template, also a character outside
        // the basic plane or a format character, which no position takes: refused with a beep.
        const QString text = ereignis->text();
        if (!befehl && !text.isEmpty() && text.front().category() != QChar::Other_Control) {
            Eingeben(text);
            return;
        }
    }

    // Cursor movement and selection are QLineEdit's; a cursor that lands before a literal
    // moves on in the direction it went. Any editing key of QLineEdit's not handled above
    // changes nothing.
    const int vorher = cursorPosition();
    eigeneAenderung_ = true;
    QLineEdit::keyPressEvent(ereignis);
    eigeneAenderung_ = false;
    if (QLineEdit::text() != engine_.Anzeige()) {
        Anzeigen(vorher);
        return;
    }
    const int nachher = cursorPosition();
    if (!hasSelectedText() && engine_.NaechsterHalt(nachher) != nachher) {
        setCursorPosition(nachher < vorher ? engine_.VorigerHalt(nachher)
                                           : engine_.NaechsterHalt(nachher));
    }
}

void TMaskenFeld::inputMethodEvent(QInputMethodEvent* ereignis) {
    if (engine_.Leer() || isReadOnly()) {
        QLineEdit::inputMethodEvent(ereignis);
        return;
    }
    if (!ereignis->commitString().isEmpty()) {
        Eingeben(ereignis->commitString());
    }
    ereignis->accept();
}

void TMaskenFeld::contextMenuEvent(QContextMenuEvent* ereignis) {
    if (engine_.Leer()) {
        QLineEdit::contextMenuEvent(ereignis);
        return;
    }
    TBearbeitungsbefehle befehle;
    befehle.auswahl = hasSelectedText();
    befehle.schreibbar = !isReadOnly();
    befehle.rueckgaengigMoeglich = Geaendert();
    befehle.rueckgaengig = [this] { Rueckgaengig(); };
    befehle.ausschneiden = [this] { Ausschneiden(); };
    befehle.kopieren = [this] { Kopieren(); };
    befehle.einfuegen = [this] { Einfuegen(); };
    befehle.loeschen = [this] { AuswahlLeeren(); };
    befehle.allesMarkieren = [this] { selectAll(); };
    BearbeitungsmenueZeigen(this, ereignis->globalPos(), befehle);
    ereignis->accept();
}

bool TMaskenFeld::PruefungVerlangt() const {
    return !engine_.Leer() && !isReadOnly() && Geaendert() && !engine_.Vollstaendig();
}

bool TMaskenFeld::focusNextPrevChild(bool vorwaerts) {
    if (tabGedrueckt_ && PruefungVerlangt()) {
        Zurueckweisen();
        return true;
    }
    return QLineEdit::focusNextPrevChild(vorwaerts);
}

void TMaskenFeld::focusOutEvent(QFocusEvent* ereignis) {
    QLineEdit::focusOutEvent(ereignis);
    if (engine_.Leer() || meldungLaeuft_) {
        return;
    }
    // Menus, other windows and the program move the focus without a check.
    switch (ereignis->reason()) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        break;
    default:
        return;
    }
    if (!PruefungVerlangt()) {
        gesichert_ = engine_.Inhalt();
        return;
    }
    // Qt has already given the focus away. The event that did it (a mouse press on another
    // control) is swallowed by the filter below, which takes the focus back; should none
    // come, it is taken back as soon as the event loop runs again.
    rueckholung_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (rueckholung_) {
                Zurueckweisen();
            }
        },
        Qt::QueuedConnection);
}

void TMaskenFeld::Zurueckweisen() {
    rueckholung_ = false;
    if (meldungLaeuft_ || !isVisible() || !isEnabled() || isReadOnly()) {
        return;
    }
    meldungLaeuft_ = true; // the message box takes the focus itself; that is no leaving
    const QPointer<TMaskenFeld> selbst(this);
    setFocus(Qt::OtherFocusReason);
    FehlerBerichten(ungueltigerEingabewert);
    if (selbst) {
        meldungLaeuft_ = false;
        if (isVisible() && isEnabled()) {
            setFocus(Qt::OtherFocusReason);
        }
    }
}

bool TMaskenFeld::ImFenster(QObject* objekt) const {
    const auto* widget = qobject_cast<QWidget*>(objekt);
    return widget != nullptr && widget != this && widget->window() == window();
}

bool TMaskenFeld::eventFilter(QObject* objekt, QEvent* ereignis) {
    switch (ereignis->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        if (rueckholung_ && ImFenster(objekt)) {
            loslassenSchlucken_ = ereignis->type() != QEvent::Wheel;
            Zurueckweisen();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (loslassenSchlucken_ && ImFenster(objekt)) {
            loslassenSchlucken_ = false;
            return true;
        }
        break;
    case QEvent::Shortcut:
        // An accelerator would move the focus and press its button; the close button alone
        // closes the window whatever the field holds.
        if (hasFocus() && PruefungVerlangt() && ImFenster(objekt) &&
            !objekt->inherits("plattform::TSchliessenKnopf")) {
            Zurueckweisen();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(objekt, ereignis);
}

} // namespace plattform

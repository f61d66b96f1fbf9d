/*
 * Installs one accessibility factory that Qt asks for widget interfaces. A widget carrying the
 * role property gets an interface with that role. A spin field gets one that reports its value,
 * limits and editability, and the text of its inner line edit. The factory answers only for the
 * object's exact class, so every other widget keeps Qt's own interface. RolleSetzen stores the
 * role on the widget and drops a cached interface whose role differs, so that the next query goes
 * through the factory again.
 */
#include "Zugang.h"

#include "SpinFeld.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>

namespace plattform {

namespace {

// The dynamic property under which RolleSetzen stores the role as an int, and from which
// Schnittstelle reads it back.
constexpr char rollenEigenschaft[] = "karteiwart_zugangsrolle";

// Qt's interface of a spin box asks the widget for value properties it does not have here and
// says neither editable nor read-only; its text is the inner line edit's.
class TSpinFeldZugang : public QAccessibleWidget,
                        public QAccessibleValueInterface,
                        public QAccessibleTextInterface {
public:
    // Reports the SpinBox role; the base keeps the widget, which feld() casts back.
    explicit TSpinFeldZugang(TSpinFeld* feld)
        : QAccessibleWidget(feld, QAccessible::SpinBox) {}

    // As Qt's line edits say it: a kind of field that can be edited, read-only or not.
    QAccessible::State state() const override {
        // Starts from the widget's state so that focus and visibility flags stay, then adds the
        // edit flags.
        QAccessible::State zustand = QAccessibleWidget::state();
        zustand.editable = true;
        zustand.readOnly = feld()->isReadOnly();
        zustand.selectableText = true;
        return zustand;
    }

    QString text(QAccessible::Text art) const override {
        // Only the value text is the field's own; name, description and the rest come from the
        // widget.
        return art == QAccessible::Value ? feld()->text() : QAccessibleWidget::text(art);
    }

    // The line edit is part of the field, not a control of its own.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface* /*kind*/) const override { return -1; }

    // Qt reaches the value and text interfaces only through this cast, so without it the extra
    // bases would stay unseen.
    void* interface_cast(QAccessible::InterfaceType art) override {
        if (art == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        if (art == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(art);
    }

    QVariant currentValue() const override { return feld()->Wert(); }
    void setCurrentValue(const QVariant& wert) override {
        // A read-only field keeps its value; a variant that is no number becomes 0 through toInt.
        if (!feld()->isReadOnly()) {
            feld()->WertSetzen(wert.toInt());
        }
    }
    QVariant maximumValue() const override { return feld()->maximum(); }
    QVariant minimumValue() const override { return feld()->minimum(); }
    QVariant minimumStepSize() const override { return 1; }

    // The text of one or two digits: a character is a character, every larger unit the whole.
    void selection(int auswahl, int* anfang, int* ende) const override {
        *anfang = *ende = 0;
        // Only selection 0 exists; any other index, or no selected text, gives the empty range 0
        // to 0.
        if (auswahl == 0 && zeile()->hasSelectedText()) {
            *anfang = zeile()->selectionStart();
            *ende = *anfang + zeile()->selectionLength();
        }
    }
    int selectionCount() const override { return zeile()->hasSelectedText() ? 1 : 0; }
    // There is at most one selection, so adding one replaces it.
    void addSelection(int anfang, int ende) override { setSelection(0, anfang, ende); }
    void removeSelection(int /*auswahl*/) override { zeile()->deselect(); }
    void setSelection(int /*auswahl*/, int anfang, int ende) override {
        // The line edit takes start and length, so start 2 and end 5 select three characters.
        zeile()->setSelection(anfang, ende - anfang);
    }
    int cursorPosition() const override { return zeile()->cursorPosition(); }
    void setCursorPosition(int stelle) override { zeile()->setCursorPosition(stelle); }
    QString text(int anfang, int ende) const override {
        // mid takes a length and clips at the end: start 1, end 3 of "42" gives "2".
        return zeile()->text().mid(anfang, ende - anfang);
    }
    QString textBeforeOffset(int stelle, QAccessible::TextBoundaryType art, int* anfang,
                             int* ende) const override {
        // Only character steps move, so offset 3 gives the character at 2; other units have no
        // text before or after, since textAtOffset gives the whole text for them.
        return art == QAccessible::CharBoundary ? Zeichen(stelle - 1, anfang, ende)
                                                : Zeichen(-1, anfang, ende);
    }
    QString textAfterOffset(int stelle, QAccessible::TextBoundaryType art, int* anfang,
                            int* ende) const override {
        return art == QAccessible::CharBoundary ? Zeichen(stelle + 1, anfang, ende)
                                                : Zeichen(-1, anfang, ende);
    }
    QString textAtOffset(int stelle, QAccessible::TextBoundaryType art, int* anfang,
                         int* ende) const override {
        if (art == QAccessible::CharBoundary) {
            // Every boundary other than a character spans the whole text, from 0 to
            // characterCount.
            return Zeichen(stelle, anfang, ende);
        }
        *anfang = 0;
        *ende = characterCount();
        return zeile()->text();
    }
    int characterCount() const override { return static_cast<int>(zeile()->text().size()); }
    QRect characterRect(int /*stelle*/) const override { return {}; }
    int offsetAtPoint(const QPoint& /*punkt*/) const override { return -1; }
    void scrollToSubstring(int /*anfang*/, int /*ende*/) override {}
    QString attributes(int stelle, int* anfang, int* ende) const override {
        *anfang = *ende = stelle;
        return {};
    }

private:
    TSpinFeld* feld() const { return static_cast<TSpinFeld*>(widget()); }
    // The first QLineEdit child of the spin field; every text method reads or moves it.
    QLineEdit* zeile() const { return feld()->findChild<QLineEdit*>(); }
    QString Zeichen(int stelle, int* anfang, int* ende) const {
        // Out of range, start and end are -1 and the text is empty: in "42", offset 2 gives
        // nothing and offset 1 gives "2" with range 1 to 2.
        if (stelle < 0 || stelle >= characterCount()) {
            *anfang = *ende = -1;
            return {};
        }
        *anfang = stelle;
        *ende = stelle + 1;
        return zeile()->text().mid(stelle, 1);
    }
};

// Exposes a widget under the role stored in its property; a label without an accessible name is
// named by its text.
class TRollenZugang : public QAccessibleWidget {
public:
    TRollenZugang(QWidget* widget, QAccessible::Role rolle)
        : QAccessibleWidget(widget, rolle) {}

    QString text(QAccessible::Text art) const override {
        QString text = QAccessibleWidget::text(art);
        if (art == QAccessible::Name && text.isEmpty()) {
            if (const auto* beschriftung = qobject_cast<const QLabel*>(widget())) {
                text = beschriftung->text();
            }
        }
        return text;
    }
};

QAccessibleInterface* Schnittstelle(const QString& klasse, QObject* objekt) {
    auto* widget = qobject_cast<QWidget*>(objekt);
    // A null widget, or any class other than the object's own, falls through to Qt's own
    // interfaces.
    if (widget == nullptr || klasse != QLatin1String(objekt->metaObject()->className())) {
        return nullptr; // asked once for the object's own class, not again for its bases
    }
    // The role property wins, so a spin field given a role loses its value and text interfaces.
    if (const QVariant rolle = widget->property(rollenEigenschaft); rolle.isValid()) {
        return new TRollenZugang(widget, static_cast<QAccessible::Role>(rolle.toInt()));
    }
    if (auto* feld = qobject_cast<TSpinFeld*>(widget)) {
        return new TSpinFeldZugang(feld);
    }
    return nullptr;
}

} // namespace

// The static initialiser installs the factory exactly once, however many controls call this.
void ZugangEinrichten() {
    static const bool eingerichtet = [] {
        QAccessible::installFactory(&Schnittstelle);
        return true;
    }();
    (void)eingerichtet;
}

void RolleSetzen(QWidget& widget, QAccessible::Role rolle) {
    // Only the factory reads the property, so it must be in place before the role can matter.
    ZugangEinrichten();
    widget.setProperty(rollenEigenschaft, static_cast<int>(rolle));
    // An interface made before this one would keep the old role.
    if (QAccessibleInterface* alt = QAccessible::queryAccessibleInterface(&widget);
        alt != nullptr && alt->role() != rolle) {
        // The next query then builds a fresh interface through the factory, with the new role.
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(alt));
    }
}

} // namespace plattform

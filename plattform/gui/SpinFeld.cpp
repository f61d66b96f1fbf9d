/*
 * An integer spin box on QAbstractSpinBox that keeps no value of its own: the line edit's text is
 * the value. The text is read through the shared integer rule and clamped against minimum_ and
 * maximum_ only when it is written. stepBy reads, adds and writes back. validate filters
 * characters only, so text that is out of range or not a number can stand until the focus leaves,
 * when focusOutEvent clamps a number back into the range.
 */
#include "SpinFeld.h"

#include "Signalton.h"
#include "Zugang.h"
#include "kern/Ganzzahl.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QLineEdit>
#include <QLocale>

#include <optional>

namespace plattform {

namespace {

// The spin field reads its text by the integer rule of every number field.
std::optional<int> GanzzahlLesen(const QString& text) {
    return GanzzahlErkennen(text.toStdString());
}

} // namespace

TSpinFeld::TSpinFeld(QWidget* eltern)
    : QAbstractSpinBox(eltern) {
    ZugangEinrichten();
    // With the default range 0..99 the field starts as "0".
    WertSetzen(0);
}

void TSpinFeld::changeEvent(QEvent* ereignis) {
    QAbstractSpinBox::changeEvent(ereignis);
    // Announces readOnly and editable as changed together, so assistive technology reads both
    // again.
    if (ereignis->type() == QEvent::ReadOnlyChange) {
        QAccessible::State geaendert;
        geaendert.readOnly = true;
        geaendert.editable = true;
        QAccessibleStateChangeEvent meldung(this, geaendert);
        QAccessible::updateAccessibility(&meldung);
    }
}

int TSpinFeld::Wert() const {
    return GanzzahlLesen(text()).value_or(minimum_);
}

// Takes long long so that Wert() plus the steps cannot overflow int: INT_MAX + 1 is compared as
// long long and gives maximum_.
int TSpinFeld::Begrenzt(long long wert) const {
    if (wert < minimum_) {
        return minimum_;
    }
    if (wert > maximum_) {
        return maximum_;
    }
    return static_cast<int>(wert);
}

void TSpinFeld::WertSetzen(int wert) {
    lineEdit()->setText(QString::number(Begrenzt(wert)));
}

int TSpinFeld::maxLength() const {
    return lineEdit()->maxLength();
}

void TSpinFeld::setMaxLength(int laenge) {
    // Zero or less becomes 32767, QLineEdit's default length.
    lineEdit()->setMaxLength(laenge <= 0 ? 32767 : laenge);
}

void TSpinFeld::stepBy(int schritte) {
    if (isReadOnly()) {
        SignaltonGeben();
        return;
    }
    WertSetzen(Begrenzt(static_cast<long long>(Wert()) + schritte));
    // Selected, so the next digit typed replaces the stepped value.
    selectAll();
}

QAbstractSpinBox::StepEnabled TSpinFeld::stepEnabled() const {
    // Always, so that a read-only field can beep at the attempt.
    return StepUpEnabled | StepDownEnabled;
}

// Only characters are judged and never Intermediate is returned; "1-2" passes here and its value
// is then whatever GanzzahlLesen makes of it.
QValidator::State TSpinFeld::validate(QString& eingabe, int& /*position*/) const {
    const QString dezimaltrenner = locale().decimalPoint();
    for (const QChar zeichen : eingabe) {
        const bool zulaessig = (zeichen >= u'0' && zeichen <= u'9') || zeichen == u'+' ||
                               zeichen == u'-' || dezimaltrenner.contains(zeichen);
        if (!zulaessig) {
            return QValidator::Invalid;
        }
    }
    return QValidator::Acceptable;
}

void TSpinFeld::focusOutEvent(QFocusEvent* ereignis) {
    QAbstractSpinBox::focusOutEvent(ereignis);
    // Opening a menu or switching windows leaves the typed text untouched.
    if (ereignis->reason() == Qt::PopupFocusReason ||
        ereignis->reason() == Qt::ActiveWindowFocusReason) {
        return;
    }
    // Only a number out of range is rewritten: with maximum 99, "150" becomes "99". Text that is
    // not a number stays as typed.
    if (const auto wert = GanzzahlLesen(text()); wert && Begrenzt(*wert) != *wert) {
        WertSetzen(*wert);
    }
}

} // namespace plattform

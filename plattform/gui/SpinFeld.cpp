#include "SpinFeld.h"

#include "Signalton.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QLocale>

#include <limits>
#include <optional>

namespace plattform {

namespace {

std::optional<int> GanzzahlLesen(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ') {
        ++i;
    }
    bool negativ = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negativ = text[i] == u'-';
        ++i;
    }
    if (i == text.size()) {
        return std::nullopt;
    }
    long long betrag = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') {
            return std::nullopt;
        }
        betrag = betrag * 10 + (text[i].unicode() - u'0');
        if (betrag > static_cast<long long>(std::numeric_limits<int>::max()) + 1) {
            return std::nullopt;
        }
    }
    const long long wert = negativ ? -betrag : betrag;
    if (wert > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(wert);
}

} // namespace

TSpinFeld::TSpinFeld(QWidget* eltern)
    : QAbstractSpinBox(eltern) {
    WertSetzen(0);
}

int TSpinFeld::Wert() const {
    return GanzzahlLesen(text()).value_or(minimum_);
}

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
    lineEdit()->setMaxLength(laenge <= 0 ? 32767 : laenge);
}

void TSpinFeld::stepBy(int schritte) {
    if (isReadOnly()) {
        SignaltonGeben();
        return;
    }
    WertSetzen(Begrenzt(static_cast<long long>(Wert()) + schritte));
    selectAll();
}

QAbstractSpinBox::StepEnabled TSpinFeld::stepEnabled() const {
    // Always, so that a read-only field can beep at the attempt.
    return StepUpEnabled | StepDownEnabled;
}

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
    if (ereignis->reason() == Qt::PopupFocusReason ||
        ereignis->reason() == Qt::ActiveWindowFocusReason) {
        return;
    }
    if (const auto wert = GanzzahlLesen(text()); wert && Begrenzt(*wert) != *wert) {
        WertSetzen(*wert);
    }
}

} // namespace plattform

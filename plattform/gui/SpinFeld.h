#pragma once
// A one-line integer field with up and down buttons. Its value is its text converted, or the
// minimum when the text is not a number, and is not limited when read; it is limited to the
// range when set and when the focus leaves. Only digits, signs and the locale's decimal
// separator can be typed. Read-only, stepping changes nothing and beeps. Assistive technology
// sees a spin box that is editable or read-only, with its value and limits (`Zugang`).

#include <QAbstractSpinBox>

namespace plattform {

class TSpinFeld : public QAbstractSpinBox {
    Q_OBJECT
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength)
    Q_PROPERTY(int wert READ Wert WRITE WertSetzen)

public:
    explicit TSpinFeld(QWidget* eltern = nullptr);

    // The text converted (blanks in front, an optional sign, then digits to the end), or the
    // minimum when it is not a number.
    int Wert() const;
    // Shows `wert`, limited to the range, in decimal.
    void WertSetzen(int wert);

    int minimum() const { return minimum_; }
    void setMinimum(int minimum) { minimum_ = minimum; }
    int maximum() const { return maximum_; }
    void setMaximum(int maximum) { maximum_ = maximum; }
    // 0 means no limit.
    int maxLength() const;
    void setMaxLength(int laenge);

    void stepBy(int schritte) override;
    QValidator::State validate(QString& eingabe, int& position) const override;

protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* ereignis) override;
    void changeEvent(QEvent* ereignis) override;

private:
    int Begrenzt(long long wert) const;

    int minimum_ = 0;
    int maximum_ = 99;
};

} // namespace plattform

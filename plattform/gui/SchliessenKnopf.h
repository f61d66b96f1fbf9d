#pragma once
// The ready-made close button: the platform's close picture, caption "&Schließen", and a click
// closes the window it sits in. It takes the focus by Tab only, so that a click or its
// accelerator never has to wait for a field that holds the focus.

#include <QPushButton>

namespace plattform {

class TSchliessenKnopf : public QPushButton {
    Q_OBJECT

public:
    explicit TSchliessenKnopf(QWidget* eltern = nullptr);

protected:
    bool event(QEvent* ereignis) override;
};

} // namespace plattform

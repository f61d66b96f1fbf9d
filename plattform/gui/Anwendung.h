#pragma once
// The application object of the program and of the window tests.

#include <QApplication>

namespace plattform {

class TAnwendung : public QApplication {
    Q_OBJECT
public:
    TAnwendung(int& argc, char** argv);

    // Backstop of the general error report: a `std::exception` that escapes an event handler
    // is reported (full-stop rule, error box) and the event loop goes on. Handlers should not
    // rely on it, since Qt's frames are not exception-safe; they run through `Behandelt`.
    bool notify(QObject* empfaenger, QEvent* ereignis) override;

protected:
    // Enter on a push button that has the focus presses it, as on the desktop the program's
    // users know; Qt does this only inside dialogs, which keep their own default buttons.
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
};

} // namespace plattform

/*
 * Keeps one replaceable beep function in a function-local static and uses QApplication::beep while
 * it is empty.
 */
#include "Signalton.h"

#include <QApplication>

#include <utility>

namespace plattform {

namespace {

TSignaltongeber& gebundenerGeber() {
    static TSignaltongeber geber;
    return geber;
}

} // namespace

void SignaltonGeben() {
    if (const auto& geber = gebundenerGeber()) {
        geber();
    } else {
        QApplication::beep();
    }
}

TSignaltongeber SignaltonBinden(TSignaltongeber geber) {
    // Returning the old one lets a test restore it.
    return std::exchange(gebundenerGeber(), std::move(geber));
}

} // namespace plattform

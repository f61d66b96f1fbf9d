#pragma once
// The general error report: errors that no command handles are shown with the error icon,
// and the program then waits for the next event.

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace plattform {

// `text` with a full stop added when its last character comes after "." in the character
// code; the empty text stays empty. Texts are UTF-8 (a last character beyond ASCII counts as
// coming after ".").
std::string FehlertextMitPunkt(std::string_view text);

// Shows `text` as the general error report (full-stop rule, error box through the seam).
void FehlerBerichten(std::string_view text);

// Runs a command and reports a `std::exception` it throws through the general error report:
// the command stops at the failing step and nothing is undone. Every window handler is
// connected through this, so that no exception unwinds through Qt's own frames.
template <class F> void Behandelt(F&& befehl) {
    try {
        std::forward<F>(befehl)();
    } catch (const std::exception& fehler) {
        FehlerBerichten(fehler.what());
    }
}

} // namespace plattform

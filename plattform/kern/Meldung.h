#pragma once
// The one seam through which the system shows its messages and asks its questions. The program
// binds it to message boxes; tests bind a recorder. Texts are UTF-8.

#include <functional>
#include <string_view>

namespace plattform {

enum class TMeldungsart {
    Meldung, // the system's own messages: no icon, one "OK"
    Fehler,  // the general error report for errors no command handles: error icon
};

using TMeldungsanzeige = std::function<void(TMeldungsart art, std::string_view text)>;

// Shows `text` through the bound display and returns when the user has closed it.
// Unbound, the text goes to standard error.
void MeldungZeigen(std::string_view text);

// Shows the text of an error that no command handled, exactly as given.
void FehlerZeigen(std::string_view text);

// Binds the display; returns the one bound before. An empty function restores the default.
TMeldungsanzeige MeldungsanzeigeBinden(TMeldungsanzeige anzeige);

// A question with two answers: `tun` does what the user asked for despite what `text` says,
// `abbrechen` leaves everything as it was and is the default (Enter) and the answer to Esc.
using TFrageanzeige =
    std::function<bool(std::string_view text, std::string_view tun, std::string_view abbrechen)>;

// True when the user chose `tun`. Unbound, the text goes to standard error and the answer is
// `abbrechen`: nobody asked means nothing is risked.
bool FrageStellen(std::string_view text, std::string_view tun, std::string_view abbrechen);

// Binds the question's display; returns the one bound before. Empty restores the default.
TFrageanzeige FrageanzeigeBinden(TFrageanzeige anzeige);

} // namespace plattform

#pragma once
// The one seam through which the system shows its messages. The program binds it to
// message boxes; tests bind a recorder. Texts are UTF-8.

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

} // namespace plattform

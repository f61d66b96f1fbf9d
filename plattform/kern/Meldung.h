#pragma once
// The one seam through which the system shows its messages. The program binds it to a
// modal message box; tests bind a recorder. Texts are UTF-8.

#include <functional>
#include <string_view>

namespace plattform {

using TMeldungsanzeige = std::function<void(std::string_view text)>;

// Shows `text` through the bound display and returns when the user has closed it.
// Unbound, the text goes to standard error.
void MeldungZeigen(std::string_view text);

// Binds the display; returns the one bound before. An empty function restores the default.
TMeldungsanzeige MeldungsanzeigeBinden(TMeldungsanzeige anzeige);

} // namespace plattform

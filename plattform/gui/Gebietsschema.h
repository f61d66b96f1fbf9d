#pragma once
// The user's short date format and date separator, read from the locale.

#include "kern/Datumsformat.h"

class QLocale;

namespace plattform {

// The short date format of `gebiet` and its separator (the first character between the
// numbers). The C/POSIX locale has no numeric short format: German conventions, "dd.MM.yy"
// and ".".
TDatumsformat DatumsformatAus(const QLocale& gebiet);

// The same for the user's locale: Qt's default locale, which is the system's unless another is
// set as the default (the window tests set one).
TDatumsformat Datumsformat();

} // namespace plattform

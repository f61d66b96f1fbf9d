#pragma once
// The three commands. Results go to standard output, problems and messages to standard
// error. Each returns the exit code: 0 done, 1 findings or refused input, 2 cannot read or
// write.

#include "Aufruf.h"

namespace tabelle {

inline constexpr int Erledigt = 0;
inline constexpr int Zurueckgewiesen = 1;
inline constexpr int NichtMoeglich = 2;

int BefehlAusfuehren(const TAufruf& aufruf);

} // namespace tabelle

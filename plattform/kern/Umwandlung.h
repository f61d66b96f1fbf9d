#pragma once
// The conversions between the text of a window's field and numbers or dates.

#include "Datum.h"
#include "Ganzzahl.h"
#include "Kalender.h"
#include "Konvertierungsfehler.h"

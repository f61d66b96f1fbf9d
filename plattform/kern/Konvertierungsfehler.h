#pragma once
// The error of the integer and date rules. No command catches it; the general error report
// shows it.

#include <stdexcept>

namespace plattform {

// Conversion error of the integer and date rules; what() is the complete German text (UTF-8),
// e.g. "'12 ' ist kein gültiger Integerwert" (no full stop: the general error report adds it).
struct EKonvertierungsfehler : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace plattform

#pragma once
// The beep with which a field refuses an input. The program sounds the platform's beep; tests
// bind a counter.

#include <functional>

namespace plattform {

using TSignaltongeber = std::function<void()>;

// Sounds the bound beep.
void SignaltonGeben();

// Binds the beep; returns the one bound before. An empty function restores the platform's.
TSignaltongeber SignaltonBinden(TSignaltongeber geber);

} // namespace plattform

// What the fuzz targets share: stopping at a broken invariant, the working folder their caller
// provides, and the messages the program gives on the way.
#pragma once

#include <string>
#include <vector>

namespace fuzz {

// The folder named by KARTEIWART_FUZZ_ORDNER, set by UmgebungEinrichten.
extern std::string Ordner;
// Every message the program gave since the target last cleared them.
extern std::vector<std::string> Meldungen;

[[noreturn]] void Verletzt(const std::string& was);
void Pruefen(bool bedingung, const std::string& was);

// For LLVMFuzzerInitialize: the working folder and the collecting of messages.
void UmgebungEinrichten();

// After each input: an empty list, counters and buffers as at the start, no messages, so
// that no input depends on the one before.
void ZustandLeeren();

} // namespace fuzz

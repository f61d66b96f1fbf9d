#pragma once
// Windows-1252, the byte code of the records, without any GUI library. The five bytes that
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 control
// characters of the same number, as Windows itself maps them, so that every byte of a record
// has its character and comes back unchanged.

#include "Utf8.h" // the code the characters are exchanged in

#include <optional>
#include <string>
#include <string_view>

namespace plattform {

// The character of a byte.
char32_t Windows1252Zeichen(unsigned char byte);

// The byte of a character, or nothing when Windows-1252 cannot hold it.
std::optional<unsigned char> Windows1252Byte(char32_t zeichen);

// Whether `zeichen` is a letter (of any Unicode letter category) that has a byte.
bool Windows1252Buchstabe(char32_t zeichen);

// The capital of a letter when the capital has a byte too (Unicode's simple mapping: "ß" and
// "µ" stay as they are); every other character unchanged.
char32_t Windows1252Grossbuchstabe(char32_t zeichen);

// The control characters: U+0000 to U+001F and U+007F to U+009F.
bool Steuerzeichen(char32_t zeichen);

// Every byte as its character, in UTF-8.
std::string Windows1252NachUtf8(std::string_view bytes);

} // namespace plattform

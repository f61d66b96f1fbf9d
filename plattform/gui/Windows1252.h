#pragma once
// Windows-1252, the byte code of the records, to and from the text of the windows, over the
// table of `kern/Zeichensatz.h`.
// The five bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for
// the C1 control characters of the same number, as Windows itself maps them, so that every
// byte of a loaded record comes back unchanged when it is written again.

#include <QChar>
#include <QString>

#include <string>
#include <string_view>

namespace plattform {

// Every byte as its character; control bytes become the control characters of the same code.
QString AusWindows1252(std::string_view bytes);

// Every character as its byte; a character Windows-1252 cannot hold becomes "?".
std::string NachWindows1252(const QString& text);

// Whether `zeichen` has a byte in Windows-1252 (control characters included).
bool Windows1252Darstellbar(QChar zeichen);

} // namespace plattform

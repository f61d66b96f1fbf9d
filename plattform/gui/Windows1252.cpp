/*
 * Converts between record bytes and Qt text one UTF-16 unit per byte, through the
 * byte-to-character and character-to-byte lookups of the core character set.
 */
#include "Windows1252.h"

#include "kern/Zeichensatz.h"

namespace plattform {

QString AusWindows1252(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char b : bytes) {
        // Every character of Windows-1252 lies in the basic plane.
        text.append(
            QChar(static_cast<char16_t>(Windows1252Zeichen(static_cast<unsigned char>(b)))));
    }
    return text;
}

std::string NachWindows1252(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar zeichen = text.at(i);
        // A surrogate pair counts as one character, so U+1F600, two UTF-16 units, yields one byte
        // and not two.
        if (zeichen.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i; // one character outside the basic plane, one "?"
        }
        // Any unit without a Windows-1252 byte becomes '?'.
        bytes.push_back(static_cast<char>(Windows1252Byte(zeichen.unicode()).value_or('?')));
    }
    return bytes;
}

bool Windows1252Darstellbar(QChar zeichen) {
    return Windows1252Byte(zeichen.unicode()).has_value();
}

} // namespace plattform

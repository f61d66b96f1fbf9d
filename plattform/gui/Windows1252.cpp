#include "Windows1252.h"

#include <array>
#include <optional>

namespace plattform {

namespace {

// 0x80 to 0x9F; the undefined bytes keep their own number.
constexpr std::array<char16_t, 32> obererBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::optional<unsigned char> Byte(char16_t zeichen) {
    if (zeichen < 0x80 || (zeichen >= 0xA0 && zeichen <= 0xFF)) {
        return static_cast<unsigned char>(zeichen);
    }
    for (std::size_t i = 0; i < obererBlock.size(); ++i) {
        if (obererBlock[i] == zeichen) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return std::nullopt;
}

} // namespace

QString AusWindows1252(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        text.append(QChar(byte >= 0x80 && byte <= 0x9F ? obererBlock[byte - 0x80]
                                                       : static_cast<char16_t>(byte)));
    }
    return text;
}

std::string NachWindows1252(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar zeichen = text.at(i);
        if (zeichen.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i; // one character outside the basic plane, one "?"
        }
        bytes.push_back(static_cast<char>(Byte(zeichen.unicode()).value_or('?')));
    }
    return bytes;
}

bool Windows1252Darstellbar(QChar zeichen) {
    return Byte(zeichen.unicode()).has_value();
}

} // namespace plattform

#include "Gebietsschema.h"

#include <QLocale>

namespace plattform {

TDatumsformat DatumsformatAus(const QLocale& gebiet) {
    if (gebiet.language() == QLocale::C) {
        return {};
    }
    TDatumsformat format;
    const QString kurzformat = gebiet.dateFormat(QLocale::ShortFormat);
    format.Kurzformat = kurzformat.toStdString();
    bool inAnfuehrung = false;
    for (const QChar zeichen : kurzformat) {
        if (zeichen == u'\'') {
            inAnfuehrung = !inAnfuehrung;
            continue;
        }
        if (inAnfuehrung || zeichen.isLetter() || zeichen.isSpace() ||
            zeichen.category() == QChar::Other_Format) {
            continue;
        }
        // The records and the date rule work in single bytes; a separator beyond ASCII
        // keeps the German one.
        if (zeichen.unicode() > 0x20 && zeichen.unicode() < 0x7F) {
            format.Trenner = static_cast<char>(zeichen.unicode());
        }
        break;
    }
    return format;
}

TDatumsformat Datumsformat() {
    return DatumsformatAus(QLocale());
}

} // namespace plattform

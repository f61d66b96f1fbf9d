#include "Bildformate.h"

#include <QImageReader>
#include <QString>
#include <QThreadPool>

namespace plattform {

void BildformateVorladen(const QString& datei) {
    QThreadPool::globalInstance()->start([datei] {
        // Asking for the format makes Qt choose the reader, and that loads the plug-ins.
        QImageReader leser(datei);
        (void)leser.format();
    });
}

} // namespace plattform

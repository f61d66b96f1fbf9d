#include "Fensterschrift.h"

#include <QFont>
#include <QWidget>

namespace plattform {

QFont Fensterschrift() {
    QFont schrift(QStringLiteral("Liberation Sans"));
    // Pixels, not points: the geometry is in pixels, and Xvfb and the offscreen platform
    // report different resolutions.
    schrift.setPixelSize(10);
    schrift.setStyleHint(QFont::SansSerif);
    return schrift;
}

void FensterschriftSetzen(QWidget& fenster) {
    fenster.setFont(Fensterschrift());
}

} // namespace plattform

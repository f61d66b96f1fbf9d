#include "Anwendung.h"

#include "Fehlerbericht.h"

namespace plattform {

TAnwendung::TAnwendung(int& argc, char** argv)
    : QApplication(argc, argv) {}

bool TAnwendung::notify(QObject* empfaenger, QEvent* ereignis) {
    try {
        return QApplication::notify(empfaenger, ereignis);
    } catch (const std::exception& fehler) {
        FehlerBerichten(fehler.what());
        return false;
    }
}

} // namespace plattform

// The main program: starts the modules in their order, runs the event loop, ends them in
// reverse order. Exit code 0 on every path.

#include "Datentypen.h"
#include "UKlausur.h"

#include <QApplication>

int main(int argc, char** argv) {
    UKlausurStarten();
    {
        QApplication anwendung(argc, argv);
        QApplication::exec();
    }
    DatentypenBeenden();
    return 0;
}

// The main program: starts the modules in their order, runs the event loop, ends them in
// reverse order. Exit code 0 on every path.

#include "Dateioperationen.h"
#include "Datentypen.h"
#include "UKlausur.h"

#include <QApplication>

int main(int argc, char** argv) {
    UKlausurStarten();
    if (!DateioperationenStarten()) {
        DatentypenBeenden();
        return 0;
    }
    {
        QApplication anwendung(argc, argv);
        QApplication::exec();
    }
    DateioperationenBeenden();
    DatentypenBeenden();
    return 0;
}

// Compiled by the tests with GROESSE and AUSRICHTUNG set: a storage made at compile time must
// not compile with parameters it cannot honour.
#include "kern/Knotenspeicher.h"

constinit plattform::TKnotenspeicher Speicher{GROESSE, AUSRICHTUNG};

int main() {
    return Speicher.Lebend() == 0 ? 0 : 1;
}

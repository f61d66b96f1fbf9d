#include "Speicherverwaltung.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace plattform {

void SpeicherverwaltungEinstellen() {
#if defined(__GLIBC__)
    // glibc's fast bins hand freed chunks back last in, first out and never merge them.
    mallopt(M_MXFAST, 0);
#endif
}

} // namespace plattform
